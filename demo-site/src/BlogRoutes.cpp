// The blog host: "/<id>" is a user's blog; a visit with a session is credited to its account.
#include "Pages.h"
#include "Routes.h"
#include "WireText.h"

namespace tavimo::demo {

void addBlogRoutes(httplib::Server& server, Site site) {
    server.Get(R"(/(\d+))", [site](const httplib::Request& req, httplib::Response& res) {
        const auto id = parseId(req.matches[1].str());
        const std::string name = id ? knownUserName(site.state, *id) : std::string{};
        if (name.empty()) return sendError(res, 404);
        const std::string viewer = sessionAccount(req, site.state);
        const long visits = site.state.visit(*id, viewer);
        sendPage(res, blogPage(site.hosts, *id, name, visits, viewer));
    });
}

}  // namespace tavimo::demo
