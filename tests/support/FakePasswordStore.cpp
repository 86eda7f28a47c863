/*
 * Each save or load becomes a job that start either runs at once or queues until answer(). A job
 * reads available and entries when it runs, not when it was asked, so a test can change them
 * between the call and answer().
 */
#include "support/FakePasswordStore.h"

#include <utility>

namespace tavimo::test {

void FakePasswordStore::save(const std::string& account, const std::string& password, Stored done) {
    start([this, account, password, done = std::move(done)] {
        if (available) entries[account] = password;
        done(available);
    });
}

void FakePasswordStore::load(const std::string& account, Loaded done) {
    start([this, account, done = std::move(done)] {
        const auto it = entries.find(account);
        if (!available || it == entries.end()) {
            done(std::nullopt);
        } else {
            done(it->second);
        }
    });
}

void FakePasswordStore::start(std::function<void()> job) {
    if (onJob) onJob();
    if (answerAtOnce) {
        job();
    } else {
        m_waiting.push_back(std::move(job));
    }
}

// Each job is popped before it runs, so a job that queues another gets it answered in this same
// call.
void FakePasswordStore::answer() {
    while (!m_waiting.empty()) {
        const auto job = std::move(m_waiting.front());
        m_waiting.pop_front();
        job();
    }
}

}  // namespace tavimo::test
