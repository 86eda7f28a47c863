/*
 * Holds the shared context and sends each window event to its handler. Every handler runs inside a
 * HandlerScope, so notes held back meanwhile are shown when the outermost handler ends. Each
 * handler then applies any hosts changed meanwhile, which waits for as long as a workflow runs. A
 * long workflow is refused while another one is running.
 */
#include "shell/Program.h"

#include <memory>
#include <utility>

#include "access/RememberedPassword.h"
#include "checkin/CheckinRoaming.h"
#include "roaming/FriendRoaming.h"
#include "shell/LoginClick.h"
#include "shell/Links.h"
#include "shell/PageViewToggle.h"
#include "shell/StopButtons.h"
#include "shell/WindowCreated.h"
#include "text/Gbk.h"

namespace tavimo {

namespace {

// Counts the handlers running, nested ones included. As the outermost one ends, a note held
// back meanwhile (the keyring's late "not kept", a failed settings write) is shown.
class HandlerScope {
public:
    explicit HandlerScope(Context& context) : m_context(context) { ++m_context.handlersRunning; }
    ~HandlerScope() {
        // Notes are told only when the count reaches zero, so a nested handler never interrupts
        // the one around it.
        if (--m_context.handlersRunning == 0) m_context.notes.tell(m_context);
    }
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;

private:
    Context& m_context;
};

}  // namespace

Program::Program(Window& window, Desktop& desktop, RequestFactory& requests,
                 SettingsStore& settings, SiteProfile site)
    : m_context{window, desktop, requests, settings, std::move(site)} {}

void Program::windowCreated(std::function<void()> ready) {
    // Counts down from 2, with one arrival from the keyring callback and one from the sequence's
    // end below. For example, the keyring answering first leaves 1, and the final arrive brings it
    // to 0 and runs ready.
    auto waiting = std::make_shared<int>(2);  // the sequence and the keyring's answer
    const auto arrive = [waiting, ready = std::move(ready)] {
        if (--*waiting == 0 && ready) ready();
    };
    {
        // The scope closes before the final arrive, so notes held during the sequence are told
        // before ready can run.
        const HandlerScope scope(m_context);
        runWindowCreated(m_context, arrive);
    }
    applyChangedSite();
    arrive();
}

void Program::changeSite(SiteProfile site) {
    m_changedSite = std::move(site);
    applyChangedSite();
}

void Program::applyChangedSite() {
    // Swaps the hosts only when no workflow runs; otherwise they wait for a later handler to end
    // and call this again.
    if (!m_changedSite || m_context.workflowRunning) return;
    m_context.site = std::move(*m_changedSite);
    m_changedSite.reset();
}

bool Program::refuseWhileBusy() {
    if (!m_context.workflowRunning) return false;
    m_context.window.messageBox("已有任务正在运行，请等它完成或先停止。"_gbk);
    return true;
}

void Program::clicked(Unit unit) {
    const HandlerScope scope(m_context);
    switch (unit) {
        case Unit::按钮_登陆:
            loginOrLogout(m_context);
            break;
        case Unit::按钮_开始留言:
            if (!refuseWhileBusy()) roamAndMessageFriends(m_context);
            break;
        case Unit::按钮_随机漫游:
            if (!refuseWhileBusy()) roamCheckinUsers(m_context);
            break;
        case Unit::按钮_查看网页:
            togglePageView(m_context);
            break;
        case Unit::按钮_停止好友漫游:
            stopRoaming(m_context);
            break;
        case Unit::按钮_停止留言:
            stopMessaging(m_context);
            break;
        default:
            break;
    }
    // Called after the handler, so a workflow that has just ended lets waiting hosts take effect
    // at once.
    applyChangedSite();
}

void Program::leftButtonDown(Unit unit) {
    const HandlerScope scope(m_context);
    openLink(m_context, unit);
    applyChangedSite();
}

void Program::exit() { exitRoutine(m_context.state); }

}  // namespace tavimo
