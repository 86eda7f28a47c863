// On a Chinese desktop the whole window speaks Chinese: Qt's own buttons and the page view's
// own pages too, not only the window's texts.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <cstdlib>

#include "support/ClosedPort.h"

namespace {

// The locale is read as the application object is made, before any test: this program starts
// as a Chinese desktop's programs start.
const bool kChineseDesktop = [] {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"}) ::unsetenv(name);
    ::setenv("LANG", "zh_CN.UTF-8", 1);
    return true;
}();

TEST(Language, StandardButtonsSpeakTheDesktopsLanguage) {
    ASSERT_TRUE(kChineseDesktop);
    QMessageBox box(QMessageBox::Information, QStringLiteral("Tavimo"), QStringLiteral("x"),
                    QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Ok)->text(), QString::fromUtf8("确定"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QString::fromUtf8("取消"));
}

TEST(Language, ThePageViewsOwnPagesToo) {
    QWebEngineProfile profile;
    QWebEngineView view;
    view.setPage(new QWebEnginePage(&profile, &view));
    bool done = false;
    QObject::connect(&view, &QWebEngineView::loadFinished, &view, [&](bool) { done = true; });
    view.load(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(tavimo::test::closedPort())));
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 20000));
    QString text;
    bool read = false;
    view.page()->runJavaScript(QStringLiteral("document.body ? document.body.innerText : ''"),
                               [&](const QVariant& result) {
                                   text = result.toString();
                                   read = true;
                               });
    ASSERT_TRUE(QTest::qWaitFor([&] { return read; }, 10000));
    bool chinese = false;
    for (const QChar c : text)
        chinese = chinese || (c.unicode() >= 0x4e00 && c.unicode() <= 0x9fff);
    EXPECT_TRUE(chinese) << text.toStdString();
}

}  // namespace
