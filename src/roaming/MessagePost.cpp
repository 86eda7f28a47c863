/*
 * Sends a message post through the site's recipe and sorts the reply text into three outcomes by
 * searching it for two fixed phrases.
 */
#include "roaming/MessagePost.h"

#include "access/Recipes.h"
#include "text/ByteText.h"
#include "text/Gbk.h"

namespace tavimo {

PostOutcome classifyPostReply(const std::string& reply) {
    // Static, so each phrase is converted to GBK once, on the first call.
    static const std::string kPosted = "留言成功了"_gbk;
    static const std::string kDailyLimit = "一天最多留言100条，请歇一歇，明天再发"_gbk;
    if (text::find(reply, kPosted) != -1) return PostOutcome::Posted;
    if (text::find(reply, kDailyLimit) != -1) return PostOutcome::DailyLimitReached;
    return PostOutcome::NotConfirmed;
}

// Classifies whatever context.state.responseText holds once sendRecipe returns.
PostOutcome postFriendMessage(Context& context, std::int32_t ownerId, const std::string& message) {
    sendRecipe(context.state, messagePostRecipe(context.site, ownerId, message));
    return classifyPostReply(context.state.responseText);
}

}  // namespace tavimo
