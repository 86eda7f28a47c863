#pragma once
// The one HTTP channel to the site, driven the way every workflow drives it: open,
// set headers in order, send, read the body bytes.
#include <memory>
#include <string>
#include <string_view>

namespace tavimo {

class RequestObject {
public:
    virtual ~RequestObject() = default;
    virtual void open(std::string_view method, std::string_view url, bool async) = 0;
    // A second value for a header that is already set replaces the first.
    virtual void setRequestHeader(std::string_view name, std::string_view value) = 0;
    // Blocks until the reply is complete, failed or timed out.
    virtual void send(std::string_view body) = 0;
    // The body of the last reply, byte for byte; empty after a failure.
    virtual std::string responseBody() = 0;
    // Whether the last send got an HTTP reply at all (any status).
    virtual bool answered() const = 0;
};

class RequestFactory {
public:
    virtual ~RequestFactory() = default;
    // The request object, or nullptr when it cannot be created.
    virtual std::unique_ptr<RequestObject> create() = 0;
};

}  // namespace tavimo
