// One logged-in user across the request object and the page view: cookies from request
// replies reach the page view, cookies the page view sets or expires reach the requests.
#include <gtest/gtest.h>
#include <httplib.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineCookieStore>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <functional>
#include <string>
#include <vector>

#include "integration/support/LocalHost.h"
#include "platform/network/NetworkRequestObject.h"
#include "platform/network/SharedCookieJar.h"
#include "platform/network/SystemProxyRoute.h"

using tavimo::NetworkRequestObject;
using tavimo::SharedCookieJar;
using tavimo::test::LocalHost;

namespace {

// Page-view loads and cookie-store reports are asynchronous, so every wait for them uses this
// bound.
constexpr int kWaitMs = 15000;

// Adds a Set-Cookie header only when one is given; pages without it leave cookies unchanged.
void page(httplib::Response& res, const std::string& setCookie = {}) {
    if (!setCookie.empty()) res.set_header("Set-Cookie", setCookie);
    res.set_content("<html><body>page</body></html>", "text/html");
}

// Puts a space before the header and a ';' after it, so a pair matches only as a whole. For
// example, " a=1; sid=S1;" contains " sid=S1;", but the same search finds nothing for "sid=S10" or
// "xsid=S1".
bool carries(const std::string& cookieHeader, const std::string& pair) {
    return (" " + cookieHeader + ";").find(" " + pair + ";") != std::string::npos;
}

bool hasName(const QList<QNetworkCookie>& cookies, const QByteArray& name) {
    for (const auto& cookie : cookies)
        if (cookie.name() == name) return true;
    return false;
}

class CookieBridgeTest : public ::testing::Test {
protected:
    // The page is a child of the view and uses the profile. The jar links the page view's cookie
    // store to the manager that makes the requests.
    CookieBridgeTest() {
        page = new QWebEnginePage(&profile, &view);
        view.setPage(page);
        view.resize(400, 300);
        view.show();
        jar = new SharedCookieJar(profile.cookieStore(), nullptr);
        nam.setCookieJar(jar);
        tavimo::useSystemProxyRoute(nam);
    }

    // One request object call as a workflow makes it; returns the Cookie header it carried.
    std::string requestCookies(const std::string& path = "/friends") {
        NetworkRequestObject request(nam, 5000);
        if (path == "/login.aspx") {
            request.open("POST", signIn.url(path), false);
            request.setRequestHeader("Content-Type", "application/x-www-form-urlencoded");
            request.send("username=u&password=p&gourl=");
        } else {
            request.open("GET", signIn.url(path), false);
            request.setRequestHeader("Content-Type", "application/x-www-form-urlencoded");
            request.send("");
        }
        EXPECT_TRUE(request.answered()) << path;
        const auto seen = signIn.cookiesSeen(path);
        return seen.empty() ? std::string() : seen.back();
    }

