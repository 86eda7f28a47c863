#pragma once
// The site's pages, as GBK bytes. The friend and check-in pages keep the exact markup the
// program cuts names and ids out of; nothing else on them repeats those markers.
#include <span>
#include <string>
#include <string_view>

#include "demo-site/DemoSite.h"
#include "demo-site/Seed.h"

namespace tavimo::demo {

std::string spaceRootPage(const Authorities& hosts, std::string_view account);
std::string homePage(const Authorities& hosts, int ownerId, std::string_view ownerName,
                     std::string_view viewer);
// The sign-in form; it carries neither the friend page title nor the paging link.
std::string loginPage(const Authorities& hosts);
std::string wrongPasswordPage(const Authorities& hosts);
// Friend page `page` (1-based); past the last page: the title and no entries, no paging link.
std::string friendPage(const Authorities& hosts, int page, std::span<const SeedUser> friends);
std::string taskPage(const Authorities& hosts, std::string_view account, int accountId,
                     std::span<const SeedUser> users);
std::string blogPage(const Authorities& hosts, int ownerId, std::string_view ownerName, long visits,
                     std::string_view viewer);
std::string signedOutPage(const Authorities& hosts);
// A maker's page by path; empty when the path is not one of the maker's pages.
std::string makerPage(const Authorities& hosts, std::string_view path, std::string_view version);
// The community host's answer to a message post: a script with the alert text.
std::string postReply(std::string_view alertText);
// A short page for an error status.
std::string errorPage(int status, std::string_view reason);

}  // namespace tavimo::demo
