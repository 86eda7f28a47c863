/*
 * A fake request object records each sent request in its FakeRequests, stamped with the clock, and
 * then ends it from unreadable, respond and statuses in that order. FakeDesktop logs opened and
 * downloaded URLs and answers downloads from files.
 */
#include "support/FakeSite.h"

namespace tavimo::test {

namespace {

class FakeRequestObject : public RequestObject {
public:
    explicit FakeRequestObject(FakeRequests& site) : m_site(site) {}

    // Clears the previous reply, so a reused object never shows an old body, outcome or status.
    void open(std::string_view method, std::string_view url, bool) override {
        m_pending = SentRequest{std::string(method), std::string(url), {}, {}, 0};
        m_body.clear();
        m_outcome = ReplyOutcome::NoReply;
        m_status = 0;
    }
    void setRequestHeader(std::string_view name, std::string_view value) override {
        m_pending.headerCalls.emplace_back(std::string(name), std::string(value));
    }
    void send(std::string_view body) override {
        m_pending.body = std::string(body);
        m_pending.atMs = m_site.clock();
        // Recorded before any outcome is chosen, so requests that end as unreadable still appear
        // in sent and sentTo.
        m_site.sent.push_back(m_pending);
        // The map is walked in key order, so when two keys match the URL the smaller key's outcome
        // wins.
        for (const auto& [part, outcome] : m_site.unreadable) {
            if (m_pending.url.find(part) != std::string::npos) {
                m_outcome = outcome;
                m_body.clear();
                return;
            }
        }
        const auto reply = m_site.respond(m_pending);
        // A reply of nothing means NoReply with status 0, while an empty string still counts as
        // Answered with a status.
        m_outcome = reply ? ReplyOutcome::Answered : ReplyOutcome::NoReply;
        m_body = reply.value_or(std::string());
        m_status = reply ? statusFor(m_pending.url) : 0;
    }
    std::string responseBody() override { return m_body; }
    ReplyOutcome outcome() const override { return m_outcome; }
    int status() const override { return m_status; }

private:
    int statusFor(const std::string& url) const {
        for (const auto& [part, status] : m_site.statuses)
            if (url.find(part) != std::string::npos) return status;
        return 200;
    }

    // A reference, so the object must not outlive the FakeRequests that created it.
    FakeRequests& m_site;
    SentRequest m_pending;
    std::string m_body;
    ReplyOutcome m_outcome = ReplyOutcome::NoReply;
    int m_status = 0;
};

}  // namespace

std::unique_ptr<RequestObject> FakeRequests::create() {
    // When creation fails, created is not counted.
    if (failCreation) return nullptr;
    ++created;
    return std::make_unique<FakeRequestObject>(*this);
}

std::vector<SentRequest> FakeRequests::sentTo(const std::string& part) const {
    std::vector<SentRequest> out;
    for (const auto& r : sent) {
        if (r.url.find(part) != std::string::npos) out.push_back(r);
    }
    return out;
}

// Every URL is logged, even one that fails. An entry that holds nothing fails just as a missing
// entry does.
std::optional<std::string> FakeDesktop::download(const std::string& url) {
    downloads.push_back(url);
    const auto it = files.find(url);
    return it == files.end() ? std::nullopt : it->second;
}

}  // namespace tavimo::test
