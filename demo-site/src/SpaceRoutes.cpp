// The personal-space host: the root, home pages, the friend pages and the check-in task page.
#include "Pages.h"
#include "Routes.h"
#include "WireText.h"

namespace tavimo::demo {

void addSpaceRoutes(httplib::Server& server, Site site) {
    // The root and /default.html share this handler, which shows the session's account or the
    // signed-out line.
    const auto root = [site](const httplib::Request& req, httplib::Response& res) {
        sendPage(res, spaceRootPage(site.hosts, sessionAccount(req, site.state)));
    };
    server.Get("/", root);
    server.Get("/default.html", root);

    server.Get("/myhome.html", [site](const httplib::Request& req, httplib::Response& res) {
        // This branch applies only to a request without an id under RedirectToSpace. The sign-in
        // cookie is used to get or make the space token, which is set as a cookie. The viewer is
        // then looked up with that token directly, because this request does not carry the space
        // cookie yet.
        if (site.state.loginAnswer() == LoginAnswer::RedirectToSpace && !req.has_param("id")) {
            // The first visit after a redirected login opens the personal space's own session.
            const std::string spaceToken = site.state.spaceTokenOf(sessionToken(req));
            if (!spaceToken.empty()) {
                res.set_header("Set-Cookie",
                               std::string(kSpaceCookie) + "=" + spaceToken + "; Path=/; HttpOnly");
                const std::string viewer = site.state.accountOf(sessionToken(req), spaceToken);
                return sendPage(res, homePage(site.hosts, site.state.userId(), viewer, viewer));
            }
        }
        // Execution reaches this point when no space token could be made (no live session) or when
        // the login answer is not RedirectToSpace.
        const std::string viewer = sessionAccount(req, site.state);
        if (!req.has_param("id")) {
            // A request for one's own home page without a session gets the login form instead.
            if (viewer.empty()) return sendPage(res, loginPage(site.hosts));
            return sendPage(res, homePage(site.hosts, site.state.userId(), viewer, viewer));
        }
        const auto id = parseId(req.get_param_value("id"));
        if (!id) return sendError(res, 400);
        const std::string name = knownUserName(site.state, *id);
        // Another user's home page needs only a known id; the viewer may be empty.
        if (name.empty()) return sendError(res, 404);
        sendPage(res, homePage(site.hosts, *id, name, viewer));
    });

    server.Get(
        "/friend/myfriend.html", [site](const httplib::Request& req, httplib::Response& res) {
            // A missing page parameter means page 1, while a present but unparseable one is a 400.
            const auto page = req.has_param("page") ? parseId(req.get_param_value("page"))
                                                    : std::optional<int>(1);
            if (!page) return sendError(res, 400);
            std::string account = sessionAccount(req, site.state);
            const bool signedIn = !account.empty();
            // Every fetch is recorded with its Referer header before the reply, signed in or not.
            // A signed-out fetch is answered with the login form.
            site.state.recordFriendPage(*page, std::move(account), req.get_header_value("Referer"));
            sendPage(res, signedIn ? friendPage(site.hosts, *page, site.state.friends())
                                   : loginPage(site.hosts));
        });

    server.Get(
        "/task/task_detail.aspx", [site](const httplib::Request& req, httplib::Response& res) {
            const auto tid = parseId(req.get_param_value("tid"));
            if (!tid) return sendError(res, 400);
            // Only task id 1 exists.
            if (*tid != 1) return sendError(res, 404);
            std::string account = sessionAccount(req, site.state);
            // A copy is kept for the page because account is moved into the record.
            const std::string shown = account;
            site.state.recordTaskPage(std::move(account), req.get_header_value("Referer"));
            sendPage(res, taskPage(site.hosts, shown, site.state.userId(), site.state.taskUsers()));
        });
}

}  // namespace tavimo::demo
