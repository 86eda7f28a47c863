#pragma once
#include <cstdint>
#include <string>

#include "core/Context.h"

namespace tavimo {

enum class PostOutcome { Posted, DailyLimitReached, NotConfirmed };

// What the site's reply to a message post says: its success text wins over its daily-limit text.
PostOutcome classifyPostReply(const std::string& reply);

// Posts the message on the board of the user `ownerId` and reads the site's answer.
// Without a request object or a reply the post is NotConfirmed.
PostOutcome postFriendMessage(Context& context, std::int32_t ownerId, const std::string& message);

}  // namespace tavimo
