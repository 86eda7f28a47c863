/*
 * Makes request objects that all share the one network manager passed in, with the default
 * transfer time-out and body cap and this factory's deadline for the whole exchange.
 */
#include "platform/NetworkRequestFactory.h"

namespace tavimo {

NetworkRequestFactory::NetworkRequestFactory(QNetworkAccessManager& nam, int deadlineMs)
    : m_nam(nam), m_deadlineMs(deadlineMs) {}

std::unique_ptr<RequestObject> NetworkRequestFactory::create() {
    return std::make_unique<NetworkRequestObject>(m_nam, NetworkRequestObject::kDefaultTimeoutMs,
                                                  NetworkRequestObject::kDefaultBodyCap,
                                                  m_deadlineMs);
}

}  // namespace tavimo
