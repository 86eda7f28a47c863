// The request object against a raw server on 127.0.0.1 that records the exact bytes of
// every request and answers with canned bytes.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/network/NetworkRequestObject.h"
#include "platform/network/SystemProxyRoute.h"

using tavimo::NetworkRequestObject;

namespace {

using namespace std::string_literals;

// Records each request once its headers and its declared body are in, then writes the
// canned reply and closes the connection, holds it open, or goes on sending a one-byte chunk
// every 100 ms for as long as the client listens.
class RawServer {
public:
    enum Mode { AnswerAndClose, AnswerAndHold, AnswerAndTrickle };
    using Responder = std::function<std::string(const std::string& request)>;
    // Wraps a fixed reply in a responder that ignores the request.
    explicit RawServer(std::string reply, Mode mode = AnswerAndClose)
        : RawServer([reply](const std::string&) { return reply; }, mode) {}
    explicit RawServer(Responder respond, Mode mode = AnswerAndClose)
        : m_respond(std::move(respond)), m_mode(mode) {
        // Port 0 lets the system choose a free port; url() reads it back.
        m_server.listen(QHostAddress::LocalHost, 0);
        // One newConnection signal can stand for several waiting connections, so the loop takes
        // all of them.
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) serve(socket);
        });
    }

    std::string url(const std::string& pathAndQuery) const {
        return "http://127.0.0.1:" + std::to_string(m_server.serverPort()) + pathAndQuery;
    }
    const std::vector<std::string>& requests() const { return m_requests; }

private:
    void serve(QTcpSocket* socket) {
        // The buffer is shared by copies of the lambda and lives as long as the connection. It
        // collects the request across readyRead calls, because a request can arrive in several
        // pieces.
        auto buffer = std::make_shared<std::string>();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            const QByteArray chunk = socket->readAll();
            buffer->append(chunk.constData(), chunk.size());
            if (!complete(*buffer)) return;
            // A request is recorded before it is answered, so requests() also counts requests that
            // get no reply (AnswerAndHold with an empty reply).
            m_requests.push_back(*buffer);
            // Emptying the buffer lets another request on the same connection be read from the
            // start.
            buffer->clear();
            const std::string reply = m_respond(m_requests.back());
            socket->write(reply.data(), static_cast<qint64>(reply.size()));
            // AnswerAndHold leaves the socket open after the reply, so the client's own timers are
            // the only thing that ends the exchange.
            if (m_mode == AnswerAndClose) socket->disconnectFromHost();
            if (m_mode == AnswerAndTrickle) {
                // The timer is a child of the socket and is deleted with it. Each tick writes a
                // chunk that holds one byte, 'x'. The closing zero-length chunk is never sent, so
                // the body never ends.
                auto* trickle = new QTimer(socket);
                QObject::connect(trickle, &QTimer::timeout, socket,
                                 [socket] { socket->write("1\r\nx\r\n"); });
                trickle->start(100);
            }
        });
        // Sockets are freed once the client disconnects.
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

    // A request is complete when its blank line and as many body bytes as Content-Length declares
    // have arrived. For example, with the blank line at index 100 and "Content-Length: 5", at
    // least 100 + 4 + 5 = 109 bytes are needed. Without the field, the head alone is enough.
    static bool complete(const std::string& request) {
        const size_t end = request.find("\r\n\r\n");
        if (end == std::string::npos) return false;
        size_t length = 0;
        const std::string head = request.substr(0, end);
        const size_t field = head.find("\r\nContent-Length: ");
        // 18 is the length of "\r\nContent-Length: ". stoul stops at the '\r' after the digits.
        // Only this exact spelling of the field is found.
        if (field != std::string::npos) length = std::stoul(head.substr(field + 18));
        return request.size() >= end + 4 + length;
    }

    QTcpServer m_server;
    Responder m_respond;
    Mode m_mode;
    std::vector<std::string> m_requests;
};

std::string reply(const std::string& statusLine, const std::string& body,
                  const std::string& extraHeaders = {}) {
    // For example, reply("200 OK", "ok") gives "HTTP/1.1 200 OK\r\nContent-Length:
    // 2\r\nConnection: close\r\n\r\nok". Each extra header must end in "\r\n".
    return "HTTP/1.1 " + statusLine + "\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\n" + extraHeaders + "Connection: close\r\n\r\n" + body;
}

