#pragma once
// The one HTTP channel to the site, driven the way every workflow drives it: open,
// set headers in order, send, read the body bytes.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/SiteProfile.h"

namespace tavimo {

// How the last send ended. Every outcome but Answered leaves the empty body.
enum class ReplyOutcome {
    Answered,  // a complete HTTP reply, whatever its status
    NoReply,   // nothing sent, refused, cut off, or silent until the inactivity time-out
    TooLarge,  // the site answered, but its headers or body are over the cap
    TimedOut,  // the whole exchange ran past its deadline (a site trickling its bytes)
};

// What a request is for, as the workflow that sends it knows: the activity log names the
// request by it, on whatever hosts the site is now.
struct RequestPurpose {
    enum class Kind { Unnamed, Login, FriendPage, MessagePost, CheckinPage };
    Kind kind = Kind::Unnamed;
    std::int64_t number = 0;  // the friend page's number; the board owner's id
    SiteAddress avatar;       // the check-in page: whose pictures mark its users
};

class RequestObject {
public:
    virtual ~RequestObject() = default;
    // What the next send is for. The site never sees it; a log reads it.
    virtual void setPurpose(const RequestPurpose& /*purpose*/) {}
    virtual void open(std::string_view method, std::string_view url, bool async) = 0;
    // A second value for a header that is already set replaces the first.
    virtual void setRequestHeader(std::string_view name, std::string_view value) = 0;
    // Blocks until the reply is complete, failed, or its deadline has passed.
    virtual void send(std::string_view body) = 0;
    // The body of the last reply, byte for byte; empty after a failure.
    virtual std::string responseBody() = 0;
    virtual ReplyOutcome outcome() const = 0;
    // The HTTP status of the last reply, 0 when none came. A workflow needs it: a site down
    // behind its front server still answers, with a page that is no answer at all.
    virtual int status() const = 0;
    // Whether the last send got an HTTP reply at all (any status), also one too large to read.
    virtual bool answered() const {
        return outcome() == ReplyOutcome::Answered || outcome() == ReplyOutcome::TooLarge;
    }
};

// A status the site gives when it did not do what was asked (4xx, 5xx).
inline bool isErrorStatus(int status) { return status >= 400; }

class RequestFactory {
public:
    virtual ~RequestFactory() = default;
    // The request object, or nullptr when it cannot be created.
    virtual std::unique_ptr<RequestObject> create() = 0;
};

}  // namespace tavimo
