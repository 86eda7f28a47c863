// The avatar images, the maker's site with its update file, and the read-only status port.
#include "AvatarImage.h"
#include "Pages.h"
#include "Routes.h"
#include "StatusJson.h"
#include "WireText.h"

namespace tavimo::demo {

void addAvatarRoutes(httplib::Server& server, Site site) {
    server.Get(R"(/avatar/(\d+)\.png)",
               [site](const httplib::Request& req, httplib::Response& res) {
                   // req.matches[1] holds the digits captured by the pattern. parseId can still
                   // reject them, and that gives the same 404 as an unknown id.
                   const auto id = parseId(req.matches[1].str());
                   if (!id || knownUserName(site.state, *id).empty()) return sendError(res, 404);
                   res.set_content(avatarPng(*id), "image/png");
               });
}

void addMakerRoutes(httplib::Server& server, Site site) {
    // This route is registered before the catch-all below so that this exact path serves the
    // update file instead of being looked up as a maker page.
    server.Get("/soft/updata.txt", [site](const httplib::Request&, httplib::Response& res) {
        res.set_content(site.state.fetchVersionText(), "text/plain");
    });
    // This catches every other GET path on the maker's host. makerPage returns empty for paths
    // outside its table, and that empty result becomes a 404.
    server.Get(R"(/.*)", [site](const httplib::Request& req, httplib::Response& res) {
        std::string page = makerPage(site.hosts, req.path, site.state.versionText());
        if (page.empty()) return sendError(res, 404);
        sendPage(res, std::move(page));
    });
}

void addStatusRoutes(httplib::Server& server, Site site) {
    server.Get("/status", [site](const httplib::Request&, httplib::Response& res) {
        res.set_content(toJson(site.state.snapshot()), "application/json; charset=utf-8");
    });
}

}  // namespace tavimo::demo
