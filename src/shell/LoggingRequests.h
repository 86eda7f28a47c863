#pragma once
// Writes down the outcome of every request the workflows send: the login's answer, each friend
// page with the friends on it, each message post with the site's verdict, the check-in page with
// its users, and every request the site did not answer. Each is named by what the workflow
// sent it for. Only what the request was and what the reply means are written: never a body
// (the login's holds the password), never a header (cookies).
#include "core/ActivityLog.h"
#include "core/RequestObject.h"

namespace tavimo {

class LoggingRequestFactory : public RequestFactory {
public:
    LoggingRequestFactory(RequestFactory& inner, ActivityLog& log) : m_inner(inner), m_log(log) {}

    std::unique_ptr<RequestObject> create() override;

private:
    RequestFactory& m_inner;
    ActivityLog& m_log;
};

// What a reply to a request sent for `purpose` means, in one line (UTF-8), with its HTTP
// `status` (0: none came). A request of no named purpose is named by its method and `url`.
std::string describeReply(const RequestPurpose& purpose, std::string_view method,
                          std::string_view url, ReplyOutcome outcome, int status,
                          const std::string& body);

}  // namespace tavimo
