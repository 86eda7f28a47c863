#pragma once
// What the workflows remember between runs: the account, its password, the start position
// and the message text, and the installed version. The settings files implement it.
#include <string>
#include <vector>

namespace tavimo {

class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    virtual bool configExists() const = 0;

    struct Saved {
        std::string account, password, startPosition, message;  // GBK bytes
    };
    // The four remembered values as stored.
    virtual Saved load() const = 0;
    virtual std::string localVersion() const = 0;

    virtual void saveAccount(const std::string& account) = 0;
    // False when no keyring can hold the password: then it is written nowhere.
    virtual bool savePassword(const std::string& account, const std::string& password) = 0;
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
