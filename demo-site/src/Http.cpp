#include <sys/socket.h>

#include <string_view>

#include "Pages.h"
#include "Routes.h"
#include "WireText.h"
#include "demo-site/Seed.h"

namespace tavimo::demo {

namespace {

constexpr std::size_t kMaxBody = 64 * 1024;

std::string_view reasonOf(int status) {
    switch (status) {
        case 400:
            return "Bad Request";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 413:
            return "Payload Too Large";
        case 500:
            return "Internal Server Error";
        default:
            return "Error";
    }
}

}  // namespace

void addCommonHandling(httplib::Server& server) {
    server.set_payload_max_length(kMaxBody);
    // httplib's default adds SO_REUSEPORT, which lets a second site share a taken port
    // silently; a quick restart needs SO_REUSEADDR only.
    server.set_socket_options([](socket_t sock) {
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    // Idle keep-alive connections hold a worker; a short wait lets stop() return quickly.
    server.set_keep_alive_timeout(1);
    // Requests come over loopback at once; a connection that sends nothing is let go soon.
    server.set_read_timeout(2);
    using Answer = httplib::Server::HandlerResponse;
    const httplib::Server::HandlerWithResponse errors = [](const httplib::Request&,
                                                           httplib::Response& res) {
        if (!res.body.empty()) return Answer::Unhandled;
        sendPage(res, errorPage(res.status, reasonOf(res.status)));
        return Answer::Handled;
    };
    server.set_error_handler(errors);
}

void sendPage(httplib::Response& res, std::string gbk) {
    res.set_content(std::move(gbk), "text/html; charset=gbk");
}

void sendError(httplib::Response& res, int status) {
    res.status = status;
    sendPage(res, errorPage(status, reasonOf(status)));
}

std::string sessionToken(const httplib::Request& req) {
    return cookieValue(req.get_header_value("Cookie"), kSessionCookie);
}

std::string sessionAccount(const httplib::Request& req, const SiteState& state) {
    const std::string token = sessionToken(req);
    if (token.empty()) return {};
    return state.accountOf(token, cookieValue(req.get_header_value("Cookie"), kSpaceCookie));
}

std::string knownUserName(const SiteState& state, int id) {
    if (id == state.userId()) return state.account();
    return std::string(seedUserName(id));
}

}  // namespace tavimo::demo