std::string requestLine(const std::string& request) {
    return request.substr(0, request.find("\r\n"));
}

std::string requestBody(const std::string& request) {
    // Everything after the first blank line: the body bytes just as they were sent.
    return request.substr(request.find("\r\n\r\n") + 4);
}

// The header lines of a request, in wire order, without the request line.
std::vector<std::string> headerLines(const std::string& request) {
    // For example, in "GET / HTTP/1.1\r\nA: 1\r\n\r\n" the end is 20 and reading starts at 16. "A:
    // 1" is taken, and reading then moves to 22, which is end + 2 and stops the loop before the
    // blank line.
    std::vector<std::string> lines;
    const size_t end = request.find("\r\n\r\n");
    size_t at = request.find("\r\n") + 2;
    while (at < end + 2) {
        const size_t next = request.find("\r\n", at);
        lines.push_back(request.substr(at, next - at));
        at = next + 2;
    }
    return lines;
}

// Index of the first header line starting with the prefix, or -1.
int headerIndex(const std::vector<std::string>& lines, const std::string& prefix) {
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind(prefix, 0) == 0) return static_cast<int>(i);
    return -1;
}

int headerCount(const std::vector<std::string>& lines, const std::string& prefix) {
    int count = 0;
    for (const auto& line : lines) count += line.rfind(prefix, 0) == 0 ? 1 : 0;
    return count;
}

class NetworkRequestTest : public ::testing::Test {
protected:
    // All requests in a test share this manager, so its cookie jar carries cookies from one hop to
    // the next.
    NetworkRequestTest() { tavimo::useSystemProxyRoute(nam); }
    QNetworkAccessManager nam;
};

TEST_F(NetworkRequestTest, LoginRecipeReachesTheWireByteForByte) {
    RawServer server(reply("200 OK", "ok"));
    const std::string home = "http://127.0.0.1:18082";
    NetworkRequestObject request(nam);
    // The unescaped URL inside the query must reach the wire as written.
    request.open("POST", server.url("/login.aspx?gourl=" + home + "/myhome.html"), false);
    request.setRequestHeader("Content-Type", "application/x-www-form-urlencoded");
    request.setRequestHeader("Referer", home + "/default.html");
    // Setting Referer a second time replaces the first value, so only one Referer line is sent.
    request.setRequestHeader("Referer", home + "/myhome.html");
    // The percent-escaped bytes of the body must arrive unchanged, without being decoded or
    // escaped again.
    const std::string body = "username=a%20b%2Bc&password=p%26w%3D1%D6%D0&gourl=";
    request.send(body);

    ASSERT_EQ(server.requests().size(), 1u);
    const std::string& sent = server.requests()[0];
    EXPECT_EQ(requestLine(sent),
              "POST /login.aspx?gourl=http://127.0.0.1:18082/myhome.html HTTP/1.1");
    const auto lines = headerLines(sent);
    EXPECT_EQ(headerCount(lines, "Referer:"), 1);
    EXPECT_NE(headerIndex(lines, "Referer: " + home + "/myhome.html"), -1);
    EXPECT_NE(headerIndex(lines, "Content-Type: application/x-www-form-urlencoded"), -1);
    // Content-Type was set first and must still come before Referer on the wire.
    EXPECT_LT(headerIndex(lines, "Content-Type:"), headerIndex(lines, "Referer:"));
    EXPECT_EQ(requestBody(sent), body);
    EXPECT_EQ(request.responseBody(), "ok");
}

TEST_F(NetworkRequestTest, RequestTargetKeepsTheBytesOfTheUrl) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/friend/myfriend.html?page=12", "/friend/myfriend.html?page=12"},
        {"/rest/writeMsgJs.aspx?act=add", "/rest/writeMsgJs.aspx?act=add"},
        {"/find?q=%D6%D0%20x", "/find?q=%D6%D0%20x"},
        {"/find?q=\xD6\xD0 x", "/find?q=%D6%D0%20x"},  // raw GBK bytes and a space
        {"?tid=1", "/?tid=1"},
    };
    for (const auto& [written, target] : cases) {
        // A new server for each case makes requests()[0] that case's own request.
        RawServer server(reply("200 OK", ""));
        NetworkRequestObject request(nam);
        request.open("GET", server.url(written), false);
        request.send("");
        ASSERT_EQ(server.requests().size(), 1u) << written;
        EXPECT_EQ(requestLine(server.requests()[0]), "GET " + target + " HTTP/1.1") << written;
    }
}

