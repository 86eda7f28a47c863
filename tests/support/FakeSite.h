#pragma once
// The site and the desktop as workflow tests see them: every request the program sends is
// recorded with the virtual time it was sent at, and answered by the test's function.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/Desktop.h"
#include "core/RequestObject.h"

namespace tavimo::test {

struct SentRequest {
    std::string method;
    std::string url;
    std::vector<std::pair<std::string, std::string>> headerCalls;  // every call, in order
    std::string body;
    long long atMs = 0;
};

class FakeRequests : public RequestFactory {
public:
    // The reply body for a request, or nothing for a transfer that got no reply.
    std::function<std::optional<std::string>(const SentRequest&)> respond = [](const SentRequest&) {
        return std::optional<std::string>(std::string());
    };
    // Requests whose URL contains a key end with its outcome (too large, past the deadline)
    // and the empty body, without asking `respond`.
    std::map<std::string, ReplyOutcome> unreadable;
    // Requests whose URL contains a key are answered with that HTTP status (and the body
    // `respond` gives); every other answer is 200.
    std::map<std::string, int> statuses;
    std::function<long long()> clock = [] { return 0LL; };
    bool failCreation = false;
    int created = 0;
    std::vector<SentRequest> sent;

    std::unique_ptr<RequestObject> create() override;
    // The requests whose URL contains `part`.
    std::vector<SentRequest> sentTo(const std::string& part) const;
};

class FakeDesktop : public Desktop {
public:
    std::vector<std::string> opened;
    std::vector<std::string> downloads;
    std::map<std::string, std::optional<std::string>> files;  // url -> body; missing = failure

    void openUrl(const std::string& url) override { opened.push_back(url); }
    std::optional<std::string> download(const std::string& url) override;
};

}  // namespace tavimo::test