    // Loads a page in the page view and returns the Cookie header its request carried.
    std::string viewCookies(const std::string& path) {
        // The spy is created before the load so that a fast loadFinished is not missed.
        QSignalSpy finished(&view, &QWebEngineView::loadFinished);
        // Counting the headers already recorded lets seen[before] be the one this load sent, not
        // one from an earlier load of the same path.
        const size_t before = blog.cookiesSeen(path).size();
        view.load(QUrl(QString::fromStdString(blog.url(path))));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !finished.isEmpty(); }, kWaitMs)) << path;
        const auto seen = blog.cookiesSeen(path);
        EXPECT_GT(seen.size(), before) << path;
        return seen.size() > before ? seen[before] : std::string();
    }

    // Waits until the page view's store reports a change of the named cookie.
    bool waitForStore(QSignalSpy& spy, const QByteArray& name) {
        // Looks through every recorded signal, not only the last, because the store also reports
        // cookies with other names.
        return QTest::qWaitFor([&] {
            for (const auto& args : spy)
                if (args.at(0).value<QNetworkCookie>().name() == name) return true;
            return false;
        }, kWaitMs);
    }

    // Sign-in host: the login sets an HttpOnly sid=S1, /again replaces it with S2, /forget expires
    // it with Max-Age=0, and /friends sets nothing.
    LocalHost signIn{[](httplib::Server& server) {
        server.Post("/login.aspx", [](const httplib::Request&, httplib::Response& res) {
            ::page(res, "sid=S1; path=/; HttpOnly");
        });
        server.Get("/again", [](const httplib::Request&, httplib::Response& res) {
            ::page(res, "sid=S2; path=/");
        });
        server.Get("/forget", [](const httplib::Request&, httplib::Response& res) {
            ::page(res, "sid=; Max-Age=0; path=/");
        });
        server.Get("/friends",
                   [](const httplib::Request&, httplib::Response& res) { ::page(res); });
    }};
    // Blog host: numbered pages set nothing, /settings sets pref, and /quit.aspx expires sid with
    // a date in the past. Both hosts differ only by port, and cookies are not kept apart by port,
    // so a sid from the sign-in host goes out to the blog.
    LocalHost blog{[](httplib::Server& server) {
        server.Get(R"(/\d+)", [](const httplib::Request&, httplib::Response& res) { ::page(res); });
        server.Get("/settings", [](const httplib::Request&, httplib::Response& res) {
            ::page(res, "pref=blue; path=/");
        });
        server.Get("/quit.aspx", [](const httplib::Request&, httplib::Response& res) {
            ::page(res, "sid=; expires=Thu, 01 Jan 1970 00:00:00 GMT; path=/");
        });
    }};
    // Declared before the view, so the profile is destroyed after the view and the page it owns.
    QWebEngineProfile profile;  // off the record: cookies in memory only
    QNetworkAccessManager nam;
    QWebEngineView view;
    QWebEnginePage* page = nullptr;
    SharedCookieJar* jar = nullptr;
};

TEST_F(CookieBridgeTest, LoginBeforeAnyPageCarriesIntoThePageView) {
    requestCookies("/login.aspx");
    EXPECT_TRUE(carries(requestCookies(), "sid=S1"));
    EXPECT_TRUE(carries(viewCookies("/1"), "sid=S1"));
}

TEST_F(CookieBridgeTest, LoginAfterAPageCarriesIntoThePageView) {
    // A fresh profile sends no cookies on the first load.
    EXPECT_EQ(viewCookies("/7"), "");
    requestCookies("/login.aspx");
    EXPECT_TRUE(carries(viewCookies("/1"), "sid=S1"));
}

TEST_F(CookieBridgeTest, ACookieThePageViewSetsGoesOutWithTheNextRequest) {
    QSignalSpy added(profile.cookieStore(), &QWebEngineCookieStore::cookieAdded);
    viewCookies("/settings");
    // The store reports the new cookie some time after the load, so the test waits for that report
    // before asking the requests.
    ASSERT_TRUE(waitForStore(added, "pref"));
    EXPECT_TRUE(carries(requestCookies(), "pref=blue"));
}

TEST_F(CookieBridgeTest, SignOutInThePageViewSignsTheRequestsOut) {
    requestCookies("/login.aspx");
    ASSERT_TRUE(carries(viewCookies("/1"), "sid=S1"));
    ASSERT_TRUE(carries(requestCookies(), "sid=S1"));

    QSignalSpy removed(profile.cookieStore(), &QWebEngineCookieStore::cookieRemoved);
    viewCookies("/quit.aspx");
    ASSERT_TRUE(waitForStore(removed, "sid"));
    EXPECT_FALSE(carries(requestCookies(), "sid=S1"));
    // Besides the outgoing header, checks that the jar itself no longer holds any sid for the
    // sign-in host.
    EXPECT_FALSE(hasName(jar->cookiesForUrl(QUrl(QString::fromStdString(signIn.url("/")))), "sid"));
}

