#pragma once
// Hands out request objects that all go through one network manager (and so one cookie jar).
#include "core/RequestObject.h"
#include "platform/NetworkRequestObject.h"

class QNetworkAccessManager;

namespace tavimo {

class NetworkRequestFactory : public RequestFactory {
public:
    // Tests shorten the deadline of the whole exchange to see a trickling site cut off.
    explicit NetworkRequestFactory(QNetworkAccessManager& nam,
                                   int deadlineMs = NetworkRequestObject::kDefaultDeadlineMs);
    // Never nullptr with Qt; the workflow still handles that case for the interface.
    std::unique_ptr<RequestObject> create() override;

private:
    QNetworkAccessManager& m_nam;
    int m_deadlineMs;
};

}  // namespace tavimo
