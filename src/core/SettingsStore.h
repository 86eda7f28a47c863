#pragma once
// What the workflows remember between runs: the account, its password, the start position
// and the message text, and the installed version. The settings files implement it.
#include <string>
#include <vector>

#include "core/PasswordStore.h"

namespace tavimo {

class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    virtual bool configExists() const = 0;

    struct Saved {
        std::string account, startPosition, message;  // GBK bytes
        std::string password;  // an older file's plain password; the keyring's comes later
    };
    // The four remembered values as the file holds them.
    virtual Saved load() const = 0;
    // Asks the keyring for the account's password; the answer may come late or never.
    virtual void loadPassword(const std::string& account, PasswordStore::Loaded done) = 0;
    virtual std::string localVersion() const = 0;
    // Whether the last password read found no keyring at all (see PasswordStore).
    virtual bool keyringAbsent() const { return false; }

    virtual void saveAccount(const std::string& account) = 0;
    // Into the keyring, in the background; `done` learns whether it was kept. When it was
    // not, the password is written nowhere.
    virtual void savePassword(const std::string& account, const std::string& password,
                              PasswordStore::Stored done) = 0;
    virtual void saveMessage(const std::string& message) = 0;
    virtual void saveStartPosition(const std::string& decimal) = 0;

    // A write that did not reach its file, in words for the user.
    struct WriteProblem {
        std::string file;                // the file's path (GBK)
        std::string reason;              // why, in a few words (GBK)
        bool plainPasswordLeft = false;  // an older file's plain-text password is still in it
    };
    // The writes that failed since the last call, oldest first; each is handed out once.
    virtual std::vector<WriteProblem> takeWriteProblems() = 0;
};

}  // namespace tavimo
