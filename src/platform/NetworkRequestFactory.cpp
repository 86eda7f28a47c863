#include "platform/NetworkRequestFactory.h"

#include "platform/NetworkRequestObject.h"

namespace tavimo {

NetworkRequestFactory::NetworkRequestFactory(QNetworkAccessManager& nam) : m_nam(nam) {}

std::unique_ptr<RequestObject> NetworkRequestFactory::create() {
    return std::make_unique<NetworkRequestObject>(m_nam);
}

}  // namespace tavimo
