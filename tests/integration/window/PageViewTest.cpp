// The page view shows web pages and nothing else: links of other schemes, local files and
// inline data that a site's page points at reach nothing outside it.
#include <gtest/gtest.h>
#include <httplib.h>

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <QWindow>
#include <mutex>
#include <string>
#include <vector>

#include "integration/support/LocalHost.h"
#include "platform/window/MainWindow.h"
#include "platform/window/PageViewDrawing.h"
#include "platform/window/WebOnlyPage.h"
#include "support/ClosedPort.h"
#include "support/TempFolder.h"

namespace tavimo {
namespace {

constexpr int kWaitMs = 15000;

// Stands in for the desktop's handler of a scheme: whatever reaches it would have left the
// program.
class DesktopHandler : public QObject {
    Q_OBJECT
public:
    std::vector<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened.push_back(url); }
};

// A site on 127.0.0.1 that serves `page` at "/" and notes every path asked for.
class Site {
public:
    std::string url(const std::string& path) const { return m_host.url(path); }
    void setPage(std::string page) {
        std::lock_guard lock(m_mutex);
        m_page = std::move(page);
    }
    bool asked(const std::string& path) { return m_host.asked(path); }

private:
    std::mutex m_mutex;
    std::string m_page;
    test::LocalHost m_host{[this](httplib::Server& server) {
        server.Get("/", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard lock(m_mutex);
            res.set_content(m_page, "text/html");
        });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("<html><body>no such blog</body></html>", "text/html");
        });
        server.Get(".*", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html><body>ok</body></html>", "text/html");
        });
    }};
};

class PageViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* scheme : {"tavimoevil", "file", "data"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &desktop, "open");
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    void TearDown() override {
        for (const char* scheme : {"tavimoevil", "file", "data"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }

    QWebEngineView& view() { return *window.pageView(); }

    // Loads the site's page and waits until it and its frames are done.
    bool load(const std::string& page) {
        site.setPage(page);
        bool finished = false;
        const auto connection = QObject::connect(&view(), &QWebEngineView::loadFinished, &view(),
                                                 [&](bool) { finished = true; });
        window.navigate(site.url("/"));
        const bool done = QTest::qWaitFor([&] { return finished; }, kWaitMs);
        QObject::disconnect(connection);
        return done;
    }

    // A real left click on the middle of the element with this id.
    bool clickElement(const char* id) {
        bool measured = false;
        QPoint centre;
        view().page()->runJavaScript(
            QStringLiteral("(function(){const r=document.getElementById('%1')"
                           ".getBoundingClientRect();return [r.x+r.width/2,r.y+r.height/2];})()")
                .arg(QString::fromLatin1(id)),
            [&](const QVariant& result) {
                const QVariantList xy = result.toList();
                if (xy.size() == 2) centre = QPoint(xy[0].toInt(), xy[1].toInt());
                measured = xy.size() == 2;
            });
        if (!QTest::qWaitFor([&] { return measured; }, kWaitMs)) return false;
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          view().mapTo(&window, centre));
        return true;
    }

    DesktopHandler desktop;
    Site site;
    QWebEngineProfile profile;  // off the record, as the program's; outlives the window
    MainWindow window{&profile};
};

TEST_F(PageViewTest, IsTheSitePage) {
    EXPECT_NE(qobject_cast<WebOnlyPage*>(view().page()), nullptr);
}

// Whether a blog showed is what the workflows count: a page that loaded, or why not.
TEST_F(PageViewTest, TellsHowThePageLastSentToEnded) {
    const struct {
        std::string url;
        PageOutcome::State state;
        const char* reason;
    } cases[] = {
        {site.url("/20001"), PageOutcome::State::Loaded, ""},
        {site.url("/missing"), PageOutcome::State::Failed, "网站出错（HTTP 404）"},
        {"http://127.0.0.1:" + std::to_string(test::closedPort()) + "/20001",
         PageOutcome::State::Failed, "没有应答"},
        {site.url("/20002"), PageOutcome::State::Loaded, ""},
        {site.url("/20002"), PageOutcome::State::Loaded, ""},  // the same blog again
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        window.navigate(c.url);
        // Asked at once, as a shortened visit asks: it waits for the load to end.
        const PageOutcome outcome = window.pageOutcome();
        EXPECT_EQ(outcome.state, c.state);
        EXPECT_EQ(outcome.reason, c.reason);
    }
}

