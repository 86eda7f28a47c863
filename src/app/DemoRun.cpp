/*
 * Runs the bundled demo site inside this process and adapts it to the program. The constructor
 * configures the site with port zero for every role. start launches it and seeds a temporary
 * config.ini and an in-memory password store. site maps the addresses the site actually listens on
 * onto a SiteProfile. The destructor stops the site.
 */
#include "app/DemoRun.h"

#include <iostream>

#include "demo-site/CommandLine.h"
#include "demo-site/DemoSite.h"
#include "settings/ProfileFile.h"
#include "text/Gbk.h"

namespace tavimo {

DemoRun::DemoRun() {
    demo::DemoSiteOptions options;
    // Port 0 for every role lets the system choose free ports; the real ones are read back through
    // authorities() and ports() after start.
    options.ports = demo::Ports{0, 0, 0, 0, 0, 0, 0, 0};
    options.account = kAccount;
    options.password = kPassword;
    m_site = std::make_unique<demo::DemoSite>(std::move(options));
}

DemoRun::~DemoRun() { m_site->stop(); }

bool DemoRun::start() {
    // isValid reports whether the temporary folder was created; without it there is nowhere to put
    // config.ini.
    if (!m_folder.isValid() || !m_site->start()) return false;
    // The window-created sequence loads the demo account into its boxes; its password is
    // in the run's memory store, so one click on 登陆 starts.
    ProfileFile config(settingsFolder() / "config.ini");
    // The memory store answers synchronously, so the save's result needs no handling.
    m_passwords.save(kAccount, kPassword, [](bool) {});
    // The two writes short-circuit: if the account cannot be written, the start number is not
    // tried and start reports false.
    return config.write("相关设置"_gbk, "帐号"_gbk, kAccount) &&
           config.write("相关设置"_gbk, "留言开始数"_gbk, "0");
}

std::unique_ptr<DemoRun> DemoRun::startAndTell() {
    auto demo = std::make_unique<DemoRun>();
    if (!demo->start()) {
        std::cerr << "tavimo: the demo site cannot listen on 127.0.0.1\n";
        return nullptr;
    }
    std::cout << "Tavimo demo run, account demo, password demo123:\n"
              << demo->servingText() << std::flush;
    return demo;
}

SiteProfile DemoRun::site() const {
    const demo::Authorities hosts = m_site->authorities();
    const std::pair<Role, const std::string&> byRole[] = {
        {Role::SignIn, hosts.signIn},   {Role::Space, hosts.space},
        {Role::Blog, hosts.blog},       {Role::Community, hosts.community},
        {Role::SignOut, hosts.signOut}, {Role::Avatar, hosts.avatar},
        {Role::Maker, hosts.maker}};
    SiteProfile site;
    for (const auto& [role, authority] : byRole) {
        // The site binds 127.0.0.1 and names "localhost" for the avatars: always well formed.
        if (const auto address = parseSiteAddress(role, authority)) site.address(role) = *address;
    }
    return site;
}

std::string DemoRun::servingText() const {
    return demo::servingText(m_site->ports(), m_site->authorities());
}

std::filesystem::path DemoRun::settingsFolder() const { return m_folder.path().toStdString(); }

// Memory answers at once.
void DemoRun::SessionPasswords::save(const std::string& account, const std::string& password,
                                     Stored done) {
    m_entries[account] = password;
    done(true);
}

void DemoRun::SessionPasswords::load(const std::string& account, Loaded done) {
    const auto it = m_entries.find(account);
    // An unknown account answers nullopt at once, just as a saved one answers at once.
    done(it == m_entries.end() ? std::nullopt : std::optional<std::string>(it->second));
}

}  // namespace tavimo
