#pragma once
// Writes down every settings write: the account, the start position and the message text with
// their values, the password only as the fact that the keyring took it (or could not).
#include <utility>

#include "core/ActivityLog.h"
#include "core/SettingsStore.h"

namespace tavimo {

class LoggingSettings : public SettingsStore {
public:
    LoggingSettings(SettingsStore& inner, ActivityLog& log) : m_inner(inner), m_log(log) {}

    bool configExists() const override { return m_inner.configExists(); }
    Saved load() const override { return m_inner.load(); }
    void loadPassword(const std::string& account, PasswordStore::Loaded done) override {
        m_inner.loadPassword(account, std::move(done));
    }
    std::string localVersion() const override { return m_inner.localVersion(); }
    bool keyringAbsent() const override { return m_inner.keyringAbsent(); }

    void saveAccount(const std::string& account) override;
    // The keyring's answer is written down when it comes.
    void savePassword(const std::string& account, const std::string& password,
                      PasswordStore::Stored done) override;
    void saveMessage(const std::string& message) override;
    void saveStartPosition(const std::string& decimal) override;
    // Each failed write goes into the log as an error when the program learns of it.
    std::vector<WriteProblem> takeWriteProblems() override;

private:
    SettingsStore& m_inner;
    ActivityLog& m_log;
};

}  // namespace tavimo
