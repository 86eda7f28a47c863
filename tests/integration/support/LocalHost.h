#pragma once
// An HTTP server of a test's own on a free port of 127.0.0.1, run on a thread of its own.
// `routes` sets it up before it listens; every request's path and Cookie header are noted.
#include <httplib.h>

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tavimo::test {

class LocalHost {
public:
    explicit LocalHost(const std::function<void(httplib::Server&)>& routes);
    ~LocalHost();
    LocalHost(const LocalHost&) = delete;
    LocalHost& operator=(const LocalHost&) = delete;

    int port() const { return m_port; }
    std::string authority() const { return "127.0.0.1:" + std::to_string(m_port); }
    std::string url(const std::string& path) const { return "http://" + authority() + path; }

    bool asked(const std::string& path);
    // The Cookie headers that requests for the path carried, in arrival order.
    std::vector<std::string> cookiesSeen(const std::string& path);

private:
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
    std::mutex m_mutex;
    std::map<std::string, std::vector<std::string>> m_cookies;  // by path
};

}  // namespace tavimo::test
