#pragma once
#include <cstdint>
#include <string>

namespace tavimo {

// One item of the friend list box: the text it shows (GBK bytes) and the user's numeric id.
struct FriendEntry {
    std::string text;
    std::int32_t id = 0;
    bool operator==(const FriendEntry&) const = default;
};

}  // namespace tavimo
