// The update file's download against a small HTTP server on 127.0.0.1.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <random>
#include <thread>

#include "integration/support/LocalHost.h"
#include "platform/network/FileDownload.h"
#include "platform/network/SiteNetwork.h"
#include "support/ClosedPort.h"
#include "text/Gbk.h"

namespace tavimo {
namespace {

using namespace std::chrono_literals;

// Holds a handler until the test lets it go, so a reply can be late without a sleep.
class Gate {
public:
    ~Gate() { open(); }
    void open() {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    void wait() {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_open; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
};

class LocalServer {
public:
    explicit LocalServer(Gate& gate)
        : m_host([&gate](httplib::Server& server) { routes(server, gate); }) {}

    std::string url(const std::string& path) const { return m_host.url(path); }

    // GBK text with CRLF line ends, a trailing line break and a zero byte inside.
    static inline const std::string kVersionBody =
        "1.293\r\n新版本\r\n"_gbk + std::string(1, '\0') + "x\r\n";

private:
    static void routes(httplib::Server& server, Gate& gate) {
        server.Get("/soft/updata.txt", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(kVersionBody, "text/plain");
        });
        server.Get("/moved", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/soft/updata.txt");
        });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        server.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("broken", "text/plain");
        });
        server.Get("/cap", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(FileDownload::kBodyCap, 'x'), "text/plain");
        });
        server.Get("/over-cap", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(FileDownload::kBodyCap + 1, 'x'), "text/plain");
        });
        // Four times the cap with no length announced: the cap has to cut the stream itself.
        // Random bytes, so that a compressing server cannot shrink the stream into silence.
        server.Get("/stream", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream",
                                             [](size_t offset, httplib::DataSink& sink) {
                                                 if (offset >= 4 * FileDownload::kBodyCap) {
                                                     sink.done();
                                                     return true;
                                                 }
                                                 std::mt19937 random(static_cast<unsigned>(offset));
                                                 std::string chunk(64 * 1024, '\0');
                                                 for (char& c : chunk)
                                                     c = static_cast<char>(random());
                                                 return sink.write(chunk.data(), chunk.size());
                                             });
        });
        // A redirect to the address in the query: within the host, or off it.
        server.Get("/to", [](const httplib::Request& req, httplib::Response& res) {
            res.set_redirect(req.get_param_value("url"));
        });
        // 100 bytes, one every 50 ms: never silent for long, done only after 5 s.
        server.Get("/trickle", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream",
                                             [](size_t offset, httplib::DataSink& sink) {
                                                 if (offset >= 100) {
                                                     sink.done();
                                                     return true;
                                                 }
                                                 std::this_thread::sleep_for(50ms);
                                                 return sink.write("1", 1);
                                             });
        });
        server.Get("/late", [&gate](const httplib::Request&, httplib::Response& res) {
            gate.wait();
            res.set_content("too late", "text/plain");
        });
    }

    test::LocalHost m_host;
};

class FileDownloadTest : public ::testing::Test {
protected:
    Gate gate;  // opened before the server stops, so a held handler lets it finish
    LocalServer server{gate};
    // Generous: a loaded machine may need a while to move a whole megabyte.
    SiteNetwork network;
    FileDownload download{network.manager(), 10s};
};

TEST_F(FileDownloadTest, DownloadGivesTheBodyOrNothing) {
    struct Case {
        const char* path;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"/soft/updata.txt", LocalServer::kVersionBody},
        {"/moved", LocalServer::kVersionBody},
        {"/missing", std::nullopt},
        {"/broken", std::nullopt},
        {"/cap", std::string(FileDownload::kBodyCap, 'x')},
        {"/over-cap", std::nullopt},
        {"/stream", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(download.fetch(server.url(c.path)), c.expected) << c.path;
}

// The update file is the maker's text only while it stays on the maker's host: "localhost" is
// the same server here, but another host by name.
TEST_F(FileDownloadTest, DownloadFollowsRedirectsWithinItsHostOnly) {
    const std::string port = server.url("").substr(std::string("http://127.0.0.1:").size());
    struct Case {
        const char* target;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"/soft/updata.txt", LocalServer::kVersionBody},
        {"http://127.0.0.1:PORT/soft/updata.txt", LocalServer::kVersionBody},
        {"http://localhost:PORT/soft/updata.txt", std::nullopt},
        {"http://127.0.0.1:PORT/to?url=http://localhost:PORT/soft/updata.txt", std::nullopt},
        {"file:///etc/hostname", std::nullopt},
    };
    for (const auto& c : cases) {
        std::string target = c.target;
        for (auto at = target.find("PORT"); at != std::string::npos; at = target.find("PORT"))
            target.replace(at, 4, port);
        EXPECT_EQ(
            download.fetch(server.url("/to?url=" + httplib::detail::encode_query_param(target))),
            c.expected)
            << c.target;
    }
}

// A server that is never silent for long still cannot hold the window past the deadline.
TEST_F(FileDownloadTest, DownloadGivesUpOnATrickleAtItsDeadline) {
    FileDownload shortDeadline(network.manager(), 2s, 1s);
    EXPECT_EQ(shortDeadline.fetch(server.url("/trickle")), std::nullopt);
    EXPECT_EQ(shortDeadline.fetch(server.url("/soft/updata.txt")), LocalServer::kVersionBody);
}

TEST_F(FileDownloadTest, DownloadFromAServerThatIsDownGivesNothing) {
    EXPECT_EQ(download.fetch("http://127.0.0.1:" + std::to_string(test::closedPort()) +
                               "/soft/updata.txt"),
              std::nullopt);
}

TEST_F(FileDownloadTest, DownloadGivesUpOnAServerThatDoesNotAnswer) {
    FileDownload impatient{network.manager(), 300ms};
    EXPECT_EQ(impatient.fetch(server.url("/late")), std::nullopt);
    gate.open();
    // The download is still good for the next download.
    EXPECT_EQ(impatient.fetch(server.url("/soft/updata.txt")), LocalServer::kVersionBody);
}

}  // namespace
}  // namespace tavimo