TEST_F(NetworkRequestTest, GetCarriesContentTypeAndNoBody) {
    RawServer server(reply("200 OK", "page"));
    NetworkRequestObject request(nam);
    request.open("GET", server.url("/friend/myfriend.html?page=2"), false);
    request.setRequestHeader("Content-Type", "application/x-www-form-urlencoded");
    request.setRequestHeader("Referer", "http://127.0.0.1:1/friend/myfriend.html");
    request.send("");

    ASSERT_EQ(server.requests().size(), 1u);
    const std::string& sent = server.requests()[0];
    EXPECT_EQ(requestLine(sent), "GET /friend/myfriend.html?page=2 HTTP/1.1");
    const auto lines = headerLines(sent);
    EXPECT_NE(headerIndex(lines, "Content-Type: application/x-www-form-urlencoded"), -1);
    EXPECT_LT(headerIndex(lines, "Content-Type:"), headerIndex(lines, "Referer:"));
    // A GET sends the Content-Type it was given, but never a body.
    EXPECT_EQ(requestBody(sent), "");
}

TEST_F(NetworkRequestTest, RepeatedHeaderKeepsItsFirstPlaceWithTheLastValue) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> calls;
        std::vector<std::string> expected;  // the set headers as they appear on the wire
    };
    const std::vector<Case> cases = {
        {{{"Referer", "a"}, {"X-Two", "2"}, {"Referer", "b"}}, {"Referer: b", "X-Two: 2"}},
        {{{"X-One", "1"}, {"x-one", "2"}}, {"X-One: 2"}},
        {{{"X-A", "1"}, {"X-B", "2"}, {"X-C", "3"}}, {"X-A: 1", "X-B: 2", "X-C: 3"}},
    };
    for (const auto& c : cases) {
        RawServer server(reply("200 OK", ""));
        NetworkRequestObject request(nam);
        request.open("GET", server.url("/"), false);
        for (const auto& [name, value] : c.calls) request.setRequestHeader(name, value);
        request.send("");
        ASSERT_EQ(server.requests().size(), 1u);
        std::vector<std::string> seen;
        for (const auto& line : headerLines(server.requests()[0]))
            if (line.rfind("X-", 0) == 0 || line.rfind("Referer", 0) == 0) seen.push_back(line);
        EXPECT_EQ(seen, c.expected) << c.calls.size() << " calls, first " << c.calls[0].first;
    }
}

// The second open drops the Referer set before the first send.
TEST_F(NetworkRequestTest, OpenStartsAFreshRequest) {
    RawServer server(reply("200 OK", "x"));
    NetworkRequestObject request(nam);
    request.open("GET", server.url("/one"), false);
    request.setRequestHeader("Referer", "http://127.0.0.1:1/one");
    request.send("");
    request.open("POST", server.url("/two"), false);
    request.send("b=1");

    ASSERT_EQ(server.requests().size(), 2u);
    const std::string& second = server.requests()[1];
    EXPECT_EQ(requestLine(second), "POST /two HTTP/1.1");
    EXPECT_EQ(headerCount(headerLines(second), "Referer:"), 0);
    EXPECT_EQ(requestBody(second), "b=1");
}

