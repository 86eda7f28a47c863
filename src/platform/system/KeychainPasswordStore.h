#pragma once
// The password store on the system keyring (Secret Service on Linux, Credential Store on
// Windows) through QtKeychain: service "Tavimo", one entry per account. Its jobs run in the
// background and answer from the event loop; nothing here waits for them.
#include <QObject>
#include <chrono>
#include <string>

#include "core/PasswordStore.h"

namespace tavimo {

class KeychainPasswordStore : public PasswordStore {
public:
    // A keyring that has not answered within `patience` counts as absent; a late answer is
    // dropped.
    explicit KeychainPasswordStore(std::chrono::milliseconds patience = std::chrono::minutes(2));

    // Answers still due when the store goes are dropped; their jobs end on their own.
    void save(const std::string& account, const std::string& password, Stored done) override;
    void load(const std::string& account, Loaded done) override;
    bool keyringAbsent() const override { return m_keyringAbsent; }

    static constexpr const char* kService = "Tavimo";

private:
    std::chrono::milliseconds m_patience;
    bool m_keyringAbsent = false;
    QObject m_answers;  // the context of every answer: destroying it disconnects them
};

}  // namespace tavimo
