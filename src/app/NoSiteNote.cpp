/*
 * Probes the sign-in host once and, when no answer comes, replaces the page view's content with a
 * built-in HTML note. The probe's callback checks that the window is still open and still on the
 * start page before touching it. decided and shown report the outcome to callers.
 */
#include "app/NoSiteNote.h"

#include <QWebEngineView>

#include "platform/network/HostProbe.h"
#include "platform/window/MainWindow.h"
#include "platform/window/WebOnlyPage.h"

namespace tavimo {

NoSiteNote::NoSiteNote(MainWindow& window, SiteProfile site, QNetworkAccessManager& network,
                       std::chrono::milliseconds deadline)
    : m_window(window), m_site(std::move(site)), m_probe(new HostProbe(network, deadline, this)) {}

NoSiteNote::~NoSiteNote() = default;

QString NoSiteNote::noteHtml() {
    return QStringLiteral(
        "<!DOCTYPE html><html lang=\"zh-CN\"><head><meta charset=\"utf-8\">"
        "<title>还没有设置站点</title></head>"
        "<body style=\"font-family: sans-serif; margin: 24px; color: #333;\">"
        "<h2 style=\"color: #800080;\">还没有设置站点</h2>"
        "<p>程序现在用的是内置的演示站点地址（127.0.0.1），那里没有应答。</p>"
        "<ul>"
        "<li>要用真正的网站：在上方控制面板的空白处点右键，选“设置…”（或按 Ctrl+,），"
        "填写各个主机，也可以用 <code>tavimo --preferences</code> 启动。</li>"
        "<li>想先试一试：用 <code>tavimo --demo</code> 启动，程序自带的演示站点随程序一起运行，"
        "帐号 demo，密码 demo123。</li>"
        "</ul></body></html>");
}

void NoSiteNote::check() {
    if (m_asked) return;  // told once per run
    m_asked = true;
    const QUrl startPage(QString::fromStdString(m_site.url(Role::Maker, "/soft")));
    const QUrl signIn(QString::fromStdString(m_site.url(Role::SignIn, "/login.aspx")));
    // startPage is captured by value because the answer arrives later, after check has returned.
    m_probe->ask(signIn, [this, startPage](const HostProbe::Answer& answer) {
        // decided is set for every answer, including those where the note is then left out.
        m_decided = true;
        // A page the user went to since (a login shows the personal space) is left alone.
        if (answer.answered || m_window.isClosed() || m_window.pageView()->url() != startPage) {
            return;
        }
        auto* page = qobject_cast<WebOnlyPage*>(m_window.pageView()->page());
        // Only a WebOnlyPage can show a program note; any other page is left as it is.
        if (!page) return;
        page->showProgramNote(noteHtml());
        m_shown = true;
    });
}

}  // namespace tavimo
