#include "app/ApplicationSetup.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QTranslator>

#include "platform/network/EngineProxyFlags.h"
#include "platform/window/PageViewDrawing.h"

namespace tavimo {

namespace {

// Standard buttons and dialogs ("确定", "取消") speak the desktop's language; the window's
// own texts are Chinese already.
void loadQtTranslations(QApplication& app) {
    auto* qt = new QTranslator(&app);
    if (qt->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(qt);
    }
}

// The page view's engine reads its flags when the first page is made: its own pages (a page
// that cannot be opened) in the same language as the rest of the window.
void pageViewInTheSameLanguage() {
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (flags.contains("--lang=")) return;
    // The language the desktop shows its texts in (LANGUAGE, LC_MESSAGES, LANG), as "zh-CN":
    // the engine's own page files are named so.
    const QStringList languages = QLocale().uiLanguages();
    if (languages.isEmpty() || languages.front() == u"C") return;
    flags += " --lang=" + languages.front().toLatin1();
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.trimmed());
}

// The engine writes its start-up parameters (some thirty lines) at info level: nothing a
// person or the journal of a daily run needs. QT_LOGGING_RULES brings them back.
void quietEngineStart() {
    QLoggingCategory::setFilterRules(
        QStringLiteral("qt.webenginecontext.info=false\n"
                       "qt.webenginecontext.debug=false"));
}

}  // namespace

void routePageViewAsRequests() {
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    // Proxy flags a person gave the engine stay its own.
    if (flags.contains("--proxy-server") || flags.contains("--no-proxy-server")) return;
    const QByteArray route = engineProxyFlags(readProxyEnvironment());
    if (route.isEmpty()) return;
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", (flags + ' ' + route).trimmed());
}

void setUpApplication(QApplication& app) {
    QApplication::setApplicationName(QStringLiteral("Tavimo"));
    QApplication::setDesktopFileName(QStringLiteral("io.github.brenhold.Tavimo"));
    drawPageViewWithoutSoftwareOpenGl();
    loadQtTranslations(app);
    pageViewInTheSameLanguage();
    routePageViewAsRequests();
    quietEngineStart();
}

}  // namespace tavimo
