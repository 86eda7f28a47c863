#pragma once
// Everything a workflow works with: the program state and the world around it.
#include <memory>
#include <optional>

#include "core/Desktop.h"
#include "core/HeldBackNotes.h"
#include "core/ProgramState.h"
#include "core/RequestObject.h"
#include "core/SettingsStore.h"
#include "core/SiteProfile.h"
#include "core/Tally.h"
#include "core/Window.h"

namespace tavimo {

struct Context {
    Window& window;
    Desktop& desktop;
    RequestFactory& requests;
    SettingsStore& settings;
    SiteProfile site;
    ProgramState state{};
    // Set while the harvest, the friend roaming or the check-in roaming runs: they share
    // the list, loopCounter and the request object, so only one of them may run at a time.
    bool workflowRunning = false;
    // Handlers running now, nested ones included. A note that would stop a handler in its
    // tracks (the keyring's late "not kept", a failed settings write) waits until none runs.
    int handlersRunning = 0;
    // Answers that arrive later (the keyring's) touch the context only while it lives.
    std::shared_ptr<const bool> alive = std::make_shared<const bool>(true);
    // The keyring's answer for the saved account is on its way; it fills the password box if
    // the boxes still show these when it comes.
    struct PasswordOnItsWay {
        Text account;
        Text shown;
    };
    std::optional<PasswordOnItsWay> passwordOnItsWay{};
    // A login click is waiting for that answer: another click on 登陆 adds nothing.
    bool loginAwaitsPassword = false;
    // The notes that wait until no handler runs.
    HeldBackNotes notes{};
    // What the runs reached at the site.
    Tally tally{};
};

}  // namespace tavimo
