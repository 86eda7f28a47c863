#pragma once
// Writes down the outcome of every request the workflows send: the login's answer, each friend
// page with the friends on it, each message post with the site's verdict, the check-in page with
// its users, and every request the site did not answer. Only the method, the address and what
// the reply means are written: never a body (the login's holds the password), never a header
// (cookies).
#include "core/ActivityLog.h"
#include "core/RequestObject.h"
#include "core/SiteProfile.h"

namespace tavimo {

class LoggingRequestFactory : public RequestFactory {
public:
    LoggingRequestFactory(RequestFactory& inner, ActivityLog& log, SiteProfile site)
        : m_inner(inner), m_log(log), m_site(std::move(site)) {}

    std::unique_ptr<RequestObject> create() override;

private:
    RequestFactory& m_inner;
    ActivityLog& m_log;
    SiteProfile m_site;
};

// What a reply to the request at `url` means, in one line (UTF-8). `referer` is the last
// Referer set (a message post names its board's owner there).
std::string describeReply(const SiteProfile& site, std::string_view method, std::string_view url,
                          std::string_view referer, ReplyOutcome outcome, const std::string& body);

}  // namespace tavimo
