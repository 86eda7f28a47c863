#include "platform/network/SiteNetwork.h"

#include <QWebEngineProfile>

#include "platform/network/SharedCookieJar.h"
#include "platform/network/SystemProxyRoute.h"
#include "platform/network/SystemTrust.h"

namespace tavimo {

SiteNetwork::SiteNetwork(QWebEngineProfile* profile) {
    if (profile) m_manager.setCookieJar(new SharedCookieJar(profile->cookieStore(), &m_manager));
    useSystemProxyRoute(m_manager);
    trustCertificatesOfTheEnvironment();
}

}  // namespace tavimo
