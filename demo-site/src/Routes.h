#pragma once
// The handlers of each role's server, and the small helpers they share.
#include <httplib.h>

#include <string>

#include "SiteState.h"
#include "demo-site/DemoSite.h"

namespace tavimo::demo {

// What the handlers work on; the authorities are filled in before any server serves.
struct Site {
    SiteState& state;
    const Authorities& hosts;
};

void addSignInRoutes(httplib::Server& server, Site site);
void addSpaceRoutes(httplib::Server& server, Site site);
void addBlogRoutes(httplib::Server& server, Site site);
void addCommunityRoutes(httplib::Server& server, Site site);
void addSignOutRoutes(httplib::Server& server, Site site);
void addAvatarRoutes(httplib::Server& server, Site site);
void addMakerRoutes(httplib::Server& server, Site site);
void addStatusRoutes(httplib::Server& server, Site site);

// Every role: a short page for each error status, and a cap on request bodies.
void addCommonHandling(httplib::Server& server);

// Shared by the handlers.
void sendPage(httplib::Response& res, std::string gbk);
void sendError(httplib::Response& res, int status);
std::string sessionToken(const httplib::Request& req);
std::string sessionAccount(const httplib::Request& req, const SiteState& state);
// The UTF-8 name of a user who has a blog and a home page; empty when the id is unknown.
std::string knownUserName(const SiteState& state, int id);

}  // namespace tavimo::demo
