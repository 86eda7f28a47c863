#pragma once
// A keyring in memory that answers when the test says so: at once, later (when the test
// calls answer()), or never; and that keeps or refuses what it is given.
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "core/PasswordStore.h"

namespace tavimo::test {

class FakePasswordStore : public PasswordStore {
public:
    bool available = true;     // false: no keyring, or one that refuses; nothing is kept
    bool answerAtOnce = true;  // false: answers wait for answer()
    bool absent = false;       // reads say no keyring runs at all (with `available` false)
    std::map<std::string, std::string> entries;
    std::function<void()> onJob;  // runs as each job starts (before an at-once answer)

    void save(const std::string& account, const std::string& password, Stored done) override;
    void load(const std::string& account, Loaded done) override;
    bool keyringAbsent() const override { return absent; }

    std::size_t pending() const { return m_waiting.size(); }
    // Answers every job that waits, oldest first, as the keyring would now.
    void answer();

private:
    void start(std::function<void()> job);
    std::deque<std::function<void()>> m_waiting;
};

}  // namespace tavimo::test
