#pragma once
// The page view's engine reads the proxy variables its own way (no_proxy=example.com as
// *example.com, "*" as every host, and once, when it starts). These flags give it the route
// the request object takes instead, built from the same reading.
#include <QByteArray>

#include "platform/network/ProxyEnvironment.h"

namespace tavimo {

// Empty when the environment sets no proxy (the engine then reads the desktop's settings, as
// Qt does); "--no-proxy-server" when everything goes direct; otherwise "--proxy-server=" and
// "--proxy-bypass-list=". The proxy's account never goes into them: the page answers the
// proxy's question itself.
QByteArray engineProxyFlags(const ProxyEnvironment& environment);

}  // namespace tavimo
