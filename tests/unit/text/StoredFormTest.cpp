// Characters GBK lacks are stored as themselves (GB18030's four-byte form) and go to the site
// as the references a browser sends: what was typed reads back as typed, the wire stays.
#include <gtest/gtest.h>

#include <string>

#include "text/Gbk.h"

namespace tavimo {
namespace {

TEST(StoredForm, ReferencesOfCharactersGbkLacksBecomeTheCharacters) {
    const struct {
        const char* what;
        std::string typed;     // as the window gives it (GBK with references)
        std::string readBack;  // UTF-8, as the window shows what was stored
    } cases[] = {
        {"an emoji", utf8ToGbk("早上好😀!"), "早上好😀!"},
        {"a character of the BMP that GBK lacks", utf8ToGbk("ẞ and 𠀀"), "ẞ and 𠀀"},
        {"a reference to a character GBK has stays as typed", "&#20013;", "&#20013;"},
        {"a reference to ASCII stays", "&#65;", "&#65;"},
        {"a hexadecimal reference stays", "&#x1F600;", "&#x1F600;"},
        {"a surrogate stays", "&#55357;", "&#55357;"},
        {"past Unicode stays", "&#1114112;", "&#1114112;"},
        {"an empty one stays", "&#;", "&#;"},
        {"an unended one stays", "a &#128512", "a &#128512"},
        {"no reference at all", "abc", "abc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string stored = storedForm(c.typed);
        EXPECT_EQ(gbkToUtf8(stored), c.readBack);
        EXPECT_EQ(siteForm(stored), c.typed) << "the site gets what it got before";
        EXPECT_EQ(storedForm(stored), stored) << "storing twice changes nothing";
    }
}

TEST(StoredForm, TextInGbkAloneGoesToTheSiteUnchanged) {
    const std::string gbk = utf8ToGbk("你好，世界 € & &#1;");
    EXPECT_EQ(siteForm(gbk), gbk);
    EXPECT_EQ(storedForm(gbk), gbk);
}

}  // namespace
}  // namespace tavimo
