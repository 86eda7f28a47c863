#pragma once
// Notes that would stop a handler in its tracks wait until no handler or workflow runs, so a
// box never stops the login, the harvest or a run halfway: the keyring's late "not kept" and
// the settings writes that failed. Each kind is told once per run.
#include <map>
#include <string>

namespace tavimo {

struct Context;
struct Tally;

class HeldBackNotes {
public:
    // The keyring did not keep the password.
    void owePasswordNote();
    // Shows what is owed (the password not kept; settings not being saved, which file and
    // why; an older file's plain password that could not be removed; blogs the page view
    // could not open since the last such note, and why) in one box, if no handler or workflow
    // runs. The handlers call it as the outermost one ends.
    void tell(Context& context);

private:
    std::string notOpenedSinceLastTold(const Tally& tally);

    enum class PasswordNote { None, Owed, Told } m_password = PasswordNote::None;
    bool m_toldSettingsNotSaved = false;
    bool m_toldPlainPasswordLeft = false;
    std::map<std::string, int> m_notOpenedTold;  // the blogs not opened that were told of
};

}  // namespace tavimo
