#pragma once
// Where the password rests between runs: the system keyring, never the settings file.
#include <optional>
#include <string>

namespace tavimo {

class PasswordStore {
public:
    virtual ~PasswordStore() = default;
    // Stores the password for the account; false when no keyring service can hold it.
    virtual bool save(const std::string& account, const std::string& password) = 0;
    // The stored password for the account, or nothing (none stored, or no keyring).
    virtual std::optional<std::string> load(const std::string& account) = 0;
};

}  // namespace tavimo
