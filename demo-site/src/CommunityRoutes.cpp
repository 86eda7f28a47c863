// The community host: the message post on a user's board, with the daily limit.
#include <array>
#include <string_view>

#include "Pages.h"
#include "Routes.h"
#include "WireText.h"
#include "text/Gbk.h"

namespace tavimo::demo {

namespace {

// Every field the site's message form posts; a body without one of them is refused.
constexpr std::array<std::string_view, 11> kFields{
    "iptTxtcontentMSG",  "ParentUserID", "goUrl",       "quotetxt",          "replysort",
    "qUserName",         "qUserID",      "repPostTime", "hasVistedUserName", "divEmotionsName",
    "iptTxtcontentName",
};

}  // namespace

// Each failure of the request's shape gets an HTTP error status, while a well-formed post always
// gets a page whose text tells the outcome.
void addCommunityRoutes(httplib::Server& server, Site site) {
    server.Post("/rest/writeMsgJs.aspx", [site](const httplib::Request& req,
                                                httplib::Response& res) {
        // A missing act parameter is a bad request, while another act value is answered as an
        // unknown page.
        if (!req.has_param("act")) return sendError(res, 400);
        if (req.get_param_value("act") != "add") return sendError(res, 404);
        const auto form = parseForm(req.body);
        if (!form) return sendError(res, 400);
        // All eleven fields must be present, although only the message and ParentUserID are read.
        for (auto field : kFields) {
            if (!form->contains(field)) return sendError(res, 400);
        }
        const auto owner = parseId(form->find("ParentUserID")->second);
        if (!owner) return sendError(res, 400);
        // The board owner must be the account itself or a seed user with a blog.
        if (knownUserName(site.state, *owner).empty()) return sendError(res, 404);

        // The raw GBK bytes go to the state alongside their UTF-8 form, so the record keeps both.
        const std::string& bytes = form->find("iptTxtcontentMSG")->second;
        // With no session the account passed is empty, and the state decides among posted, limit
        // and refused.
        switch (site.state.post(sessionAccount(req, site.state), *owner, gbkToUtf8(bytes), bytes)) {
            case PostResult::Posted:
                return sendPage(res, postReply("留言成功了"));
            case PostResult::Limit:
                return sendPage(res, postReply("一天最多留言100条，请歇一歇，明天再发"));
            case PostResult::Refused:
                return sendPage(res, postReply("请先登录"));
        }
    });
}

}  // namespace tavimo::demo
