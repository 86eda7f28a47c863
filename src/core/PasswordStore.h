#pragma once
// Where the password rests between runs: the system keyring, never the settings file.
// A keyring may answer at once, after a minute or never (absent, locked, showing its own
// prompt), so both operations answer through a callback and never hold the window.
#include <functional>
#include <optional>
#include <string>

namespace tavimo {

class PasswordStore {
public:
    // An answer runs exactly once, on the window's thread: at once when it is at hand, else
    // later from the event loop, possibly while a workflow waits or sends a request.
    using Stored = std::function<void(bool kept)>;
    using Loaded = std::function<void(std::optional<std::string> password)>;

    virtual ~PasswordStore() = default;
    // Starts storing the password for the account; `kept` is false when no keyring took it.
    virtual void save(const std::string& account, const std::string& password, Stored done) = 0;
    // Starts reading the account's password: nothing when none is stored or no keyring answers.
    virtual void load(const std::string& account, Loaded done) = 0;
    // Whether the last read found no keyring at all (none on the session bus, a locked one
    // that nobody unlocked, or one silent past its time), rather than no password in it.
    virtual bool keyringAbsent() const { return false; }
};

}  // namespace tavimo
