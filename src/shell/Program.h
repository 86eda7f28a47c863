#pragma once
// The program's handlers: each event of a unit runs one of them.
#include <functional>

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

    Context& context() { return m_context; }

private:
    // Only one long workflow at a time: they share the list, loopCounter and the request object.
    bool refuseWhileBusy();

    Context m_context;
};

}  // namespace tavimo