TEST_F(PageViewTest, AClickOnALinkOfAnotherSchemeOpensNothing) {
    ASSERT_TRUE(load(
        "<html><body style='margin:0'>"
        "<a id='evil' href='tavimoevil://x' onclick=\"fetch('/clicked')\""
        " style='display:block;height:60px'>evil</a>"
        "<a id='next' href='/after' style='display:block;height:60px'>next</a></body></html>"));
    ASSERT_TRUE(clickElement("evil"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return site.asked("/clicked"); }, kWaitMs))
        << "the click did not reach the link";
    // A later click that does navigate: once it has, the first one has been dealt with.
    ASSERT_TRUE(clickElement("next"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return site.asked("/after"); }, kWaitMs));
    EXPECT_TRUE(desktop.opened.empty()) << desktop.opened.front().toString().toStdString();
}

TEST_F(PageViewTest, FramesOfLocalFilesAndInlineDataLoadNothing) {
    // Each frame, if it loaded, would ask the site for its own picture.
    test::TempFolder folder{"tavimo-page-view"};
    const QString secret = QString::fromStdString((folder.path() / "secret.html").string());
    QFile file(secret);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString("<img src='" + site.url("/from-file.png") + "'>"));
    file.close();
    const std::string fileUrl = QUrl::fromLocalFile(secret).toString().toStdString();
    ASSERT_TRUE(
        load("<html><body>"
             "<iframe src='" +
             fileUrl +
             "'></iframe>"
             "<iframe src=\"data:text/html,<img src='" +
             site.url("/from-data.png") +
             "'>\"></iframe>"
             "<iframe src='/frame'></iframe>"
             "<img src='/page.png'></body></html>"));
    EXPECT_TRUE(site.asked("/frame"));     // a web frame loads as usual
    EXPECT_TRUE(site.asked("/page.png"));  // and so does the page's own picture
    EXPECT_FALSE(site.asked("/from-file.png"));
    EXPECT_FALSE(site.asked("/from-data.png"));
    EXPECT_TRUE(desktop.opened.empty());
}

// With only a software OpenGL, composing the window through it would cost both cores on every
// status or list update: the window keeps its raster surface, and the page still shows.
TEST_F(PageViewTest, OnSoftwareOpenGlThePageShowsAndTheWindowStaysRaster) {
    if (!onlySoftwareOpenGl()) GTEST_SKIP() << "this display has a graphics card";
    ASSERT_TRUE(load("<html><body style='margin:0;background:#ff0000'></body></html>"));
    const QPoint inside = view().mapTo(&window, view().rect().center());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return window.grab().toImage().pixelColor(inside) == QColor(255, 0, 0); }, kWaitMs))
        << "the page view does not draw the page";
    EXPECT_EQ(window.windowHandle()->surfaceType(), QSurface::RasterSurface);
}

TEST(PageViewDrawing, KnowsTheSoftwareRasterizersByName) {
    const struct {
        const char* renderer;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"GDI Generic", true},
        {"Microsoft Basic Render Driver", true},
        {"LLVMPIPE", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isSoftwareRenderer(c.renderer), c.software) << c.renderer;
}

TEST(WebOnlyPage, MayLoadWebPagesAndEmptyFramesOnly) {
    const std::pair<const char*, bool> cases[] = {
        {"http://127.0.0.1:18083/10001", true},
        {"https://example.com/", true},
        {"HTTP://example.com/", true},
        {"about:blank", true},
        {"about:srcdoc", true},
        {"about:config", false},
        {"file:///etc/passwd", false},
        {"data:text/html,<p>x</p>", false},
        {"javascript:alert(1)", false},
        {"tavimoevil://x", false},
        {"ftp://example.com/", false},
        {"blob:http://example.com/uuid", false},
        {"view-source:http://example.com/", false},
    };
    for (const auto& [url, allowed] : cases)
        EXPECT_EQ(WebOnlyPage::mayLoad(QUrl(QString::fromLatin1(url))), allowed) << url;
}

}  // namespace
}  // namespace tavimo

#include "PageViewTest.moc"