TEST_F(NetworkRequestTest, ReplyBodyComesBackByteForByte) {
    // The "s literals keep the embedded zero byte in the string. The expected body shows it is
    // carried by length, not cut off at the zero.
    const std::string gbkWithZero = "\xB5\xC7\xC2\xBC\xB3\xC9\xB9\xA6"s + '\0' + "\xD6\xD0tail"s;
    // Two chunks, of 3 and 2 bytes, followed by the closing zero chunk, decode to a 5-byte body.
    const std::string chunked =
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n"
        "3\r\nabc\r\n2\r\n\xD6\xD0\r\n0\r\n\r\n";
    struct Case {
        const char* name;
        std::string reply;
        std::string body;
        int status;
    };
    const std::vector<Case> cases = {
        {"gbk with a zero byte", reply("200 OK", gbkWithZero), gbkWithZero, 200},
        {"server error page", reply("500 Internal Server Error", "broken"), "broken", 500},
        {"not found page", reply("404 Not Found", "missing"), "missing", 404},
        {"bad gateway page", reply("502 Bad Gateway", "nginx"), "nginx", 502},
        {"empty body", reply("200 OK", ""), "", 200},
        {"utf-8 stays raw", reply("200 OK", "\xE7\x99\xBB"), "\xE7\x99\xBB", 200},
        {"chunked", chunked, "abc\xD6\xD0", 200},
    };
    for (const auto& c : cases) {
        RawServer server(c.reply);
        NetworkRequestObject request(nam);
        request.open("GET", server.url("/page"), false);
        request.send("");
        EXPECT_EQ(request.responseBody(), c.body) << c.name;
        EXPECT_TRUE(request.answered()) << c.name;
        EXPECT_EQ(request.status(), c.status) << c.name;
    }
}

TEST_F(NetworkRequestTest, FailuresReadAsTheEmptyReply) {
    // A port that was just free: nothing listens there any more.
    QTcpServer closed;
    // The port is bound and then released at once, so a connection to it is refused.
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const std::string refusedUrl = "http://127.0.0.1:" + std::to_string(closed.serverPort()) + "/";
    closed.close();

    RawServer silent("", RawServer::AnswerAndHold);
    // Declares 20 body bytes, sends 4 and then holds, so only the silence timer ends the request.
    RawServer stalls("HTTP/1.1 200 OK\r\nContent-Length: 20\r\n\r\npart", RawServer::AnswerAndHold);
    // Declares more than the cap and then holds: refused on its size, not left to time out.
    RawServer oversized("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\nstart",
                        RawServer::AnswerAndHold);
    // No declared length: the 64 body bytes alone exceed the 32-byte cap set for these requests.
    RawServer oversizedUndeclared("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" +
                                  std::string(64, 'y'));
    // The connection drops after part of the declared body.
    RawServer cutShort("HTTP/1.1 200 OK\r\nContent-Length: 20\r\n\r\nonly part");
    // Never silent for long, never done: only the deadline of the whole exchange ends it.
    RawServer trickles("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1\r\nx\r\n",
                       RawServer::AnswerAndTrickle);

    using tavimo::ReplyOutcome;
    struct Case {
        const char* name;
        std::string url;  // empty: send without open
        ReplyOutcome outcome;
        bool answered;
    };
    const std::vector<Case> cases = {
        {"refused", refusedUrl, ReplyOutcome::NoReply, false},
        {"never answers", silent.url("/"), ReplyOutcome::NoReply, false},
        {"stalls inside the body", stalls.url("/"), ReplyOutcome::NoReply, false},
        {"declared body over the cap", oversized.url("/"), ReplyOutcome::TooLarge, true},
        {"body grows over the cap", oversizedUndeclared.url("/"), ReplyOutcome::TooLarge, true},
        {"connection cut short", cutShort.url("/"), ReplyOutcome::NoReply, false},
        {"send without open", "", ReplyOutcome::NoReply, false},
        {"not a URL", "no scheme here", ReplyOutcome::NoReply, false},
        {"trickles past the deadline", trickles.url("/"), ReplyOutcome::TimedOut, false},
    };
    for (const auto& c : cases) {
        // Silence ends a request after 300 ms, the whole exchange after 1.5 s.
        NetworkRequestObject request(nam, 300, 32, 1500);
        if (!c.url.empty()) request.open("GET", c.url, false);
        request.send("");
        EXPECT_EQ(request.responseBody(), "") << c.name;
        EXPECT_EQ(request.outcome(), c.outcome) << c.name;
        EXPECT_EQ(request.answered(), c.answered) << c.name;
        // A TooLarge reply counts as answered, but gives an empty body and status 0, like every
        // other failure here.
        EXPECT_EQ(request.status(), 0) << c.name << ": no reply read, no status";
    }
    // The silent server saw exactly one request, so the object does not retry.
    EXPECT_EQ(silent.requests().size(), 1u);
}

