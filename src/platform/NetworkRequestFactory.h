#pragma once
// Hands out request objects that all go through one network manager (and so one cookie jar).
#include "core/RequestObject.h"

class QNetworkAccessManager;

namespace tavimo {

class NetworkRequestFactory : public RequestFactory {
public:
    explicit NetworkRequestFactory(QNetworkAccessManager& nam);
    // Never nullptr with Qt; the workflow still handles that case for the interface.
    std::unique_ptr<RequestObject> create() override;

private:
    QNetworkAccessManager& m_nam;
};

}  // namespace tavimo
