// The page view toggle, the stop buttons and the links.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "shell/Links.h"
#include "shell/PageViewToggle.h"
#include "shell/StopButtons.h"
#include "support/Harness.h"
#include "text/Gbk.h"

namespace tavimo::test {
namespace {

using ::testing::ElementsAre;

// Each click flips both caption and size: the first shows 查看网页 and shrinks the window to 666 by
// 353, the second shows 隐藏网页 and restores 989 by 700. The trace also fixes the order within each
// click: caption first, then width, then height.
TEST(Toggle, HidesAndShowsThePageViewByResizing) {
    Harness h;
    h.window.click(Unit::按钮_查看网页);
    EXPECT_EQ(gbkToUtf8(h.window.caption(Unit::按钮_查看网页)), "查看网页");
    EXPECT_EQ(h.window.width(), 666);
    EXPECT_EQ(h.window.height(), 353);
    h.window.click(Unit::按钮_查看网页);
    EXPECT_EQ(gbkToUtf8(h.window.caption(Unit::按钮_查看网页)), "隐藏网页");
    EXPECT_THAT(h.window.trace(),
                ElementsAre("click 按钮_查看网页", "caption 按钮_查看网页 查看网页", "width 666",
                            "height 353", "click 按钮_查看网页", "caption 按钮_查看网页 隐藏网页",
                            "width 989", "height 700"));
}

// The handler is called directly rather than through window.click, so no click entry is traced.
// The single expected entry therefore leaves no room for a caption or size change.
TEST(Toggle, AnyOtherCaptionChangesNothing) {
    Harness h;
    h.window.setCaption(Unit::按钮_查看网页, "别的"_gbk);
    h.program->clicked(Unit::按钮_查看网页);
    EXPECT_EQ(h.window.trace().size(), 1u);
}

TEST(StopButtons, SetTheirFlagBeforeTheBoxAlsoWhenNothingRuns) {
    const struct {
        Unit button;
        // A pointer to member lets one loop check a different ProgramState flag for each button.
        int ProgramState::*flag;
        const char* box;
    } cases[] = {{Unit::按钮_停止好友漫游, &ProgramState::roamStopRequested,
                  "box 正在停止漫游，请稍后..........."},
                 {Unit::按钮_停止留言, &ProgramState::messageStopRequested,
                  "box 正在停止留言，请稍后..........."}};
    for (const auto& c : cases) {
        Harness h;
        // Minus one stays only if the box never appears, so a check against 1 proves the flag was
        // already set when the box showed.
        int flagWhenBoxShown = -1;
        h.window.onBox = [&](const std::string&) { flagWhenBoxShown = h.state().*c.flag; };
        h.program->clicked(c.button);
        EXPECT_EQ(flagWhenBoxShown, 1);
        EXPECT_EQ(h.state().*c.flag, 1);
        // The box is the only traced effect, since no roaming or messaging is running to stop.
        EXPECT_EQ(h.window.trace(), std::vector<std::string>{c.box});
    }
}

TEST(Links, EachUnitOpensItsOwnPageOnTheButtonGoingDown) {
    const std::pair<Unit, const char*> cases[] = {
        {Unit::图片框1, "http://127.0.0.1:18087/job"},
        {Unit::图片框2, "http://127.0.0.1:18087/ad.html"},
        {Unit::图片框3, "http://127.0.0.1:18083/10002"},
        {Unit::图片框4, "http://127.0.0.1:18087/post/98.html"},
        {Unit::图片框5, "http://127.0.0.1:18083/10001"},
        {Unit::图片框6, "http://127.0.0.1:18087/"},
        {Unit::图片框7, "http://127.0.0.1:18087/soft"},
        {Unit::图片框8, "http://127.0.0.1:18087/docs.html"},
        {Unit::标签_显示状态, "http://127.0.0.1:18087/soft"},
    };
    // A fresh Harness per case keeps desktop.opened holding just the page this unit opened.
    for (const auto& [unit, url] : cases) {
        Harness h;
        h.window.setStatus("正在漫游"_gbk);  // the status line is a link whatever it shows
        h.program->leftButtonDown(unit);
        EXPECT_EQ(h.desktop.opened, std::vector<std::string>{url}) << unitName(unit);
    }
}

// Setting entryText by hand ensures the empty check shows exit cleared it, not that it was never
// filled.
TEST(Exit, ReleasesTheRequestObjectAndTheTexts) {
    Harness h;
    h.login();
    ASSERT_TRUE(h.state().request);
    h.state().entryText = "x";
    h.program->exit();
    EXPECT_FALSE(h.state().request);
    EXPECT_TRUE(h.state().responseText.empty());
    EXPECT_TRUE(h.state().entryText.empty());
}

}  // namespace
}  // namespace tavimo::test