// Headers of the size real sites send are read as usual; far larger ones end the request as
// soon as they are in. Kept alive, such a reply would otherwise stall in Qt's reader until the
// inactivity time-out (5 s here) and read as a site that never answered.
TEST_F(NetworkRequestTest, HeadersOverTheCapEndTheRequestAsTooLarge) {
    using tavimo::ReplyOutcome;
    std::string manyHeaders;
    // 5000 lines of 17 to 20 bytes each come to 98,890 bytes of header, built from many small
    // lines rather than one long one.
    for (int i = 0; i < 5000; ++i) manyHeaders += "X-" + std::to_string(i) + ": 1234567890\r\n";
    const struct {
        const char* name;
        std::string headers;
        ReplyOutcome outcome;
        std::string body;
    } cases[] = {
        {"an 8 KB cookie and 30 KB more",
         "Set-Cookie: sid=" + std::string(8000, 's') +
             "; path=/\r\nX-Pad: " + std::string(30000, 'p') + "\r\n",
         ReplyOutcome::Answered, "page"},
        {"a 200 KB cookie", "Set-Cookie: big=" + std::string(200000, 'c') + "\r\n",
         ReplyOutcome::TooLarge, ""},
        {"an 80 KB header", "X-Pad: " + std::string(80000, 'p') + "\r\n", ReplyOutcome::TooLarge,
         ""},
        {"many small headers", manyHeaders, ReplyOutcome::TooLarge, ""},
    };
    for (const auto& c : cases) {
        // AnswerAndHold keeps the connection open, so only the size check can end these requests
        // before the 5000 ms silence limit.
        RawServer server(reply("200 OK", "page", c.headers), RawServer::AnswerAndHold);
        NetworkRequestObject request(nam, 5000);
        request.open("GET", server.url("/"), false);
        request.send("");
        EXPECT_EQ(request.outcome(), c.outcome) << c.name;
        EXPECT_EQ(request.responseBody(), c.body) << c.name;
    }
}

std::string requestPath(const std::string& request) {
    const std::string line = requestLine(request);
    // For example, "POST /two HTTP/1.1" gives "/two".
    const size_t start = line.find(' ') + 1;
    return line.substr(start, line.find(' ', start) - start);
}

// The redirect carries its own body, "hop page", which becomes the reply when the Location cannot
// be used as a target.
std::string redirect(int status, const std::string& location, const std::string& extra = {}) {
    return reply(std::to_string(status) + " Moved", "hop page",
                 "Location: " + location + "\r\n" + extra);
}

// Every redirect status, after a POST and a GET: what the next hop sends, and that it still
// carries the caller's headers.
TEST_F(NetworkRequestTest, RedirectsAreFollowedAsThePlatformObjectFollowsThem) {
    struct Case {
        int status;
        const char* method;
        const char* nextMethod;
        const char* nextBody;
    };
    // 301, 302 and 303 turn a POST into a GET without a body. 307 and 308 send the same method and
    // body again.
    const Case cases[] = {
        {301, "POST", "GET", ""},
        {302, "POST", "GET", ""},
        {303, "POST", "GET", ""},
        {307, "POST", "POST", "a=1&b=%D6%D0"},
        {308, "POST", "POST", "a=1&b=%D6%D0"},
        {302, "GET", "GET", ""},
        {303, "GET", "GET", ""},
        {307, "GET", "GET", ""},
    };
    for (const auto& c : cases) {
        const std::string what = std::to_string(c.status) + " after " + c.method;
        // The responder captures the case by reference. The server is destroyed at the end of each
        // pass, before the case changes.
        RawServer server([&](const std::string& request) {
            if (requestPath(request) == "/login.aspx")
                return redirect(c.status, "/myhome.html?x=1");
            return reply("200 OK", "final page");
        });
        NetworkRequestObject request(nam);
        request.open(c.method, server.url("/login.aspx"), false);
        request.setRequestHeader("Content-Type", "application/x-www-form-urlencoded");
        request.setRequestHeader("Referer", "http://127.0.0.1:1/default.html");
        request.send(std::string(c.method) == "POST" ? "a=1&b=%D6%D0" : "");

        // Two requests in all: the original request and one hop.
        ASSERT_EQ(server.requests().size(), 2u) << what;
        const std::string& next = server.requests()[1];
        EXPECT_EQ(requestLine(next), std::string(c.nextMethod) + " /myhome.html?x=1 HTTP/1.1")
            << what;
        EXPECT_EQ(requestBody(next), c.nextBody) << what;
        const auto lines = headerLines(next);
        EXPECT_NE(headerIndex(lines, "Referer: http://127.0.0.1:1/default.html"), -1) << what;
        EXPECT_NE(headerIndex(lines, "Content-Type: application/x-www-form-urlencoded"), -1)
            << what;
        EXPECT_EQ(request.responseBody(), "final page") << what;
        EXPECT_TRUE(request.answered()) << what;
        // The status reported is that of the last reply in the chain.
        EXPECT_EQ(request.status(), 200) << what << ": the final reply's, not the redirect's";
    }
}

