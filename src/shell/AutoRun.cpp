/*
 * Drives one unattended run through the same buttons a person would press. run() logs the start,
 * runs steps(), maps a WindowClosed exception to Interrupted, then logs the day's tally. steps()
 * checks the saved account, logs in, and judges the outcome by the messages m_seen recorded. It
 * then starts messaging and roaming unless a stop was asked for, signs out, and grades the tally.
 * Every exit goes through end(), which logs the reason with its exit code and closes the window.
 */
#include "shell/AutoRun.h"

#include <string>

#include "access/Login.h"
#include "access/Recipes.h"
#include "text/Gbk.h"

namespace tavimo {

std::string_view autoExitReason(AutoExit code) {
    switch (code) {
        case AutoExit::Done:
            return "自动运行完成";
        case AutoExit::NoSavedLogin:
            return "没有保存的帐号或密码：请先在窗口中登录一次，让密码存入系统密钥环";
        case AutoExit::LoginRefused:
            return "登录失败：网站没有接受保存的帐号和密码";
        case AutoExit::NetworkFailure:
            return "网络故障：登录主机没有应答";
        case AutoExit::AlreadyRunning:
            return "Tavimo 已在运行，这次不再启动";
        case AutoExit::Interrupted:
            return "窗口在自动运行结束前被关闭";
        case AutoExit::NotAllReached:
            return "自动运行结束，但有的博客没能打开或有的页面网站没有给出，网站没有见到全部的访问";
        case AutoExit::NoInstanceLock:
            return "无法建立防止重复运行的锁，这次不再启动";
    }
    return "";
}

void AutoRun::requestStop() {
    // Acts once per run and is ignored outside a run.
    if (!m_running || m_stopRequested) return;
    m_stopRequested = true;
    m_log.line("从桌面停止自动运行：当前好友之后结束");
    // Pressing both stop buttons lets the current friend finish before messaging and roaming end.
    m_program.clicked(Unit::按钮_停止留言);
    m_program.clicked(Unit::按钮_停止好友漫游);
}

AutoExit AutoRun::run() {
    m_running = true;
    m_log.line("自动运行开始");
    // Both paths below assign it, whether steps() returns or the window closes first.
    AutoExit code;
    try {
        code = steps();
    } catch (const WindowClosed&) {
        code = end(AutoExit::Interrupted);
    }
    m_running = false;
    m_log.line(daySummary(m_program.context().tally));
    return code;
}

AutoExit AutoRun::steps() {
    Window& w = m_program.context().window;
    if (w.editText(Unit::编辑框_帐号).empty() || w.editText(Unit::编辑框_密码).empty()) {
        // Logging in once in the window cannot help where no keyring runs at all.
        if (!w.editText(Unit::编辑框_帐号).empty() && m_program.context().settings.keyringAbsent())
            return end(AutoExit::NoSavedLogin, kNoKeyring);
        return end(AutoExit::NoSavedLogin);
    }

    // Earlier messages are forgotten, so only those shown after this login click count.
    m_seen.forget();
    m_program.clicked(Unit::按钮_登陆);
    if (m_seen.wasShown("登录失败,网络无响应！"_gbk)) return end(AutoExit::NetworkFailure);
    // A nonzero status counts only when its message was actually shown during this attempt.
    if (const int status = lastErrorStatus(m_program.context().state);
        status != 0 && m_seen.wasShown(loginErrorStatusText(status)))
        return end(AutoExit::NetworkFailure,
                   "网络故障：登录主机出错（HTTP " + std::to_string(status) + "）");
    // With no success message and no sign of a network fault, the site is taken to have refused
    // the account.
    if (!m_seen.wasShown("登录成功,开始获取好友列表！"_gbk)) return end(AutoExit::LoginRefused);

    // Messaging runs only when there is text to post, and its box is ticked first.
    if (!w.editText(Unit::编辑框_留言内容).empty() && !m_stopRequested) {
        w.setTicked(Unit::选择框_留言, true);
        m_program.clicked(Unit::按钮_开始留言);
    }
    if (!m_stopRequested) m_program.clicked(Unit::按钮_随机漫游);
    // Now captioned 注销: signs out at the site and closes the window.
    m_program.clicked(Unit::按钮_登陆);
    // Checked only after the sign-out click, so the session is ended even when stopped.
    if (m_stopRequested) return end(AutoExit::Interrupted, "自动运行被停止（从桌面）");
    // A visit the page view could not open is one the site never saw, and a page the site
    // failed to give left friends or users out: not a done day.
    const Tally& tally = m_program.context().tally;
    // Example: 2 blogs not opened and 0 failed pages give the base reason plus "：博客 2 个（…）" and
    // nothing about pages.
    if (tally.blogsNotOpenedCount() > 0 || tally.pagesNotRead > 0) {
        std::string why(autoExitReason(AutoExit::NotAllReached));
        if (tally.blogsNotOpenedCount() > 0)
            why += "：博客 " + std::to_string(tally.blogsNotOpenedCount()) + " 个（" +
                   tally.whyNotOpened() + "）";
        if (tally.pagesNotRead > 0)
            why += "；网站出错的页面 " + std::to_string(tally.pagesNotRead) + " 个";
        return end(AutoExit::NotAllReached, why);
    }
    return end(AutoExit::Done);
}

AutoExit AutoRun::end(AutoExit code, std::string_view why) {
    const std::string reason(why.empty() ? autoExitReason(code) : why);
    // Done logs the bare reason; every other code is logged with its number in front of the
    // reason.
    m_log.line(code == AutoExit::Done
                   ? reason
                   : "自动运行中止（退出码 " + std::to_string(static_cast<int>(code)) + "）：" +
                         reason);
    try {
        // Closing may throw WindowClosed when the window is already gone. That is caught here, so
        // the code is still returned.
        m_program.context().window.closeWindow();
    } catch (const WindowClosed&) {
        // Closed already: by the sign-out, or by a person.
    }
    return code;
}

}  // namespace tavimo
