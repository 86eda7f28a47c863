#pragma once
// How a page view load ended, in the program's words: shown, or not and why (a certificate
// the system does not trust, a proxy that refused or wants a password, a host not found, no
// answer, an error status of the site).
#include "core/Window.h"

class QWebEngineLoadingInfo;

namespace tavimo {

PageOutcome pageLoadOutcome(const QWebEngineLoadingInfo& info);

}  // namespace tavimo