TEST_F(NetworkRequestTest, EveryHopsCookieReachesTheJarAndTheHopsAfterIt) {
    // The second hop names its target absolutely, on the same server.
    RawServer site([&](const std::string& request) {
        const std::string path = requestPath(request);
        if (path == "/login.aspx") return redirect(302, "/space", "Set-Cookie: sid=S1; path=/\r\n");
        if (path == "/space")
            return redirect(303, site.url("/home"), "Set-Cookie: space=S2; path=/\r\n");
        return reply("200 OK", "home");
    });
    NetworkRequestObject request(nam);
    request.open("POST", site.url("/login.aspx"), false);
    request.send("username=a");

    ASSERT_EQ(site.requests().size(), 3u);
    // The first request carries no cookie; each later hop carries every cookie set before it.
    EXPECT_EQ(headerIndex(headerLines(site.requests()[0]), "Cookie:"), -1);
    EXPECT_NE(headerIndex(headerLines(site.requests()[1]), "Cookie: sid=S1"), -1);
    const auto last = headerLines(site.requests()[2]);
    const int cookie = headerIndex(last, "Cookie:");
    ASSERT_NE(cookie, -1);
    EXPECT_NE(last[cookie].find("sid=S1"), std::string::npos);
    EXPECT_NE(last[cookie].find("space=S2"), std::string::npos);
    EXPECT_EQ(request.responseBody(), "home");
    const auto jar = nam.cookieJar()->cookiesForUrl(QUrl(QString::fromStdString(site.url("/"))));
    // Both cookies were stored under the site's URL, not only sent along with the hops.
    EXPECT_EQ(jar.size(), 2);
}

// A loop, a chain one hop too long, or a target the platform's object would not go to: the
// empty reply, after a bounded number of requests. A redirect without a target is a page.
TEST_F(NetworkRequestTest, ChainsThatEndNowhereReadAsTheEmptyReply) {
    struct Case {
        const char* name;
        // Either an exact number of redirect hops before the final page, or -1 for a loop that
        // never ends.
        int redirects;         // how many hops redirect before a page; -1: every hop
        std::string location;  // empty: /hop<n+1>
        std::string body;
        bool answered;
        size_t requests;
    };
    // With ten redirects, hops 0 to 9 redirect and hop 10 is the page: 11 requests. With eleven,
    // the 11th reply is again a redirect and is not followed, so the limit is ten hops. A target
    // of " " counts as none, so the redirect's own body is the reply.
    const Case cases[] = {
        {"a loop", -1, "/loop", "", false, 11},
        {"ten redirects", 10, "", "end", true, 11},
        {"eleven redirects", 11, "", "", false, 11},
        {"to ftp", 1, "ftp://127.0.0.1/x", "", false, 1},
        {"to a broken address", 1, "http://", "", false, 1},
        {"no target", 1, " ", "hop page", true, 1},
    };
    for (const auto& c : cases) {
        RawServer server([&](const std::string& request) {
            const std::string path = requestPath(request);
            // "/hop3" gives hop 3, because "/hop" is 4 characters. The loop path counts as hop 0.
            const int hop = path == "/loop" ? 0 : std::stoi(path.substr(4));
            if (c.redirects != -1 && hop >= c.redirects) return reply("200 OK", "end");
            return redirect(302,
                            c.location.empty() ? "/hop" + std::to_string(hop + 1) : c.location);
        });
        NetworkRequestObject request(nam);
        request.open("GET", server.url(c.redirects == -1 ? "/loop" : "/hop0"), false);
        request.send("");
        EXPECT_EQ(request.responseBody(), c.body) << c.name;
        EXPECT_EQ(request.answered(), c.answered) << c.name;
        EXPECT_EQ(server.requests().size(), c.requests) << c.name;
    }
}

