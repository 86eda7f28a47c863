#pragma once
// The password between runs, kept by the keyring in the background: the keyring may answer
// late or never, and neither the login nor the window ever waits for it.
#include <functional>

#include "core/Context.h"

namespace tavimo {

// Hands the password to the keyring after a login. If the keyring does not keep it, the user
// is told once per run, and never by a box in the middle of a handler.
void rememberPassword(Context& context, const Text& account, const Text& password);

// Asks the keyring for the saved account's password and fills 编辑框_密码 when it answers,
// unless the user has changed the account or the password (`shown`) meanwhile. `answered`
// runs after that, while the program lives.
void fillRememberedPassword(Context& context, const Text& account, const Text& shown,
                            std::function<void()> answered = {});

// A login click that comes while the keyring's answer for the saved account is on its way, with
// the boxes as the start filled them, waits for that answer (the window goes on meanwhile), so
// it never fails on a box the program was about to fill. Returns whether it waited.
bool awaitRememberedPassword(Context& context);

// How often a waiting login looks whether the keyring has answered.
inline constexpr int kKeyringPollMs = 100;

}  // namespace tavimo
