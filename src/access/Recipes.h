#pragma once
// Every request the program sends to the site, and the one way each is sent.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/ProgramState.h"
#include "core/RequestObject.h"
#include "core/SiteProfile.h"

namespace tavimo {

struct Recipe {
    std::string method;
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;  // in the order they are set
    std::string body;
    RequestPurpose purpose;
};

Recipe loginRecipe(const SiteProfile& site, const std::string& account,
                   const std::string& password);
Recipe friendPageRecipe(const SiteProfile& site, int page);
Recipe messagePostRecipe(const SiteProfile& site, std::int32_t ownerId, const std::string& message);
Recipe checkinPageRecipe(const SiteProfile& site);

// A user's blog in the page view: "/" + the id on the blog host.
std::string blogUrl(const SiteProfile& site, std::int32_t userId);

// The status of the last reply when it says the site failed the request (4xx, 5xx); else 0.
int lastErrorStatus(const ProgramState& state);

// "（HTTP 502）" in GBK, for status texts that name the site's error.
std::string httpStatusNote(int status);

// Sends the recipe through state.request and leaves the reply's text in state.responseText.
// Without a request object, or after a failed transfer, the reply reads as the empty text.
void sendRecipe(ProgramState& state, const Recipe& recipe);

}  // namespace tavimo
