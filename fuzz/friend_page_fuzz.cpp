// The one-pass friend page cut agrees with the plain rule on any page.
#include <cstdint>
#include <string_view>

#include "Check.h"
#include "friends/FriendPage.h"
#include "support/NaiveCutting.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view page(reinterpret_cast<const char*>(data), size);
    FUZZ_CHECK(tavimo::cutFriendEntries(page) == tavimo::test::cutFriendsNaively(page));
    return 0;
}
