// The program with a keyring that is slow, absent or refusing, through the real window and
// network against the demo site: the window and the update check never wait for it, a
// password typed meanwhile is kept, and the harvest runs to its last status before any box.
// The keyring answers when the test says so, never after a sleep.
#include <gtest/gtest.h>

#include <QEvent>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "integration/support/ProgramRig.h"
#include "settings/ProfileFile.h"
#include "text/Gbk.h"

namespace tavimo::test {
namespace {

const std::string kNote = "密码未能存入系统密钥环，不会被记住，下次启动请重新输入。";
const std::string kHarvested = "提取完毕,共提取到25个好友.";

class PaintCounter : public QObject {
public:
    using QObject::QObject;
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return QObject::eventFilter(watched, event);
    }
};

std::string passwordShown(ProgramRig& rig) {
    return qobject_cast<QLineEdit*>(rig.unit("编辑框_密码"))->text().toStdString();
}

TEST(SlowKeyring, AtStartTheWindowAndTheUpdateCheckGoOnWithoutIt) {
    const struct {
        const char* what;
        const char* typed;  // before the keyring answers; nullptr: nothing
        const char* shown;  // in the password box after the answer
    } cases[] = {
        {"an untouched box is filled when the keyring answers", nullptr, "demo123"},
        {"a password typed before the answer is kept", "typed", "typed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramRig rig;
        ProfileFile(rig.folder() / "config.ini").write("相关设置"_gbk, "帐号"_gbk, "demo");
        rig.passwords.entries["demo"] = "demo123";
        rig.passwords.answerAtOnce = false;
        const std::size_t checksBefore = rig.site().status().updateChecks.size();
        rig.start();  // returns once the window-created sequence has run

        EXPECT_EQ(rig.passwords.pending(), 1u) << "the keyring has not answered";
        EXPECT_EQ(rig.site().status().updateChecks.size(), checksBefore + 1);
        PaintCounter counter;
        rig.window().installEventFilter(&counter);
        rig.window().update();
        EXPECT_TRUE(QTest::qWaitFor([&] { return counter.paints > 0; }, 10000))
            << "the window paints while the keyring is silent";
        rig.window().removeEventFilter(&counter);
        EXPECT_EQ(passwordShown(rig), "");

        if (c.typed) rig.type("编辑框_密码", c.typed);
        rig.passwords.answer();
        EXPECT_EQ(passwordShown(rig), c.shown);
    }
}

TEST(SlowKeyring, TheHarvestRunsToItsEndBeforeAnyBoxWhateverTheKeyringDoes) {
    enum class Keyring { Absent, AnswersAfterTheHarvest, RefusesDuringTheHarvest };
    const std::pair<Keyring, const char*> cases[] = {
        {Keyring::Absent, "absent"},
        {Keyring::AnswersAfterTheHarvest, "answers after the harvest"},
        {Keyring::RefusesDuringTheHarvest, "refuses while the harvest runs"},
    };
    for (const auto& [keyring, what] : cases) {
        SCOPED_TRACE(what);
        ProgramRig rig;
        std::vector<std::pair<std::string, std::string>> boxes;  // text, status at that moment
        rig.window().setMessageBoxAnswerer([&](const std::string& text, int, const std::string&) {
            boxes.emplace_back(text, rig.status());
            return kAnswerOk;
        });
        rig.passwords.available = false;
        rig.passwords.answerAtOnce = keyring == Keyring::Absent;
        std::size_t pagesWhenRefused = 0;
        if (keyring == Keyring::RefusesDuringTheHarvest) {
            // The refusal arrives from the event loop, inside the harvest's first request.
            rig.passwords.onJob = [&] {
                QTimer::singleShot(0, &rig.window(), [&] {
                    pagesWhenRefused = rig.site().status().friendPages.size();
                    rig.passwords.answer();
                });
            };
        }

        rig.login();
        EXPECT_EQ(rig.status(), kHarvested);
        EXPECT_EQ(rig.site().status().friendPages.size(), 3u);
        if (keyring == Keyring::RefusesDuringTheHarvest) {
            EXPECT_LT(pagesWhenRefused, 3u);
        }
        if (keyring == Keyring::AnswersAfterTheHarvest) {
            EXPECT_EQ(rig.passwords.pending(), 1u);
            EXPECT_TRUE(boxes.empty());
            rig.passwords.answer();
        }
        EXPECT_EQ(boxes, (std::vector<std::pair<std::string, std::string>>{{kNote, kHarvested}}));
        EXPECT_EQ(rig.saved("帐号"), "demo");
        EXPECT_EQ(rig.saved("密码"), "") << "never written in clear";
    }
}

// A person who clicks 登陆 at once after the start, before the keyring has answered, logs in
// with the password the keyring then gives: the click waits for it, with the window alive.
TEST(SlowKeyring, ALoginClickedBeforeTheAnswerWaitsForThePassword) {
    ProgramRig rig;
    ProfileFile(rig.folder() / "config.ini").write("相关设置"_gbk, "帐号"_gbk, "demo");
    rig.passwords.entries["demo"] = "demo123";
    rig.passwords.answerAtOnce = false;
    rig.start();
    ASSERT_EQ(passwordShown(rig), "");
    std::string statusWhileWaiting;
    QTimer::singleShot(200, &rig.window(), [&] {
        statusWhileWaiting = rig.status();
        rig.passwords.answer();
    });
    rig.click("按钮_登陆");
    EXPECT_EQ(statusWhileWaiting, "正在从系统密钥环读取密码..........");
    EXPECT_EQ(rig.site().status().logins.size(), 1u);
    EXPECT_EQ(rig.status(), kHarvested);
    EXPECT_TRUE(rig.boxes.empty()) << rig.boxes.front();
}

}  // namespace
}  // namespace tavimo::test
