// The one-pass check-in page cut agrees with the plain rule on any page and any avatar host.
// The first byte picks the avatar host (the demo's, a short name, or bytes from the input) and,
// by its top bit, http or https.
#include <cstdint>
#include <string>
#include <string_view>

#include "Check.h"
#include "checkin/CheckinPage.h"
#include "support/NaiveCutting.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    if (input.empty()) return 0;
    const unsigned char pick = static_cast<unsigned char>(input.front());
    input.remove_prefix(1);
    std::string host = pick % 3 == 0 ? "localhost:18086" : pick % 3 == 1 ? "abc:1" : "";
    if (pick % 3 == 2) {
        host = std::string(input.substr(0, pick % 9));
        input.remove_prefix(host.size());
    }
    const bool https = (pick & 0x80) != 0;
    const std::string marker =
        tavimo::avatarMarker({https ? tavimo::Scheme::Https : tavimo::Scheme::Http, host, 0});
    const std::string start = https ? "src='https://" : "src='http://";
    FUZZ_CHECK(marker.rfind(start, 0) == 0 && marker.size() <= start.size() + 4);
    FUZZ_CHECK(tavimo::cutCheckinEntries(input, marker) ==
               tavimo::test::cutCheckinsNaively(input, marker));
    return 0;
}
