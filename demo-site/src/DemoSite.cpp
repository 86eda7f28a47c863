#include "demo-site/DemoSite.h"

#include <httplib.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <thread>

#include "Routes.h"
#include "SiteState.h"
#include "StatusJson.h"

namespace tavimo::demo {

namespace {

constexpr const char* kBindHost = "127.0.0.1";
constexpr Ports kNoPorts{0, 0, 0, 0, 0, 0, 0, 0};

// httplib closes its socket only when listening stops; a server that was bound but never
// listened (a later port failed) must give its port back too.
template <class Base>
class Owned : public Base {
public:
    using Base::Base;
    ~Owned() override {
        const socket_t sock = this->svr_sock_.exchange(INVALID_SOCKET);
        if (sock != INVALID_SOCKET) ::close(sock);
    }
};

// An https server when the options name a certificate and its key; nullptr when they do
// not load.
std::unique_ptr<httplib::Server> makeServer(const DemoSiteOptions& options) {
    if (options.tlsCertFile.empty() || options.tlsKeyFile.empty())
        return std::make_unique<Owned<httplib::Server>>();
    auto server = std::make_unique<Owned<httplib::SSLServer>>(options.tlsCertFile.c_str(),
                                                              options.tlsKeyFile.c_str());
    if (!server->is_valid()) return nullptr;
    return server;
}

struct RoleServer {
    int Ports::*port;
    std::string Authorities::*authority;  // null for the status role, which no page links to
    const char* hostName;                 // how the pages name this host
    void (*addRoutes)(httplib::Server&, Site);
};

const std::array<RoleServer, 8> kRoles{{
    {&Ports::status, nullptr, "127.0.0.1", addStatusRoutes},
    {&Ports::signIn, &Authorities::signIn, "127.0.0.1", addSignInRoutes},
    {&Ports::space, &Authorities::space, "127.0.0.1", addSpaceRoutes},
    {&Ports::blog, &Authorities::blog, "127.0.0.1", addBlogRoutes},
    {&Ports::community, &Authorities::community, "127.0.0.1", addCommunityRoutes},
    {&Ports::signOut, &Authorities::signOut, "127.0.0.1", addSignOutRoutes},
    // Listens on 127.0.0.1 too; the program builds its avatar marker from "localhost".
    {&Ports::avatar, &Authorities::avatar, "localhost", addAvatarRoutes},
    {&Ports::maker, &Authorities::maker, "127.0.0.1", addMakerRoutes},
}};

}  // namespace

struct DemoSite::Impl {
    explicit Impl(DemoSiteOptions o)
        : options(std::move(o)), state(options), hosts(options.authorities) {}

    DemoSiteOptions options;
    SiteState state;
    Authorities hosts;
    Ports bound = kNoPorts;  // all 0 until started
    std::array<std::unique_ptr<httplib::Server>, kRoles.size()> servers;
    std::array<std::thread, kRoles.size()> threads;
    std::array<std::atomic<bool>, kRoles.size()> ended{};  // a thread's accept loop returned
};

DemoSite::DemoSite(DemoSiteOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {}

DemoSite::~DemoSite() { stop(); }

bool DemoSite::start() {
    if (impl_->servers[0]) return true;
    Impl& d = *impl_;
    // cpp-httplib: small, synchronous handlers, one server object per port, and it binds
    // port 0 so tests run on free ports.
    for (std::size_t i = 0; i < kRoles.size(); ++i) {
        const RoleServer& role = kRoles[i];
        auto server = makeServer(d.options);
        if (!server) {
            stop();
            return false;
        }
        addCommonHandling(*server);
        role.addRoutes(*server, Site{d.state, d.hosts});
        const int wanted = d.options.ports.*role.port;
        const int port = wanted == 0 ? server->bind_to_any_port(kBindHost)
                                     : (server->bind_to_port(kBindHost, wanted) ? wanted : -1);
        d.servers[i] = std::move(server);
        if (port <= 0) {
            stop();
            return false;
        }
        d.bound.*role.port = port;
        if (role.authority && (d.hosts.*role.authority).empty()) {
            const bool tls = !d.options.tlsCertFile.empty();
            d.hosts.*role.authority =
                std::string(tls ? "https://" : "") + role.hostName + ":" + std::to_string(port);
        }
    }
    // Every socket is bound and listening; the accept loops start now, with the hosts known.
    for (std::size_t i = 0; i < kRoles.size(); ++i) {
        d.ended[i] = false;
        d.threads[i] = std::thread([server = d.servers[i].get(), &ended = d.ended[i]] {
            server->listen_after_bind();
            ended = true;
        });
    }
    // An accept loop that ended before it ran means the socket broke: give everything back.
    bool ok = true;
    for (std::size_t i = 0; i < kRoles.size(); ++i) {
        while (!d.servers[i]->is_running() && !d.ended[i]) std::this_thread::yield();
        ok = ok && !d.ended[i];
    }
    if (!ok) stop();
    return ok;
}

void DemoSite::stop() {
    Impl& d = *impl_;
    for (auto& server : d.servers) {
        if (server) server->stop();
    }
    for (auto& thread : d.threads) {
        if (thread.joinable()) thread.join();
    }
    for (auto& server : d.servers) server.reset();
    d.hosts = d.options.authorities;
    d.bound = kNoPorts;
}

Ports DemoSite::ports() const { return impl_->bound; }

Authorities DemoSite::authorities() const { return impl_->hosts; }

std::string DemoSite::statusJson() const { return toJson(impl_->state.snapshot()); }

Record DemoSite::status() const { return impl_->state.snapshot(); }

void DemoSite::setVersionText(std::string bytes) { impl_->state.setVersionText(std::move(bytes)); }

}  // namespace tavimo::demo
