// The sign-in host: the login form and its post.
#include "Pages.h"
#include "Routes.h"
#include "WireText.h"
#include "demo-site/Seed.h"

namespace tavimo::demo {

namespace {

void redirectTo(httplib::Response& res, const std::string& location) {
    res.set_redirect(location, 302);
    sendPage(res, errorPage(302, "Found"));
}

}  // namespace

void addSignInRoutes(httplib::Server& server, Site site) {
    server.Get("/login.aspx", [site](const httplib::Request& req, httplib::Response& res) {
        if (site.state.loginAnswer() == LoginAnswer::RedirectLoop)
            return redirectTo(res, req.target);
        sendPage(res, loginPage(site.hosts));
    });

    // The form's gourl (in the query) is where a browser goes next: the reply is that page
    // itself, or a redirect to it.
    server.Post("/login.aspx", [site](const httplib::Request& req, httplib::Response& res) {
        if (site.state.loginAnswer() == LoginAnswer::RedirectLoop)
            return redirectTo(res, req.target);
        const auto form = parseForm(req.body);
        if (!form || !form->contains("username") || !form->contains("password")) {
            return sendError(res, 400);
        }
        const auto token =
            site.state.signIn(form->find("username")->second, form->find("password")->second);
        if (!token) return sendPage(res, wrongPasswordPage(site.hosts));
        // Host-only (no Domain): the browser sends it back to this host name on every port.
        res.set_header("Set-Cookie",
                       std::string(kSessionCookie) + "=" + *token + "; Path=/; HttpOnly");
        if (site.state.loginAnswer() == LoginAnswer::RedirectToSpace) {
            const std::string gourl = req.get_param_value("gourl");
            return redirectTo(res,
                              gourl.empty() ? origin(site.hosts.space) + "/myhome.html" : gourl);
        }
        sendPage(res, homePage(site.hosts, site.state.userId(), site.state.account(),
                               site.state.account()));
    });
}

// The sign-out host: ends the session and expires the cookie, signed in or not.
void addSignOutRoutes(httplib::Server& server, Site site) {
    server.Get("/quit.aspx", [site](const httplib::Request& req, httplib::Response& res) {
        site.state.signOut(sessionToken(req));
        res.set_header("Set-Cookie",
                       std::string(kSessionCookie) +
                           "=; Path=/; Max-Age=0; Expires=Thu, 01 Jan 1970 00:00:00 GMT");
        sendPage(res, signedOutPage(site.hosts));
    });
}

}  // namespace tavimo::demo
