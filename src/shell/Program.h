#pragma once
// The program's handlers: each event of a unit runs one of them.
#include <functional>
#include <optional>

#include "core/Context.h"

namespace tavimo {

class Program {
public:
    Program(Window& window, Desktop& desktop, RequestFactory& requests, SettingsStore& settings,
            SiteProfile site);

    // The window-created sequence. `ready` runs once it has ended and the keyring has answered
    // for the saved account, whichever comes last (the unattended run needs the password).
    void windowCreated(std::function<void()> ready = {});
    void clicked(Unit unit);
    void leftButtonDown(Unit unit);
    // Runs as the program ends: releases the request object and the state's texts.
    void exit();

    // New hosts from the preferences. Whatever starts afterwards uses them; a workflow that
    // is running keeps the hosts it started with, and they change when it has ended.
    void changeSite(SiteProfile site);
    bool isWorkflowRunning() const { return m_context.workflowRunning; }

    Context& context() { return m_context; }

private:
    // Only one long workflow at a time: they share the list, loopCounter and the request object.
    bool refuseWhileBusy();
    // Puts the waiting hosts in place once nothing runs.
    void applyChangedSite();

    Context m_context;
    std::optional<SiteProfile> m_changedSite;
};

}  // namespace tavimo
