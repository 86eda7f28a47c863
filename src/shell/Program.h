#pragma once
// The program's handlers: each event of a unit runs one of them.
#include "core/Context.h"

namespace tavimo {

class Program {
public:
    Program(Window& window, Desktop& desktop, RequestFactory& requests, SettingsStore& settings,
            SiteProfile site);

    void windowCreated();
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
