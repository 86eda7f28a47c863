// The lock that keeps one Tavimo per user: one place whatever the working folder, the runtime
// folders it will not trust, its own fallback folder, something else standing where the lock
// file goes, and a folder it cannot write told apart from a lock that another start holds.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "settings/InstanceLock.h"
#include "support/SystemSeams.h"
#include "support/TempFolder.h"

namespace tavimo::test {
namespace {

namespace fs = std::filesystem;
using State = InstanceLock::State;

// The working folder for one scope.
class WorkingFolder {
public:
    // The current folder is saved before changing; the destructor puts it back. Copying is deleted
    // so the restore happens exactly once.
    explicit WorkingFolder(const fs::path& dir) : m_old(fs::current_path()) {
        fs::current_path(dir);
    }
    ~WorkingFolder() { fs::current_path(m_old); }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    fs::path m_old;
};

// What a start is told, in a form a test can compare.
std::string outcome(const InstanceLock& lock) {
    switch (lock.state()) {
        case State::Held:
            return "held";
        case State::HeldByAnother:
            return "held by another";
        case State::CannotMake:
            // The problem text is part of the result, so tests compare the exact folder and reason
            // shown to the user.
            return "cannot make: " + lock.problemText();
    }
    return "";
}

// u8string gives UTF-8 on every platform, whereas string() on Windows converts to the narrow code
// page.
std::string utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

// The fallback folders point into the test's folder: no start here reaches the person's own.
class InstanceLockTest : public ::testing::Test {
protected:
    fs::path makePrivateFolder(const char* name) {
        const fs::path dir = folder.path() / name;
        fs::create_directory(dir);
        // Replacing the mode sets exactly 0700, whatever mode the folder was created with.
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace);
        return dir;
    }

    TempFolder folder{"tavimo-lock"};
    fs::path cache = folder.path() / "cache";
    // The expected fallback folder lies under XDG_CACHE_HOME on POSIX and under LOCALAPPDATA
    // elsewhere. Both variables point into the test folder.
    fs::path fallback = (systemIsPosix() ? cache : folder.path() / "local") / "Tavimo";
    ScopedEnv cacheHome{"XDG_CACHE_HOME", utf8(cache)};
    ScopedEnv localAppData{"LOCALAPPDATA", utf8(folder.path() / "local")};
    // XDG_RUNTIME_DIR is unset by default, so tests that do not set it expect the fallback folder.
    ScopedEnv noRuntime{"XDG_RUNTIME_DIR", std::nullopt};
};

TEST_F(InstanceLockTest, StartsFromDifferentWorkingFoldersMeetAtOneLock) {
    fs::create_directory(folder.path() / "a");
    fs::create_directory(folder.path() / "b");
    // An optional lets the first lock be made inside one working-folder scope and released later
    // by reset.
    std::optional<InstanceLock> first;
    {
        WorkingFolder in(folder.path() / "a");
        first.emplace();
    }
    ASSERT_EQ(outcome(*first), "held");
    {
        WorkingFolder in(folder.path() / "b");
        const InstanceLock second;
        EXPECT_EQ(outcome(second), "held by another");
        EXPECT_EQ(second.path(), first->path());
    }
    // Both starts ran from different working folders, yet the lock lives in the fallback folder,
    // and neither working folder gets a lock file.
    EXPECT_EQ(first->path(), fallback / "tavimo.lock");
    EXPECT_FALSE(fs::exists(folder.path() / "a" / "tavimo.lock"));
    EXPECT_FALSE(fs::exists(folder.path() / "b" / "tavimo.lock"));
    if (systemIsPosix()) {
        EXPECT_EQ(fs::status(fallback).permissions() & fs::perms::all, fs::perms::owner_all);
    }

    first.reset();
    // A fresh lock is held once the first one is destroyed, so release happens in the destructor.
    EXPECT_EQ(outcome(InstanceLock()), "held") << "free again once its holder ends";
}

TEST_F(InstanceLockTest, TheRuntimeFolderServesOnlyWhenItIsThisUsersAlone) {
    if (!systemIsPosix()) GTEST_SKIP() << "Windows has no runtime folder";
    struct Case {
        const char* name;
        bool used;
        // Makes the folder and gives the value of XDG_RUNTIME_DIR; nothing when it cannot.
        std::function<std::optional<std::string>(const fs::path& dir)> arrange;
    };
    // Returns an arranger that makes the folder with exactly `mode`, for the cases that differ
    // only by permission bits.
    const auto withMode = [](fs::perms mode) {
        return [mode](const fs::path& dir) -> std::optional<std::string> {
            fs::create_directory(dir);
            fs::permissions(dir, mode, fs::perm_options::replace);
            return dir.string();
        };
    };
    const fs::path real = makePrivateFolder("real");
    const Case cases[] = {
        {"this user's alone", true, withMode(fs::perms::owner_all)},
        {"a group may write", false, withMode(fs::perms::owner_all | fs::perms::group_all)},
        {"others may enter", false,
         withMode(fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec)},
        {"relative, so the working folder's", false,
         [](const fs::path& dir) -> std::optional<std::string> {
             fs::create_directory(dir);
             fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace);
             // Only the last component is returned. The working folder is the test folder, so the
             // relative value names a real private folder and is still refused.
             return dir.filename().string();
         }},
        {"another user's", false,
         [](const fs::path& dir) -> std::optional<std::string> {
             fs::create_directory(dir);
             fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace);
             // Handing the folder to another user can fail without privilege. The case is then
             // noted and skipped rather than failed.
             if (!giveToAnotherUser(dir)) return std::nullopt;
             return dir.string();
         }},
        {"a link to a folder of this user's alone", false,
         [&real](const fs::path& dir) -> std::optional<std::string> {
             fs::create_directory_symlink(real, dir);
             return dir.string();
         }},
        {"a file", false,
         [](const fs::path& dir) -> std::optional<std::string> {
             writeFile(dir, "");
             return dir.string();
         }},
        {"missing", false, [](const fs::path& dir) { return std::optional(dir.string()); }},
    };
    // The working folder is changed for the whole loop, so the relative case resolves inside the
    // test folder.
    WorkingFolder in(folder.path());
    std::vector<std::string> notArranged;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A numbered folder per case keeps each case clear of locks and links left by the others.
        const fs::path dir = folder.path() / ("runtime-" + std::to_string(++n));
        const std::optional<std::string> runtime = c.arrange(dir);
        if (!runtime) {
            notArranged.push_back(c.name);
            continue;
        }
        ScopedEnv env("XDG_RUNTIME_DIR", runtime);
        const InstanceLock lock;
        EXPECT_EQ(outcome(lock), "held");
        EXPECT_EQ(lock.path(), (c.used ? dir : fallback) / "tavimo.lock");
        if (!c.used) {
            // symlink_status catches a lock file even where `dir` is a link. The second check
            // shows nothing was written through the link into `real`.
            EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "tavimo.lock")));
            EXPECT_FALSE(fs::exists(real / "tavimo.lock"));
        }
    }
    // Unarranged cases are reported only after the others have run, so those are still checked.
    if (!notArranged.empty()) GTEST_SKIP() << "not arranged here: " << notArranged.front();
}