TEST_F(NetworkRequestTest, ClicksWaitUntilTheRequestIsDoneWhileTimersRun) {
    QPushButton button;
    button.resize(80, 30);
    button.show();
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, &button, [&] { ++clicks; });
    bool timerFired = false;
    int clicksWhenTimerFired = -1;

    RawServer silent("", RawServer::AnswerAndHold);
    // The server never answers, so send waits for the full 300 ms silence limit while the events
    // below are queued.
    NetworkRequestObject request(nam, 300);
    request.open("GET", silent.url("/"), false);
    const QPointF centre(40, 15);
    // The press and release are posted while send is waiting. The 50 ms timer, which runs during
    // that wait, sees no click, which shows that timers fire while input is held back.
    QTimer::singleShot(0, &button, [&] {
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QCoreApplication::postEvent(
                &button,
                new QMouseEvent(type, centre, button.mapToGlobal(centre), Qt::LeftButton,
                                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                Qt::NoModifier));
        }
    });
    QTimer::singleShot(50, &button, [&] {
        timerFired = true;
        clicksWhenTimerFired = clicks;
    });
    request.send("");

    EXPECT_TRUE(timerFired);
    EXPECT_EQ(clicksWhenTimerFired, 0);
    EXPECT_EQ(clicks, 0);
    // Once send returns, one round of event processing delivers the held click.
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks, 1);
}

// A real click through the X server waits as well, and then acts as a click of the user's:
// it still moves the focus. Runs where the tests have an X display (xvfb-run) and xdotool.
TEST_F(NetworkRequestTest, WindowSystemClicksWaitUntilTheRequestIsDone) {
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (QGuiApplication::platformName() != QLatin1String("xcb") || xdotool.isEmpty())
        GTEST_SKIP() << "needs an X display and xdotool";
    QWidget window;
    window.setGeometry(40, 40, 300, 60);
    QLineEdit edit(&window);
    edit.setGeometry(10, 10, 120, 40);
    QPushButton button(&window);
    button.setGeometry(160, 10, 120, 40);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Focus starts on the line edit, so focus moving to the button shows that the delayed click
    // still acted as a user's click.
    edit.setFocus();
    ASSERT_TRUE(edit.hasFocus());
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, &button, [&] { ++clicks; });
    const QPoint centre = button.mapToGlobal(button.rect().center());

    RawServer silent("", RawServer::AnswerAndHold);
    // A 600 ms silence limit leaves room for the 400 ms check to fall inside the request.
    NetworkRequestObject request(nam, 600);
    request.open("GET", silent.url("/"), false);
    int clicksDuringRequest = -1;
    QTimer::singleShot(0, &button, [&] {
        // QProcess::execute blocks until xdotool exits. It runs inside send's wait, because send
        // processes timers.
        QProcess::execute(
            xdotool, {QStringLiteral("mousemove"), QString::number(centre.x()),
                      QString::number(centre.y()), QStringLiteral("click"), QStringLiteral("1")});
    });
    // Leaves the X server's events time to reach the program before the request ends.
    QTimer::singleShot(400, &button, [&] { clicksDuringRequest = clicks; });
    request.send("");

    EXPECT_EQ(clicksDuringRequest, 0);
    EXPECT_EQ(clicks, 0);
    // Up to 10 s are allowed for the X server's events to arrive after the request ends.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return clicks == 1; }, 10000));  // delivered once the request is done
    EXPECT_TRUE(button.hasFocus());
}

}  // namespace
