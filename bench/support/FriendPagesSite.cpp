#include "support/FriendPagesSite.h"

#include <httplib.h>

#include <stdexcept>

#include "text/Gbk.h"

namespace tavimo::bench {

namespace {

std::string friendPage(int page, int pages, int friendsPerPage) {
    std::string body = "<!DOCTYPE html>\n<html>\n<head>\n<title>" + "我的好友"_gbk +
                       "</title>\n</head>\n<body>\n<div class=\"friends\">\n";
    const std::string name = "好友"_gbk;
    for (int i = 0; i < friendsPerPage; ++i) {
        // Ids run on across pages: with 10 friends per page, page 2 gets 100010 to 100019, so no
        // two friends share an id.
        const std::string id = std::to_string(100000 + (page - 1) * friendsPerPage + i);
        // Each friend ends with "</a></p><p", once per entry, which is the marker
        // plainClientHarvest counts.
        body += "<p><a href=\"http://127.0.0.1/myhome.html?id=" + id + "\">" + name + id +
                "</a></p><p>\n";
    }
    body += "</div>\n";
    // Only pages before the last link onward, so the last page ends the paging.
    if (page < pages)
        body += "<a href=\"myfriend.html?page=" + std::to_string(page + 1) + "\">&gt;</a>\n";
    return body + "</body>\n</html>\n";
}

const char* kGbkHtml = "text/html; charset=gbk";

// cpp-httplib compresses a reply for a client that accepts it (the program's network stack
// does, a plain client does not) but leaves a reply of known length from a provider alone:
// both sides get the same bytes, in one write.
void sendAsItIs(httplib::Response& res, std::shared_ptr<const std::string> body) {
    // The size is read before the body is moved into the lambda.
    const std::size_t size = body->size();
    res.set_content_provider(
        size, kGbkHtml,
        [body = std::move(body)](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            return sink.write(body->data() + offset, length);
        });
}

}  // namespace

FriendPagesSite::FriendPagesSite() : m_server(std::make_unique<httplib::Server>()) {
    // Each reply in one write, at once: no small-packet coalescing on a local socket.
    m_server->set_tcp_nodelay(true);
    // Raises the per-connection request limit to 1,048,576 so one kept-alive connection lasts a
    // whole harvest.
    m_server->set_keep_alive_max_count(1 << 20);
    m_server->Post("/login.aspx", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("Set-Cookie", "BlogSession=bench; Path=/");
        sendAsItIs(res, std::make_shared<const std::string>("<html><body>ok</body></html>"));
    });
    m_server->Get("/friend/myfriend.html",
                  [this](const httplib::Request& req, httplib::Response& res) {
                      // A missing or non-numeric page parameter gives 0 and gets the empty page.
                      const int page = std::atoi(req.get_param_value("page").c_str());
                      std::lock_guard lock(m_mutex);
                      // The time is recorded before the range check, so out-of-range requests
                      // count too.
                      m_times.push_back(Clock::now());
                      if (page >= 1 && page <= static_cast<int>(m_pages.size()))
                          sendAsItIs(res, m_pages[static_cast<std::size_t>(page - 1)]);
                      else
                          sendAsItIs(res, std::make_shared<const std::string>("<html></html>"));
                  });
    m_server->Get("/", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("<html><body>space</body></html>", kGbkHtml);
    });
    m_port = m_server->bind_to_any_port("127.0.0.1");
    if (m_port <= 0) throw std::runtime_error("the benchmark site could not bind");
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    while (!m_server->is_running()) std::this_thread::yield();
}

FriendPagesSite::~FriendPagesSite() {
    m_server->stop();
    m_thread.join();
}

void FriendPagesSite::serve(int pages, int friendsPerPage) {
    // Pages are built outside the lock so request handlers are not held while the pages are
    // generated.
    std::vector<std::shared_ptr<const std::string>> built;
    for (int page = 1; page <= pages; ++page)
        built.push_back(
            std::make_shared<const std::string>(friendPage(page, pages, friendsPerPage)));
    std::lock_guard lock(m_mutex);
    m_pages = std::move(built);
    m_times.clear();
}

std::vector<Clock::time_point> FriendPagesSite::pageTimes() const {
    std::lock_guard lock(m_mutex);
    return m_times;
}

int plainClientHarvest(const FriendPagesSite& site, int pages) {
    httplib::Client client("127.0.0.1", site.port());
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    const std::string space = "http://" + site.authority();
    const httplib::Headers login = {{"Referer", space + "/myhome.html"}};
    client.Post("/login.aspx?gourl=" + space + "/myhome.html", login,
                "username=demo&password=demo123&gourl=", "application/x-www-form-urlencoded");
    const httplib::Headers paging = {{"Content-Type", "application/x-www-form-urlencoded"},
                                     {"Referer", space + "/friend/myfriend.html"}};
    int friends = 0;
    for (int page = 1; page <= pages; ++page) {
        const auto reply = client.Get("/friend/myfriend.html?page=" + std::to_string(page), paging);
        if (reply) {
            // The next search starts one past the last hit, so each marker counts once: 10 friends
            // per page give 10.
            for (std::size_t at = reply->body.find("</a></p><p"); at != std::string::npos;
                 at = reply->body.find("</a></p><p", at + 1))
                ++friends;
        }
        // Sleeps after every page, the last included, matching the program's 10 ms wait per page.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return friends;
}

}  // namespace tavimo::bench
