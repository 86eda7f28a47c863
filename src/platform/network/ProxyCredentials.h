#pragma once
// The proxy's account as the proxy URL gives it (http_proxy=http://user:password@host:port),
// for the page view, which the engine asks separately: the request object's network manager
// takes it from the same route itself.
#include <QString>
#include <QUrl>

class QAuthenticator;

namespace tavimo {

// Fills `authenticator` when the route to `requestUrl` goes through `proxyHost` with an
// account; leaves it empty (the engine then gives up) otherwise.
bool fillProxyCredentials(const QUrl& requestUrl, const QString& proxyHost,
                          QAuthenticator& authenticator);

}  // namespace tavimo
