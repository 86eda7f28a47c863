/*
 * Builds each request object on the one shared network manager, passing it the factory's time-out,
 * body cap and deadline.
 */
#include "platform/network/NetworkRequestFactory.h"

namespace tavimo {

NetworkRequestFactory::NetworkRequestFactory(QNetworkAccessManager& nam, RequestLimits limits)
    : m_nam(nam), m_limits(limits) {}

std::unique_ptr<RequestObject> NetworkRequestFactory::create() {
    return std::make_unique<NetworkRequestObject>(m_nam, m_limits.timeoutMs, m_limits.bodyCap,
                                                  m_limits.deadlineMs);
}

}  // namespace tavimo
