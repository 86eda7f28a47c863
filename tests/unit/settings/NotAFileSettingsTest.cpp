// Something other than a regular file at config.ini's place (a FIFO someone made there, a link
// to one, a folder): the start and every save go on at once. Nothing is read from it, so the
// defaults hold, and each save is refused and told as a failed write naming the file. A FIFO
// used to hold the start for ever: ctest's TIMEOUT on this program is the guard against that.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "settings/AppSettings.h"
#include "support/FakePasswordStore.h"
#include "support/SystemSeams.h"
#include "support/TempFolder.h"
#include "text/Gbk.h"

namespace tavimo {
namespace {

namespace fs = std::filesystem;

TEST(NotAFileSettings, LoadsTheDefaultsAndEverySaveIsReportedNamingTheFile) {
    const struct {
        const char* name;
        std::function<bool(const fs::path& dir, const fs::path& config)> make;
    } cases[] = {
        {"a FIFO", [](const fs::path&, const fs::path& config) { return test::makeNamedPipe(config); }},
        {"a link to a FIFO",
         [](const fs::path& dir, const fs::path& config) {
             if (!test::makeNamedPipe(dir / "pipe")) return false;
             fs::create_symlink(dir / "pipe", config);
             return true;
         }},
        {"a folder",
         [](const fs::path&, const fs::path& config) { return fs::create_directory(config); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const test::TempFolder folder{"tavimo-not-a-file"};
        const fs::path config = folder.path() / "config.ini";
        if (!c.make(folder.path(), config)) {
            GTEST_LOG_(INFO) << "skipped, this system cannot make " << c.name;
            continue;
        }
        test::FakePasswordStore store;
        AppSettings settings(folder.path(), folder.path(), store);

        EXPECT_FALSE(settings.configExists());
        const auto saved = settings.load();
        EXPECT_EQ(saved.account + saved.password + saved.startPosition + saved.message, "");
        EXPECT_EQ(settings.siteProfile().address(Role::SignIn), SiteProfile{}.signIn);

        settings.saveAccount("me");
        settings.saveMessage("hello");
        settings.saveStartPosition("3");
        const auto problems = settings.takeWriteProblems();
        ASSERT_EQ(problems.size(), 3u);
        for (const auto& problem : problems) {
            EXPECT_EQ(problem.file, utf8ToGbk(config.string()));
            EXPECT_EQ(problem.reason, "该位置不是一个普通文件"_gbk);
        }
        EXPECT_FALSE(fs::is_regular_file(config)) << "what stood there is left as it was";
        EXPECT_TRUE(fs::exists(config));
    }
}

}  // namespace
}  // namespace tavimo