TEST_F(CookieBridgeTest, RequestRepliesThatChangeOrExpireACookieReachThePageView) {
    requestCookies("/login.aspx");
    requestCookies("/again");
    // The view sends only S2: the second reply replaced S1 rather than adding to it.
    EXPECT_EQ(viewCookies("/1"), "sid=S2");
    // By now the page view has echoed S1 and S2 back; the requests still hold the newest.
    EXPECT_EQ(requestCookies(), "sid=S2");

    // A reply that expires the cookie clears it on both sides.
    requestCookies("/forget");
    EXPECT_EQ(requestCookies(), "");
    EXPECT_EQ(viewCookies("/2"), "");
}

// The page view reports every change, the jar's own pushes included, some time later. Those
// late reports must not undo what the jar has learnt since. Driven by hand (no page loads, so
// the engine itself reports nothing here).
TEST_F(CookieBridgeTest, LateEchoesNeverRollTheJarBack) {
    // Reply feeds a Set-Cookie line through the jar as a request reply would. WebAdded and
    // WebRemoved emit the store's signals by hand, as late reports from the engine.
    enum Kind { Reply, WebAdded, WebRemoved };
    struct Step {
        Kind kind;
        const char* value;     // the sid value; for a reply, "" expires it
        const char* expected;  // the sid the jar holds afterwards, "" for none
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases = {
        {"two replies, echoes after both",
         {{Reply, "S1", "S1"},
          {Reply, "S2", "S2"},
          {WebAdded, "S1", "S2"},
          {WebRemoved, "S1", "S2"},
          {WebAdded, "S2", "S2"}}},
        {"page view overwrites after the echo",
         {{Reply, "S1", "S1"},
          {WebAdded, "S1", "S1"},
          {WebRemoved, "S1", ""},
          {WebAdded, "S3", "S3"}}},
        {"expired by a reply before the echo",
         {{Reply, "S1", "S1"}, {Reply, "", ""}, {WebAdded, "S1", ""}, {WebRemoved, "S1", ""}}},
        {"the page view's own cookie",
         {{WebAdded, "S5", "S5"}, {WebRemoved, "S4", "S5"}, {WebRemoved, "S5", ""}}},
    };
    const QUrl site(QString::fromStdString(signIn.url("/")));
    QWebEngineCookieStore* store = profile.cookieStore();
    for (const auto& c : cases) {
        // A new jar for each case keeps the cases apart; they share only the store, which loads
        // nothing here.
        SharedCookieJar bridge(store, nullptr);
        int index = 0;
        for (const auto& step : c.steps) {
            const QByteArray value(step.value);
            if (step.kind == Reply) {
                const QByteArray line =
                    value.isEmpty() ? "sid=; Max-Age=0; path=/" : "sid=" + value + "; path=/";
                bridge.setCookiesFromUrl(QNetworkCookie::parseCookies(line), site);
            } else {
                QNetworkCookie cookie("sid", value);
                // Domain and path match the site's address, so the cookie counts as the one the
                // jar holds for it.
                cookie.setDomain(QStringLiteral("127.0.0.1"));
                cookie.setPath(QStringLiteral("/"));
                if (step.kind == WebAdded)
                    emit store->cookieAdded(cookie);
                else
                    emit store->cookieRemoved(cookie);
            }
            // Holds the last sid found for the site, or stays empty if there is none.
            QByteArray held;
            for (const auto& cookie : bridge.cookiesForUrl(site))
                if (cookie.name() == "sid") held = cookie.value();
            // In case one, the late WebAdded S1 and WebRemoved S1 still leave S2. In case two,
            // removing S1 after its own echo does clear it. In case four, removing S4, which is
            // not held, leaves S5.
            EXPECT_EQ(held.toStdString(), step.expected) << c.name << ", step " << index;
            ++index;
        }
    }
}

}  // namespace
