#include "integration/support/LocalHost.h"

#include <stdexcept>

namespace tavimo::test {

LocalHost::LocalHost(const std::function<void(httplib::Server&)>& routes) {
    m_server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
        std::lock_guard lock(m_mutex);
        m_cookies[req.path].push_back(req.get_header_value("Cookie"));
        return httplib::Server::HandlerResponse::Unhandled;
    });
    routes(m_server);
    m_port = m_server.bind_to_any_port("127.0.0.1");
    // Without a port the loop below would wait for a server that never runs.
    if (m_port < 0) throw std::runtime_error("no free port on 127.0.0.1");
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    // A stop() before the loop runs would be lost and leave join() waiting for ever.
    while (!m_server.is_running()) std::this_thread::yield();
}

LocalHost::~LocalHost() {
    m_server.stop();
    m_thread.join();
}

bool LocalHost::asked(const std::string& path) {
    std::lock_guard lock(m_mutex);
    return m_cookies.count(path) > 0;
}

std::vector<std::string> LocalHost::cookiesSeen(const std::string& path) {
    std::lock_guard lock(m_mutex);
    return m_cookies[path];
}

}  // namespace tavimo::test
