/*
 * Builds each request to the site as a Recipe (method, URL, headers in order, body and purpose)
 * from the site profile, and sendRecipe plays one through the single request object held in
 * ProgramState. The reply's body lands in state.responseText, cut at its first zero byte.
 * lastErrorStatus and httpStatusNote read that same request object afterwards to word a failed
 * reply.
 */
#include "access/Recipes.h"

#include "access/UrlEncode.h"
#include "text/Gbk.h"

namespace tavimo {

namespace {

const std::pair<std::string, std::string> kFormContentType{"Content-Type",
                                                           "application/x-www-form-urlencoded"};

// The message post's goUrl field carries the owner's home-page address with its
// ":", "/", "?" and "=" escaped; letters, digits and dots stay as they are.
std::string escapeAddressPunctuation(const std::string& url) {
    std::string out;
    for (char c : url) {
        switch (c) {
            case ':':
                out += "%3A";
                break;
            case '/':
                out += "%2F";
                break;
            case '?':
                out += "%3F";
                break;
            case '=':
                out += "%3D";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Text ends at its first zero byte.
std::string textFromBytes(std::string bytes) {
    // "ab\0cd" gives "ab"; bytes with no zero pass unchanged.
    if (const auto zero = bytes.find('\0'); zero != std::string::npos) bytes.resize(zero);
    return bytes;
}

}  // namespace

Recipe loginRecipe(const SiteProfile& site, const std::string& account,
                   const std::string& password) {
    // Account and password go through siteForm before urlEncode, so the body carries the site's
    // form of the text. The body's gourl is empty while the URL carries the home page. The headers
    // are sent in the order listed here.
    return {"POST",
            site.url(Role::SignIn, "/login.aspx?gourl=" + site.url(Role::Space, "/myhome.html")),
            {kFormContentType,
             {"Referer", site.url(Role::Space, "/default.html")},
             {"Referer", site.url(Role::Space, "/myhome.html")}},
            "username=" + urlEncode(siteForm(account)) +
                "&password=" + urlEncode(siteForm(password)) + "&gourl=",
            {RequestPurpose::Kind::Login}};
}

Recipe friendPageRecipe(const SiteProfile& site, int page) {
    // A GET, yet it still sets the form content type. The page number goes both into the query and
    // into the purpose.
    return {"GET",
            site.url(Role::Space, "/friend/myfriend.html?page=" + std::to_string(page)),
            {kFormContentType, {"Referer", site.url(Role::Space, "/friend/myfriend.html")}},
            "",
            {RequestPurpose::Kind::FriendPage, page}};
}

Recipe messagePostRecipe(const SiteProfile& site, std::int32_t ownerId,
                         const std::string& message) {
    const std::string id = std::to_string(ownerId);
    const std::string homeUpToId = site.url(Role::Space, "/myhome.html?id=");
    return {"POST",
            site.url(Role::Community, "/rest/writeMsgJs.aspx?act=add"),
            {kFormContentType, {"Referer", homeUpToId + id}},
            "iptTxtcontentMSG=" + urlEncode(siteForm(message)) + "&ParentUserID=" + id +
                "&goUrl=" + escapeAddressPunctuation(homeUpToId) + id +
                "&quotetxt=&replysort=0&qUserName=&qUserID=&repPostTime=&hasVistedUserName="
                "&divEmotionsName=EmotionsDivMSG&iptTxtcontentName=iptTxtcontentMSG",
            {RequestPurpose::Kind::MessagePost, ownerId}};
}

Recipe checkinPageRecipe(const SiteProfile& site) {
    const std::string url = site.url(Role::Space, "/task/task_detail.aspx?tid=1");
    return {"GET",
            url,
            {kFormContentType, {"Referer", url}},
            "",
            {RequestPurpose::Kind::CheckinPage, 0, site.avatar}};
}

std::string blogUrl(const SiteProfile& site, std::int32_t userId) {
    return site.url(Role::Blog, "/" + std::to_string(userId));
}

int lastErrorStatus(const ProgramState& state) {
    if (!state.request || !state.request->answered()) return 0;
    const int status = state.request->status();
    // An unanswered request, or no request object, yields 0, the same as a success.
    return isErrorStatus(status) ? status : 0;
}

std::string httpStatusNote(int status) { return "（HTTP "_gbk + std::to_string(status) + "）"_gbk; }

void sendRecipe(ProgramState& state, const Recipe& recipe) {
    // Cleared first, so without a request object, or after a failed send, the caller reads the
    // empty text rather than the previous reply.
    state.responseText.clear();
    if (!state.request) return;
    state.request->setPurpose(recipe.purpose);
    state.request->open(recipe.method, recipe.url, false);
    for (const auto& [name, value] : recipe.headers) state.request->setRequestHeader(name, value);
    state.request->send(recipe.body);
    state.responseText = textFromBytes(state.request->responseBody());
}

}  // namespace tavimo