TEST_F(InstanceLockTest, ItsOwnFolderIsNotTakenFromAnotherUserNorThroughALink) {
    if (!systemIsPosix()) GTEST_SKIP() << "Windows keeps a user's files private by their folder";
    struct Case {
        const char* name;
        std::function<bool()> arrange;  // false: cannot be arranged here
        std::string expected;
    };
    const fs::path real = makePrivateFolder("real");
    const Case cases[] = {
        {"a link to a folder of this user's alone",
         [&] { return fs::create_directory_symlink(real, fallback), true; },
         "cannot make: " + fallback.string() + "：是符号链接"},
        {"another user's",
         [&] { return fs::create_directory(fallback), giveToAnotherUser(fallback); },
         "cannot make: " + fallback.string() + "：属于另一个用户"},
        {"this user's, but opened to others",
         [&] {
             fs::create_directory(fallback);
             // `all` opens the folder to everyone. The lock is still taken, and the mode is
             // narrowed back to 0700.
             fs::permissions(fallback, fs::perms::all, fs::perm_options::replace);
             return true;
         },
         "held"},
    };
    std::vector<std::string> notArranged;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cache folder is rebuilt for each case, so the fallback starts absent.
        fs::remove_all(cache);
        fs::create_directory(cache);
        if (!c.arrange()) {
            notArranged.push_back(c.name);
            continue;
        }
        const InstanceLock lock;
        EXPECT_EQ(outcome(lock), c.expected);
        EXPECT_FALSE(fs::exists(real / "tavimo.lock"));
        if (lock.state() == State::Held) {
            EXPECT_EQ(fs::status(fallback).permissions() & fs::perms::all, fs::perms::owner_all)
                << "closed to others again";
        }
    }
    if (!notArranged.empty()) GTEST_SKIP() << "not arranged here: " << notArranged.front();
}

TEST_F(InstanceLockTest, SomethingElseWhereTheLockFileGoesIsLeftAlone) {
    if (!systemIsPosix()) GTEST_SKIP() << "links need a privilege on Windows";
    const fs::path runtime = makePrivateFolder("runtime");
    const fs::path file = runtime / "tavimo.lock";
    const fs::path elsewhere = folder.path() / "elsewhere.txt";
    ScopedEnv env("XDG_RUNTIME_DIR", runtime.string());
    struct Case {
        const char* name;
        std::function<bool()> arrange;  // false: cannot be arranged here
        const char* why;
    };
    const Case cases[] = {
        {"a link to a file elsewhere", [&] { return fs::create_symlink(elsewhere, file), true; },
         "是符号链接"},
        {"a named pipe", [&] { return makeNamedPipe(file); }, "不是普通文件"},
        {"a folder", [&] { return fs::create_directory(file); }, "不是普通文件"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(file);
        writeFile(elsewhere, "someone else's\n");
        // A case this system cannot arrange is passed over silently; the other cases still run.
        if (!c.arrange()) continue;
        const InstanceLock lock;
        // The expected text is the lock file's path, then a full-width colon, then the reason.
        EXPECT_EQ(outcome(lock), "cannot make: " + file.string() + "：" + c.why);
        EXPECT_EQ(readFile(elsewhere), "someone else's\n");
    }
}

TEST_F(InstanceLockTest, AFolderItCannotWriteIsSaidSoAndNotTakenForAnotherStart) {
    const fs::path runtime = makePrivateFolder("runtime");
    // The user who plays the owner must get through to it.
    fs::permissions(folder.path(), fs::perms::group_exec | fs::perms::others_exec,
                    fs::perm_options::add);
    ScopedEnv env("XDG_RUNTIME_DIR", runtime.string());
    const std::optional<std::string> told =
        runAsOwnerOfReadOnlyFolder(runtime, [] { return outcome(InstanceLock()); });
    if (!told) GTEST_SKIP() << "a folder that cannot be written cannot be arranged here";
    // A folder that cannot be written yields CannotMake with the folder and reason, not
    // HeldByAnother.
    EXPECT_EQ(*told, "cannot make: " + runtime.string() + "：没有写入权限");
}

}  // namespace
}  // namespace tavimo::test
