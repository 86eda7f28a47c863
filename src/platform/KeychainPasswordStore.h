#pragma once
// The password store on the system keyring (Secret Service on Linux, Credential Store on
// Windows) through QtKeychain: service "Tavimo", one entry per account.
#include <chrono>
#include <optional>
#include <string>

#include "core/PasswordStore.h"

namespace tavimo {

class KeychainPasswordStore : public PasswordStore {
public:
    // A keyring that does not answer within `patience` counts as absent.
    explicit KeychainPasswordStore(std::chrono::milliseconds patience = std::chrono::seconds(20));

    bool save(const std::string& account, const std::string& password) override;
    std::optional<std::string> load(const std::string& account) override;

    static constexpr const char* kService = "Tavimo";

private:
    std::chrono::milliseconds m_patience;
};

}  // namespace tavimo
