#pragma once
// Hands out request objects that all go through one network manager (and so one cookie jar).
#include "core/RequestObject.h"
#include "platform/network/NetworkRequestObject.h"

class QNetworkAccessManager;

namespace tavimo {

// The bounds of every request (NetworkRequestObject says what each one does). Tests shrink
// them to meet a trickling or oversized site without waiting long or sending megabytes.
struct RequestLimits {
    int timeoutMs = NetworkRequestObject::kDefaultTimeoutMs;
    qint64 bodyCap = NetworkRequestObject::kDefaultBodyCap;
    int deadlineMs = NetworkRequestObject::kDefaultDeadlineMs;
};

class NetworkRequestFactory : public RequestFactory {
public:
    explicit NetworkRequestFactory(QNetworkAccessManager& nam, RequestLimits limits = {});
    // Never nullptr with Qt; the workflow still handles that case for the interface.
    std::unique_ptr<RequestObject> create() override;

private:
    QNetworkAccessManager& m_nam;
    RequestLimits m_limits;
};

}  // namespace tavimo
