// A value read back from the settings holds the characters GBK lacks themselves: the request
// carries them as the references a browser on a GBK page sends, as it did when they were typed.
#include <gtest/gtest.h>

#include "access/Recipes.h"
#include "text/Gbk.h"

namespace tavimo {
namespace {

TEST(Recipes, StoredTextGoesToTheSiteAsTypedTextDoes) {
    const SiteProfile site;
    const std::string typed = utf8ToGbk("早上好😀 & 再见");
    const std::string stored = storedForm(typed);
    ASSERT_NE(stored, typed);
    EXPECT_EQ(messagePostRecipe(site, 20001, stored).body,
              messagePostRecipe(site, 20001, typed).body);
    EXPECT_EQ(loginRecipe(site, storedForm(utf8ToGbk("小明😀")), stored).body,
              loginRecipe(site, utf8ToGbk("小明😀"), typed).body);
    EXPECT_NE(messagePostRecipe(site, 20001, typed).body.find("%26%23128512%3B"), std::string::npos)
        << messagePostRecipe(site, 20001, typed).body;
}

}  // namespace
}  // namespace tavimo
