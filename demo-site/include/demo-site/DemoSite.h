#pragma once
// The bundled demo site: a small HTTP server on 127.0.0.1 that speaks the blog site's side of
// every request the program makes (sign-in, friend pages, check-in task page, blogs, message
// posts, sign-out, avatars, the maker's pages and update file), plus a read-only status port
// that tells what happened. One server per role, each on its own port and thread.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tavimo::demo {

// Port per role; 0 picks a free port. The defaults are the program's built-in site hosts.
struct Ports {
    int status = 18080;
    int signIn = 18081;
    int space = 18082;
    int blog = 18083;
    int community = 18084;
    int signOut = 18085;
    int avatar = 18086;
    int maker = 18087;
};

// The authorities ("host:port") the pages use when they link to the other roles. An empty one
// is filled after binding: "127.0.0.1:<port>", and "localhost:<port>" for the avatar role
// (the check-in page's avatar marker needs at least four letters of host name). On a site that
// serves https each filled value carries its scheme, "https://127.0.0.1:<port>", as the
// program's settings write it; a given value may too.
struct Authorities {
    std::string signIn;
    std::string space;
    std::string blog;
    std::string community;
    std::string signOut;
    std::string avatar;
    std::string maker;
};

// How the sign-in host answers a good login: with the account's home page itself; with a 302
// to the personal space's home page, whose reply opens a second session (kSpaceCookie) that
// every signed-in page then asks for as well; or with a 302 back to the login address,
// forever (a GET of it too).
enum class LoginAnswer { Page, RedirectToSpace, RedirectLoop };

struct DemoSiteOptions {
    Ports ports;
    Authorities authorities;
    std::string account = "demo";      // UTF-8; compared with the GBK form value
    std::string password = "demo123";  // UTF-8
    int userId = 10000;
    std::string versionText = "1.292";  // served byte for byte as /soft/updata.txt
    int dailyLimit = 100;               // accepted messages per account per calendar day
    int friendCount = -1;               // the first N seed friends on the friend pages; -1: all
    int taskUserCount = -1;             // the first N users of the check-in task page; -1: all
    LoginAnswer loginAnswer = LoginAnswer::Page;
    // PEM files: when both are given every role serves https with them instead of http.
    std::string tlsCertFile;
    std::string tlsKeyFile;
    // The clock that decides the calendar day of the daily limit; system time when empty.
    std::function<std::chrono::system_clock::time_point()> clock;
};

// What the site saw. Accounts and messages are UTF-8; an empty account means "no session".
struct LoginRecord {
    std::string account;
    bool ok = false;
};
struct FriendPageFetch {
    int page = 0;
    std::string account;
    std::string referer;
};
struct TaskPageFetch {
    std::string account;
    std::string referer;
};
enum class PostResult { Posted, Limit, Refused };
struct PostRecord {
    std::string account;
    int ownerId = 0;
    std::string message;       // UTF-8
    std::string messageBytes;  // as posted: the form value's GBK bytes
    PostResult outcome = PostResult::Refused;
};
struct VisitRecord {
    int blogId = 0;
    std::string visitor;
};
struct SignOutRecord {
    std::string account;
};
struct UpdateCheckRecord {
    std::string versionText;
};

struct Record {
    std::vector<LoginRecord> logins;
    std::vector<FriendPageFetch> friendPages;
    std::vector<TaskPageFetch> taskPages;
    std::vector<PostRecord> posts;
    std::vector<VisitRecord> visits;
    std::vector<SignOutRecord> signOuts;
    std::vector<UpdateCheckRecord> updateChecks;
};

// The name of the session cookie the sign-in host sets.
inline constexpr const char* kSessionCookie = "BlogSession";
// The second session cookie, set by the personal space after a redirected login.
inline constexpr const char* kSpaceCookie = "SpaceSession";

class DemoSite {
public:
    explicit DemoSite(DemoSiteOptions options = {});
    ~DemoSite();
    DemoSite(const DemoSite&) = delete;
    DemoSite& operator=(const DemoSite&) = delete;

    // Binds every role on 127.0.0.1 and starts serving; every server listens before it
    // returns. False (and nothing left running) when a port cannot be bound or the
    // certificate does not load.
    bool start();
    // Stops every server and joins their threads; safe to call twice.
    void stop();

    Ports ports() const;              // the bound ports while started, else all 0
    Authorities authorities() const;  // as the pages use them, once started
    std::string statusJson() const;   // the body of GET /status
    Record status() const;
    void setVersionText(std::string bytes);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tavimo::demo
