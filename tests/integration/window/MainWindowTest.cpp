// The real main window: its units as the form has them, the events that reach the program's
// handlers, the operations on the units across the GBK edge, the delay and the close.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/window/MainWindow.h"
#include "platform/window/widgets/PictureBox.h"
#include "platform/window/widgets/Pictures.h"
#include "platform/window/ProgressText.h"
#include "text/Gbk.h"

using namespace tavimo;

namespace {

// Converts a UTF-8 source literal to QString for comparison with what widgets show; bytes handed
// to the window's own operations are GBK, written with the _gbk suffix.
QString u8(const char* text) { return QString::fromUtf8(text); }

// Chinese text arrives the way an input method delivers it: a committed string.
void typeChinese(QWidget* box, const QString& text) {
    // An input-method event carrying only a commit string inserts the whole text at the cursor at
    // once, as if composition had just finished, with no pre-edit text shown first.
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(box, &commit);
}

// Each test gets a new MainWindow on its own web profile, with every handler and the message-box
// seam recording into the vectors below, so tests assert on what the window reported.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Allocated by hand because it must outlive the window: TearDown destroys the window first
        // and the profile after it.
        m_profile = new QWebEngineProfile();  // off the record
        window = std::make_unique<MainWindow>(m_profile);
        // The answerer records each box and returns boxAnswer at once, so no modal dialog blocks a
        // test; tests that need the real QMessageBox set it to nullptr.
        window->setMessageBoxAnswerer(
            [this](const std::string& text, int buttons, const std::string& title) {
                boxes.push_back({text, buttons, title});
                return boxAnswer;
            });
        // The handlers are given by position: created first, clicked second, then the press
        // handler that fills presses and the handler that receives URLs to open.
        window->setHandlers({
            [this] { ++created; },
            [this](Unit u) { clicks.push_back(u); },
            [this](Unit u) { presses.push_back(u); },
            [this](const std::string& url) { opened.push_back(url); },
        });
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // created is queued to the event loop after the first show, so waiting for it here means
        // every test starts after the window-created step has run exactly once.
        ASSERT_TRUE(QTest::qWaitFor([this] { return created == 1; }));
    }

    // Qt WebEngine requires pages to be destroyed before their profile, hence the window goes
    // first.
    void TearDown() override {
        window.reset();
        delete m_profile;
    }

    template <class T = QWidget>
    T* find(const char* name) {
        // findChild searches all descendants, so units inside 分组框1 are found by name too; it gives
        // nullptr when no widget of type T has that name.
        return window->findChild<T*>(u8(name));
    }

    // A rectangle of a unit in the window's client coordinates.
    QRect inClient(const char* name) {
        // mapTo walks up through the group box where there is one, so rectangles of nested and
        // top-level units compare directly with window->rect().
        QWidget* w = find(name);
        return QRect(w->mapTo(window.get(), QPoint(0, 0)), w->size());
    }

    struct Box {
        std::string text;
        int buttons;
        std::string title;
    };

    std::unique_ptr<MainWindow> window;
    int created = 0;
    std::vector<Unit> clicks;
    std::vector<Unit> presses;
    std::vector<std::string> opened;
    std::vector<Box> boxes;
    // Returned by the seam for every box; a test changes it before calling messageBox.
    int boxAnswer = kAnswerYes;

private:
    QWebEngineProfile* m_profile = nullptr;
};

// QCheckBox and QPushButton both land in the QAbstractButton branch. A list reads as empty only
// with no rows and no current index, otherwise as the placeholder <items>; a class matched by no
// branch gives an empty string.
QString shownContent(QWidget* w) {
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* t = qobject_cast<QPlainTextEdit*>(w)) return t->toPlainText();
    if (auto* g = qobject_cast<QGroupBox*>(w)) return g->title();
    if (auto* list = qobject_cast<QListView*>(w))
        return list->model()->rowCount() == 0 && !list->currentIndex().isValid() ? QString()
                                                                                 : u8("<items>");
    return {};
}

// One row per unit of the form: geometry is in the parent's coordinates, a null content means
// kStatus, and visible is false for the three hidden edit boxes that only hold data.
struct UnitRow {
    const char* name;
    const char* kind;    // the widget class that shows the unit's kind
    const char* parent;  // nullptr: the window itself
    QRect geometry;
    const char* content;
    bool visible;
    bool enabled;
};

// The status shown at start, compared verbatim: fourteen spaces, then text carrying the maker
// site's address, which setMaker rewrites.
const QString kStatus = QString(14, QLatin1Char(' ')) + u8("Brenholdhttp://127.0.0.1:18087/soft");

// The group box sits at y = -1, one pixel above the client area, and the divider is 1001 pixels
// wide; the window-size test relies on both.
const UnitRow kUnitRows[] = {
    {"分组框1", "QGroupBox", nullptr, {5, -1, 419, 321}, "", true, true},
    {"标签1", "QLabel", "分组框1", {19, 21, 32, 20}, "帐 号", true, true},
    {"编辑框_帐号", "QLineEdit", "分组框1", {64, 16, 152, 24}, "", true, true},
    {"标签2", "QLabel", "分组框1", {19, 51, 48, 16}, "密 码：", true, true},
    {"编辑框_密码", "QLineEdit", "分组框1", {64, 50, 152, 24}, "", true, true},
    {"按钮_登陆", "QPushButton", "分组框1", {233, 17, 80, 24}, "登陆", true, true},
    {"按钮_随机漫游", "QPushButton", "分组框1", {323, 17, 80, 24}, "打卡随机漫游", true, false},
    {"按钮_查看网页", "QPushButton", "分组框1", {233, 49, 80, 24}, "隐藏网页", true, true},
    {"按钮_停止好友漫游", "QPushButton", "分组框1", {323, 49, 80, 24}, "停止漫游", true, false},
    {"选择框_留言", "QCheckBox", "分组框1", {19, 80, 72, 24}, "博客留言", true, true},
    {"标签3", "QLabel", "分组框1", {115, 84, 29, 16}, "从第", true, true},
    {"编辑框_好友开始数", "QLineEdit", "分组框1", {145, 83, 40, 20}, "0", true, true},
    {"标签4", "QLabel", "分组框1", {192, 78, 29, 27}, "好友", true, true},
    {"按钮_开始留言", "QPushButton", "分组框1", {233, 81, 80, 24}, "开始留言", true, false},
    {"按钮_停止留言", "QPushButton", "分组框1", {323, 81, 80, 24}, "停止留言", true, false},
    {"标签6", "QLabel", "分组框1", {92, 109, 48, 16}, "留言内容", true, true},
    {"编辑框_留言内容", "QPlainTextEdit", "分组框1", {19, 127, 184, 130}, "", true, true},
    {"标签5", "QLabel", "分组框1", {297, 109, 48, 16}, "好友列表", true, true},
    {"列表框_好友列表", "QListView", "分组框1", {236, 126, 167, 131}, "", true, true},
    {"标签_显示状态", "QLabel", "分组框1", {16, 286, 384, 24}, nullptr, true, true},
    {"编辑框_软件更新", "QLineEdit", "分组框1", {3, 57, 24, 24}, "", false, true},
    {"编辑框_版本号", "QLineEdit", "分组框1", {3, 105, 48, 16}, "", false, true},
    {"编辑框_随机访问ID", "QLineEdit", "分组框1", {27, 1, 32, 24}, "", false, true},
    {"图片框4", "tavimo::PictureBox", nullptr, {440, 6, 205, 144}, "", true, true},
    {"标签8", "QLabel", "图片框4", {20, 122, 176, 24}, "  刷博客人气，就用Tavimo", true, true},
    {"图片框2", "tavimo::PictureBox", nullptr, {439, 177, 208, 72}, "", true, true},
    {"超级链接框1",
     "tavimo::HyperlinkBox",
     nullptr,
     {440, 282, 205, 32},
     "捐赠给作者(有的就给一点吧！哈...)",
     true,
     true},
    {"图片框7", "tavimo::PictureBox", nullptr, {661, 7, 180, 56}, "", true, true},
    {"标签7", "QLabel", nullptr, {664, 64, 186, 16}, "《Tavimo》官网", true, true},
    {"图片框8", "tavimo::PictureBox", nullptr, {661, 97, 180, 59}, "", true, true},
    {"图片框1", "tavimo::PictureBox", nullptr, {661, 175, 180, 69}, "", true, true},
    {"图片框6", "tavimo::PictureBox", nullptr, {660, 262, 180, 55}, "", true, true},
    {"图片框3", "tavimo::PictureBox", nullptr, {857, 7, 115, 129}, "", true, true},
    {"图片框5", "tavimo::PictureBox", nullptr, {858, 173, 116, 139}, "", true, true},
    {"分隔条1", "tavimo::DividerBar", nullptr, {0, 321, 1001, 5}, "", true, true},
    {"超文本浏览框1", "QWebEngineView", nullptr, {7, 328, 970, 339}, "", true, true},
};
// A row added or dropped fails the build here, so the table and the form cannot drift apart
// unnoticed.
static_assert(std::size(kUnitRows) == 36);

TEST_F(MainWindowTest, EveryUnitStartsAsTheFormHasIt) {
    // Only when the variable is set, the window as drawn at start is saved to that path for a
    // person to look at; nothing reads it back.
    if (const QByteArray path = qgetenv("TAVIMO_WINDOW_SCREENSHOT"); !path.isEmpty())
        window->grab().save(QString::fromLocal8Bit(path));
    for (const UnitRow& row : kUnitRows) {
        SCOPED_TRACE(row.name);
        QWidget* w = find(row.name);
        ASSERT_NE(w, nullptr);
        // inherits() matches the class name with its namespace, hence tavimo::PictureBox in the
        // table; a subclass of the named class also passes.
        EXPECT_TRUE(w->inherits(row.kind)) << w->metaObject()->className();
        QWidget* parent = row.parent ? find(row.parent) : window.get();
        EXPECT_EQ(w->parentWidget(), parent);
        EXPECT_EQ(w->geometry(), row.geometry);
        const QString content = row.content ? u8(row.content) : kStatus;
        // Compared as std::string so a mismatch prints as readable text rather than as the raw
        // bytes of a QString object.
        EXPECT_EQ(shownContent(w).toStdString(), content.toStdString());
        EXPECT_EQ(w->isVisible(), row.visible);
        EXPECT_EQ(w->isEnabled(), row.enabled);
    }
    EXPECT_FALSE(find<QCheckBox>("选择框_留言")->isChecked());
    EXPECT_FALSE(find<QListView>("列表框_好友列表")->currentIndex().isValid());
}

// Frame geometry is the outer window including its decorations: 989×700 at (100, 20), not the
// client size.
TEST_F(MainWindowTest, WindowCaptionPlaceAndSizeFollowTheMakerSite) {
    EXPECT_EQ(window->windowTitle(), u8("Tavimo1.292---Brenhold 127.0.0.1:18087/soft  QQ：10000"));
    EXPECT_EQ(window->frameGeometry().topLeft(), QPoint(100, 20));
    EXPECT_EQ(window->frameGeometry().size(), QSize(989, 700));

    // One call moves three things to the new port: the caption, the start status and the donation
    // link the hyperlink box opens.
    window->setMaker({Scheme::Http, "127.0.0.1", 28087});
    EXPECT_EQ(window->windowTitle(), u8("Tavimo1.292---Brenhold 127.0.0.1:28087/soft  QQ：10000"));
    EXPECT_EQ(find<QLabel>("标签_显示状态")->text(),
              QString(14, QLatin1Char(' ')) + u8("Brenholdhttp://127.0.0.1:28087/soft"));
    QTest::mouseClick(find("超级链接框1"), Qt::LeftButton);
    EXPECT_EQ(opened, std::vector<std::string>{"http://127.0.0.1:28087/donate.html"});

    // A status a workflow has set stays when the maker changes.
    window->setStatus("正在登录"_gbk);
    // With a workflow status in place, only the caption and the link follow the new maker, and the
    // link also takes its https scheme.
    window->setMaker({Scheme::Https, "127.0.0.1", 38087});
    EXPECT_EQ(find<QLabel>("标签_显示状态")->text(), u8("正在登录"));
    EXPECT_EQ(window->windowTitle(), u8("Tavimo1.292---Brenhold 127.0.0.1:38087/soft  QQ：10000"));
    QTest::mouseClick(find("超级链接框1"), Qt::LeftButton);
    EXPECT_EQ(opened.back(), "https://127.0.0.1:38087/donate.html");
}

TEST_F(MainWindowTest, UnitsCarryTheirColoursFontsAndPointers) {
    struct Colour {
        const char* name;
        QPalette::ColorRole role;
        QColor colour;
    };
    // Labels are checked through WindowText, edit boxes and the list through Text and Base; 标签1
    // must keep the application's default colour, so a colour set on every label would fail.
    const Colour colours[] = {
        {"标签6", QPalette::WindowText, QColor(128, 0, 128)},
        {"标签5", QPalette::WindowText, QColor(128, 0, 128)},
        {"标签_显示状态", QPalette::WindowText, QColor(255, 80, 128)},
        {"标签8", QPalette::WindowText, QColor(0, 128, 0)},
        {"标签8", QPalette::Window, Qt::white},
        {"标签7", QPalette::WindowText, QColor(255, 0, 0)},
        {"标签1", QPalette::WindowText, QApplication::palette().color(QPalette::WindowText)},
        {"编辑框_留言内容", QPalette::Text, QColor(0, 0, 128)},
        {"编辑框_留言内容", QPalette::Base, Qt::white},
        {"编辑框_帐号", QPalette::Base, Qt::white},
        {"编辑框_密码", QPalette::Base, Qt::white},
        {"编辑框_好友开始数", QPalette::Base, Qt::white},
        {"列表框_好友列表", QPalette::Text, QColor(0, 128, 0)},
        {"列表框_好友列表", QPalette::Base, Qt::white},
        {"分隔条1", QPalette::Window, QColor(236, 236, 236)},
    };
    for (const Colour& c : colours) {
        SCOPED_TRACE(std::string(c.name) + " role " + std::to_string(c.role));
        EXPECT_EQ(find(c.name)->palette().color(c.role), c.colour);
    }

    for (const char* name : {"编辑框_留言内容", "列表框_好友列表"}) {
        SCOPED_TRACE(name);
        const QFont font = find(name)->font();
        EXPECT_EQ(font.family(), u8("宋体"));
        EXPECT_EQ(font.pixelSize(), 14);
        EXPECT_EQ(font.weight(), QFont::Normal);
    }
    auto* message = find<QPlainTextEdit>("编辑框_留言内容");
    EXPECT_EQ(message->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

    // Only picture boxes and 超级链接框1 show the pointing hand; every other unit, buttons included,
    // must show some other shape.
    for (const UnitRow& row : kUnitRows) {
        SCOPED_TRACE(row.name);
        const bool picture = std::string_view(row.kind) == "tavimo::PictureBox";
        EXPECT_EQ(find(row.name)->cursor().shape() == Qt::PointingHandCursor,
                  picture || std::string_view(row.name) == "超级链接框1");
    }
}

TEST_F(MainWindowTest, PicturesAreDrawnAtTheirOwnSizes) {
    const QSize sizes[] = {{200, 101}, {167, 63}, {150, 150}, {273, 169},
                           {130, 130}, {199, 75}, {283, 60},  {265, 90}};
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        const std::string name = "图片框" + std::to_string(n);
        auto* box = find<PictureBox>(name.c_str());
        ASSERT_NE(box, nullptr);
        // sizes is indexed from zero, so 图片框n is checked against sizes[n - 1]; only 图片框2 draws its
        // picture centred.
        EXPECT_EQ(box->picture().size(), sizes[n - 1]);
        EXPECT_EQ(box->centred(), n == 2);
        // A drawn picture, not an empty canvas: its corners and centre differ.
        const QImage& image = box->picture();
        // A corner pixel is compared with one at half the width and a third of the height: an
        // image left blank would have the same colour at both.
        EXPECT_NE(image.pixel(0, 0), image.pixel(image.width() / 2, image.height() / 3));
    }
    // drawPicture knows pictures 1 to 8 only; 0 and 9 give a null image.
    EXPECT_TRUE(drawPicture(0).isNull());
    EXPECT_TRUE(drawPicture(9).isNull());
}

TEST_F(MainWindowTest, FocusGoesThroughTheTakingUnitsInTheFormsOrder) {
    const std::vector<std::string> order = {
        "编辑框_帐号",     "编辑框_密码",       "按钮_登陆",         "按钮_随机漫游",
        "按钮_查看网页",   "按钮_停止好友漫游", "选择框_留言",       "编辑框_好友开始数",
        "按钮_开始留言",   "按钮_停止留言",     "编辑框_留言内容",   "列表框_好友列表",
        "编辑框_软件更新", "编辑框_版本号",     "编辑框_随机访问ID", "分隔条1",
        "超文本浏览框1"};
    // The units in order take focus and every other unit must have Qt::NoFocus; the progress bar,
    // not in the table, is checked apart.
    for (const UnitRow& row : kUnitRows) {
        SCOPED_TRACE(row.name);
        const bool takes = std::find(order.begin(), order.end(), row.name) != order.end();
        EXPECT_EQ(find(row.name)->focusPolicy() != Qt::NoFocus, takes);
    }
    EXPECT_EQ(window->progressBar()->focusPolicy(), Qt::NoFocus);

    std::vector<std::string> seen;
    QWidget* first = find(order.front().c_str());
    QWidget* w = first;
    // Qt's focus chain is a ring, so the walk ends back at the first box. Widgets whose name is
    // not in order, such as a view's inner parts, are passed over, and a unit met twice counts
    // once, so seen lists each unit in the order Tab first reaches it.
    do {
        const std::string name = w->objectName().toStdString();
        const bool unit = std::find(order.begin(), order.end(), name) != order.end();
        if (unit && std::find(seen.begin(), seen.end(), name) == seen.end()) seen.push_back(name);
        w = w->nextInFocusChain();
    } while (w != first && seen.size() < order.size() + 1);
    EXPECT_EQ(seen, order);
}

// Three phases per button: the click as the form starts it, then after setDisabled(unit, false)
// enables it, then after setDisabled(unit, true) silences it again.
TEST_F(MainWindowTest, EnabledButtonsRunTheirHandlerDisabledOnesIgnoreClicks) {
    struct Row {
        const char* name;
        Unit unit;
        bool enabled;
    };
    const Row rows[] = {
        {"按钮_登陆", Unit::按钮_登陆, true},
        {"按钮_随机漫游", Unit::按钮_随机漫游, false},
        {"按钮_查看网页", Unit::按钮_查看网页, true},
        {"按钮_停止好友漫游", Unit::按钮_停止好友漫游, false},
        {"按钮_开始留言", Unit::按钮_开始留言, false},
        {"按钮_停止留言", Unit::按钮_停止留言, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        clicks.clear();
        QTest::mouseClick(find(row.name), Qt::LeftButton);
        EXPECT_EQ(clicks, row.enabled ? std::vector<Unit>{row.unit} : std::vector<Unit>{});

        // Enabling a disabled button lets its clicks through; disabling silences it again.
        window->setDisabled(row.unit, false);
        clicks.clear();
        QTest::mouseClick(find(row.name), Qt::LeftButton);
        EXPECT_EQ(clicks, std::vector<Unit>{row.unit});
        window->setDisabled(row.unit, true);
        clicks.clear();
        QTest::mouseClick(find(row.name), Qt::LeftButton);
        EXPECT_TRUE(clicks.empty());
    }
    // Ticking the check box runs no handler; the window reads the tick.
    EXPECT_FALSE(window->isTicked(Unit::选择框_留言));
    QTest::mouseClick(find("选择框_留言"), Qt::LeftButton);
    EXPECT_TRUE(window->isTicked(Unit::选择框_留言));
    EXPECT_TRUE(clicks.empty());
}

// Picture boxes and the status label report a left-button press through the press handler, once,
// and the release adds nothing; a right-button press and release report nothing. None of them
// opens a URL or counts as a click.
TEST_F(MainWindowTest, LinksOpenWhenTheLeftButtonGoesDown) {
    const std::pair<const char*, Unit> links[] = {
        {"图片框1", Unit::图片框1},
        {"图片框2", Unit::图片框2},
        {"图片框3", Unit::图片框3},
        {"图片框4", Unit::图片框4},
        {"图片框5", Unit::图片框5},
        {"图片框6", Unit::图片框6},
        {"图片框7", Unit::图片框7},
        {"图片框8", Unit::图片框8},
        {"标签_显示状态", Unit::标签_显示状态},
    };
    window->setStatus("正在读取好友列表第3页"_gbk);  // a link whatever it shows
    for (const auto& [name, unit] : links) {
        SCOPED_TRACE(name);
        QWidget* w = find(name);
        presses.clear();
        QTest::mousePress(w, Qt::RightButton);
        QTest::mouseRelease(w, Qt::RightButton);
        EXPECT_TRUE(presses.empty());
        QTest::mousePress(w, Qt::LeftButton);
        EXPECT_EQ(presses, std::vector<Unit>{unit});
        QTest::mouseRelease(w, Qt::LeftButton);
        EXPECT_EQ(presses, std::vector<Unit>{unit});
    }
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(clicks.empty());

    // The slogan sits on 图片框4 but has no handler: a press on it opens nothing.
    presses.clear();
    // 标签8 lies over 图片框4, and a press on it does not reach the picture's handler.
    QTest::mousePress(find("标签8"), Qt::LeftButton);
    EXPECT_TRUE(presses.empty());

    // The hyperlink box opens its own target on a click, through the browser seam only.
    presses.clear();
    QWidget* link = find("超级链接框1");
    // Unlike the pictures, the hyperlink box acts on release: nothing is opened at press, and the
    // URL goes to the open handler rather than the press handler.
    QTest::mousePress(link, Qt::LeftButton);
    EXPECT_TRUE(opened.empty());
    QTest::mouseRelease(link, Qt::LeftButton);
    EXPECT_EQ(opened, std::vector<std::string>{"http://127.0.0.1:18087/donate.html"});
    EXPECT_TRUE(presses.empty());
}

TEST_F(MainWindowTest, PasswordBoxMasksEachCharacterAndGivesBackTheTypedText) {
    auto* password = find<QLineEdit>("编辑框_密码");
    password->setFocus();
    QTest::keyClicks(password, u8("ab1"));
    typeChinese(password, u8("密码"));
    // One mask per character: ab1 plus the two Chinese characters give five asterisks, where the
    // GBK bytes would number seven.
    EXPECT_EQ(password->displayText(), u8("*****"));
    EXPECT_EQ(window->editText(Unit::编辑框_密码), "ab1密码"_gbk);
}

TEST_F(MainWindowTest, EditBoxesGiveBackTheBytesLastSetOrTheTypedText) {
    struct Row {
        Unit box;
        const char* name;
        std::string bytes;
        QString shown;
    };
    // Rows run in order on the same boxes, so the second message row overwrites the first. CR LF
    // shows as one line break and so does a lone LF, yet the bytes come back exactly as set, the
    // lone LF included.
    const Row rows[] = {
        {Unit::编辑框_帐号, "编辑框_帐号", "张三_01"_gbk, u8("张三_01")},
        {Unit::编辑框_好友开始数, "编辑框_好友开始数", "499", u8("499")},
        {Unit::编辑框_留言内容, "编辑框_留言内容", "第一行\r\n第二行"_gbk, u8("第一行\n第二行")},
        {Unit::编辑框_留言内容, "编辑框_留言内容", "a\nb\r\nc"_gbk, u8("a\nb\nc")},
        // A UTF-8 update file is not GBK: the hidden box keeps it byte for byte.
        {Unit::编辑框_软件更新, "编辑框_软件更新",
         "\xEF\xBB\xBF"
         "1.300 \xE6\x96\xB0\r\n\x80\xFF",
         QString()},
        {Unit::编辑框_版本号, "编辑框_版本号", "1.292", u8("1.292")},
        {Unit::编辑框_密码, "编辑框_密码", "", QString()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        window->setEditText(row.box, row.bytes);
        EXPECT_EQ(window->editText(row.box), row.bytes);
        // A null shown skips the display check: the update box is hidden and the password box
        // shows masks.
        if (!row.shown.isNull()) {
            EXPECT_EQ(shownContent(find(row.name)), row.shown);
        }
    }

    // Once the user has typed, the box gives back what it shows, lines joined with CR LF.
    auto* message = find<QPlainTextEdit>("编辑框_留言内容");
    // Once typed into, the box's text is what editText reads back, with each line break turned
    // into CR LF and the whole encoded to GBK.
    message->clear();
    message->setFocus();
    typeChinese(message, u8("你好"));
    QTest::keyClick(message, Qt::Key_Return);
    typeChinese(message, u8("再见"));
    EXPECT_EQ(window->editText(Unit::编辑框_留言内容), "你好\r\n再见"_gbk);

    auto* account = find<QLineEdit>("编辑框_帐号");
    account->setFocus();
    // End moves the cursor past the text set from bytes, so the typed character is appended: 张三_01
    // becomes 张三_01李.
    QTest::keyClick(account, Qt::Key_End);
    typeChinese(account, u8("李"));
    EXPECT_EQ(window->editText(Unit::编辑框_帐号), "张三_01李"_gbk);
}

TEST_F(MainWindowTest, CaptionsAndStatusCrossTheGbkEdge) {
    // Captions go in and come out as GBK bytes while the button shows the decoded text; a caption
    // never set reads back as the form's own.
    window->setCaption(Unit::按钮_登陆, "注销"_gbk);
    EXPECT_EQ(find<QPushButton>("按钮_登陆")->text(), u8("注销"));
    EXPECT_EQ(window->caption(Unit::按钮_登陆), "注销"_gbk);
    EXPECT_EQ(window->caption(Unit::按钮_查看网页), "隐藏网页"_gbk);

    window->setStatus("好友读取完毕，共12位好友"_gbk);
    window->repaintStatus();
    EXPECT_EQ(find<QLabel>("标签_显示状态")->text(), u8("好友读取完毕，共12位好友"));
    // A status is plain text, never markup.
    window->setStatus("<b>x</b>");
    // PlainText, not Qt::AutoText: a status with tags shows the tags as characters instead of bold
    // text.
    EXPECT_EQ(find<QLabel>("标签_显示状态")->textFormat(), Qt::PlainText);
}

TEST_F(MainWindowTest, ListBoxKeepsBytesAndValuesAndShowsTheSelection) {
    auto* list = find<QListView>("列表框_好友列表");
    const auto row = [&](int i) { return list->model()->index(i, 0); };
    // Each item keeps its raw bytes under kItemBytesRole and an int under kItemValueRole besides
    // the decoded display text; listCount counts an item as soon as it is added.
    window->listAdd("王五"_gbk);
    window->setListValue(0, 123456);
    window->listAdd("\xB0\xA1\x80");  // not all of it shows; all of it is kept
    window->setListValue(1, -7);
    ASSERT_EQ(window->listCount(), 2);
    // Rows reach the view's model only once the event loop runs, hence processEvents before
    // reading the model.
    QApplication::processEvents();
    ASSERT_EQ(list->model()->rowCount(), 2);
    EXPECT_EQ(row(0).data().toString(), u8("王五"));
    EXPECT_EQ(row(0).data(MainWindow::kItemValueRole).toInt(), 123456);
    EXPECT_EQ(row(1).data(MainWindow::kItemBytesRole).toByteArray(), QByteArray("\xB0\xA1\x80"));
    EXPECT_EQ(window->listValue(0), 123456);
    EXPECT_EQ(window->listValue(1), -7);
    // Indices outside 0..listCount()-1 read as 0, and writing to one creates nothing.
    for (const int outside : {-1, 2, 100}) EXPECT_EQ(window->listValue(outside), 0);
    window->setListValue(5, 9);  // out of range: no item appears
    EXPECT_EQ(window->listCount(), 2);

    for (int i = 2; i < 60; ++i) {
        window->listAdd("好友"_gbk + std::to_string(i));
        window->setListValue(i, 1000 + i);
    }
    // Values come from the window's own store, not from the model, so they are right before the
    // rows are delivered.
    EXPECT_EQ(window->listValue(59), 1059);  // read back before the view has them
    window->listSelect(55);
    QApplication::processEvents();
    EXPECT_EQ(list->currentIndex().row(), 55);
    ASSERT_EQ(list->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(list->selectionModel()->selectedRows().front().data().toString(), u8("好友55"));
    // The selected row is scrolled into view: its rectangle lies inside the viewport, though 60
    // rows are far more than fit in 131 pixels.
    EXPECT_TRUE(list->viewport()->rect().contains(list->visualRect(row(55))));

    window->listClear();
    EXPECT_EQ(window->listCount(), 0);
    // After a clear, index 0 lies outside the list and reads 0 like any other.
    EXPECT_EQ(window->listValue(0), 0);
    QApplication::processEvents();
    EXPECT_EQ(list->model()->rowCount(), 0);
}

// Adding entries one by one must not cost the view one insertion, layout and scroll each:
// the entries of a handler's step reach it in one insertion, and only the last selection.
TEST_F(MainWindowTest, ListEntriesReachTheViewInOneBatchPerTurnOfTheEventLoop) {
    auto* list = find<QListView>("列表框_好友列表");
    QSignalSpy inserted(list->model(), &QAbstractItemModel::rowsInserted);
    QSignalSpy current(list->selectionModel(), &QItemSelectionModel::currentChanged);
    // 500 adds, values and selections in one step of the loop become one rowsInserted and one
    // currentChanged, to row 499, once processEvents runs; until then the model has no rows.
    for (int i = 0; i < 500; ++i) {
        window->listAdd("好友"_gbk + std::to_string(i));
        window->setListValue(i, i);
        window->listSelect(i);
    }
    EXPECT_EQ(list->model()->rowCount(), 0);  // nothing yet: the handler still runs
    QApplication::processEvents();
    EXPECT_EQ(inserted.size(), 1);
    EXPECT_EQ(current.size(), 1);
    ASSERT_EQ(list->model()->rowCount(), 500);
    EXPECT_EQ(list->currentIndex().row(), 499);
    for (int i : {0, 250, 499}) {
        EXPECT_EQ(list->model()->index(i, 0).data().toString().toStdString(),
                  "好友" + std::to_string(i));
        EXPECT_EQ(list->model()->index(i, 0).data(MainWindow::kItemValueRole).toInt(), i);
    }
    EXPECT_TRUE(list->uniformItemSizes());  // one measurement for every row

    // A clear drops what the view has not been given yet, and the selection asked for it.
    window->listAdd("x");
    window->listSelect(500);
    window->listClear();
    QApplication::processEvents();
    EXPECT_EQ(list->model()->rowCount(), 0);
    EXPECT_FALSE(list->currentIndex().isValid());
}

TEST_F(MainWindowTest, AHugeNameShowsABoundedPrefixAndKeepsEveryByte) {
    auto* list = find<QListView>("列表框_好友列表");
    // The leading x puts each two-byte character at an odd offset, so a prefix cut at an even byte
    // count would split a character; no U+FFFD in the shown text means the cut falls between
    // characters.
    std::string huge = "x";
    while (huge.size() < (4u << 20)) huge += "\xB0\xA1";  // "啊": odd bytes before each
    window->listAdd(huge);
    window->setListValue(0, 5);
    QApplication::processEvents();
    const QModelIndex item = list->model()->index(0, 0);
    const QString shown = item.data().toString();
    // At most 200 characters show, the last being an ellipsis, while the stored bytes keep all of
    // the more than 4 MiB.
    EXPECT_LE(shown.size(), 200);
    EXPECT_TRUE(shown.startsWith(u8("x啊啊")));
    EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
    EXPECT_FALSE(shown.contains(QChar(0xFFFD)));  // never cut inside a character
    EXPECT_EQ(item.data(MainWindow::kItemBytesRole).toByteArray().size(),
              static_cast<qsizetype>(huge.size()));
    EXPECT_EQ(window->listValue(0), 5);
}

TEST_F(MainWindowTest, WindowSizeIsTheOuterSizeAndHidesThePageViewWhenSmall) {
    // The sizes set are outer sizes and take effect asynchronously, hence the wait on
    // frameGeometry.
    window->setWindowWidth(666);
    window->setWindowHeight(353);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->frameGeometry().size() == QSize(666, 353); }));
    const QRect client = window->rect();
    for (const char* inside : {"图片框4", "图片框2", "超级链接框1", "分隔条1"}) {
        SCOPED_TRACE(inside);
        // The divider, 1001 pixels wide, is wider than any client area here, so it can only
        // intersect.
        if (std::string_view(inside) == "分隔条1") {
            EXPECT_TRUE(client.intersects(inClient(inside)));
        } else {
            EXPECT_TRUE(client.contains(inClient(inside)));
        }
    }
    for (const char* outside :
         {"超文本浏览框1", "图片框7", "图片框8", "图片框1", "图片框6", "图片框3", "图片框5"}) {
        SCOPED_TRACE(outside);
        EXPECT_FALSE(client.contains(inClient(outside)));
    }
    // 图片框3 and 图片框5 start at x 857 or 858, beyond a 666-wide window's client area, so they do not
    // even touch it.
    EXPECT_FALSE(client.intersects(inClient("图片框3")));
    EXPECT_FALSE(client.intersects(inClient("图片框5")));

    window->setWindowWidth(989);
    window->setWindowHeight(700);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->frameGeometry().size() == QSize(989, 700); }));
    for (const UnitRow& row : kUnitRows) {
        if (!row.visible || row.parent) continue;
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(window->rect().intersects(inClient(row.name)));
        const std::string_view name = row.name;
        // Back at 989×700 every visible top-level unit fits wholly, except the divider and the
        // group box, whose y of -1 puts its top row above the client area.
        if (name != "分隔条1" && name != "分组框1") {
            EXPECT_TRUE(window->rect().contains(inClient(row.name)));
        }
    }
}

TEST_F(MainWindowTest, NavigateSendsThePageViewToTheAddress) {
    window->navigate("http://127.0.0.1:1/123456");
    EXPECT_EQ(window->pageView()->url(), QUrl(u8("http://127.0.0.1:1/123456")));
    // The query holds raw bytes that are not UTF-8: the page view's URL keeps them byte for byte,
    // percent-encoded.
    window->navigate("http://127.0.0.1:1/s?q=\xD5\xC5");
    EXPECT_EQ(window->pageView()->url().toEncoded(), QByteArray("http://127.0.0.1:1/s?q=%D5%C5"));
}

TEST_F(MainWindowTest, MessageBoxSeamGetsTheTextsAndGivesTheAnswer) {
    struct Row {
        std::string text;
        int buttons;
        std::string title;
        int answer;
        std::string shownTitle;
    };
    // Texts and titles go in as GBK and reach the seam as UTF-8, an empty title reaches it as
    // Tavimo, and whatever number the seam answers is what messageBox returns.
    const Row rows[] = {
        {"正在停止漫游，请稍后..........."_gbk, kOkOnly, "", 1, "Tavimo"},
        {"发现新版本，是否下载？"_gbk, kYesNo, "软件更新"_gbk, kAnswerYes, "软件更新"},
        {"发现新版本，是否下载？"_gbk, kYesNo, "软件更新"_gbk, 7, "软件更新"},
    };
    for (const Row& row : rows) {
        boxes.clear();
        boxAnswer = row.answer;
        EXPECT_EQ(window->messageBox(row.text, row.buttons, row.title), row.answer);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, gbkToUtf8(row.text));
        EXPECT_EQ(boxes[0].buttons, row.buttons);
        EXPECT_EQ(boxes[0].title, row.shownTitle);
    }
}

TEST_F(MainWindowTest, RealMessageBoxReturnsThePressedButtonsCode) {
    window->setMessageBoxAnswerer(nullptr);
    struct Row {
        int buttons;
        QMessageBox::StandardButton press;
        int code;
    };
    const Row rows[] = {{kOkOnly, QMessageBox::Ok, 1},
                        {kYesNo, QMessageBox::Yes, kAnswerYes},
                        {kYesNo, QMessageBox::No, 7}};
    for (const Row& row : rows) {
        QString title;
        bool hadNo = false;
        // Presses the button once the modal box is up, from inside its own event loop.
        QTimer presser;
        // The timer polls every 10 ms from inside the box's own modal loop and stops before
        // clicking, so it presses once; window.get() as context drops the connection if the window
        // goes.
        QObject::connect(&presser, &QTimer::timeout, window.get(), [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            presser.stop();
            title = box->windowTitle();
            hadNo = box->button(QMessageBox::No) != nullptr;
            box->button(row.press)->click();
        });
        presser.start(10);
        // Codes are 1 for OK, kAnswerYes for Yes and 7 for No; with no title given the box is
        // titled Tavimo, and a No button exists only with kYesNo.
        EXPECT_EQ(window->messageBox("确定？"_gbk, row.buttons), row.code);
        EXPECT_EQ(title, u8("Tavimo"));
        EXPECT_EQ(hadNo, row.buttons == kYesNo);
    }
}

TEST_F(MainWindowTest, ClicksDuringADelayRunNestedBeforeItReturns) {
    window->setTimeScale(0.001);  // 40 000 ms become 40 ms
    std::vector<std::string> events;
    MainWindow::Handlers handlers;
    handlers.clicked = [&](Unit u) {
        events.push_back(std::string(unitName(u)));
        window->delay(3000);  // a nested wait inside the outer one
        events.push_back("nested wait over");
    };
    window->setHandlers(handlers);
    QTimer::singleShot(0, window.get(),
                       [&] { QTest::mouseClick(find("按钮_查看网页"), Qt::LeftButton); });
    // delay runs the event loop while it waits, so the queued click is handled inside it; the
    // handler's own delay nests and finishes before the outer delay returns, which the order of
    // events records.
    window->delay(40000);
    events.push_back("delay returned");
    EXPECT_EQ(events,
              (std::vector<std::string>{"按钮_查看网页", "nested wait over", "delay returned"}));
}

TEST_F(MainWindowTest, ClosingWakesEveryDelayAndEveryOperationThrowsAfterwards) {
    bool nestedResumed = false;
    bool guardFired = false;
    MainWindow::Handlers handlers;
    handlers.clicked = [&](Unit) {
        window->delay(40000);
        nestedResumed = true;  // must never run: the window closed
    };
    window->setHandlers(handlers);
    QTimer::singleShot(0, window.get(),
                       [&] { QTest::mouseClick(find("按钮_登陆"), Qt::LeftButton); });
    // No time scale here: both delays would take the full 40 s. Closing at 50 ms must wake both,
    // the outer delay throwing WindowClosed and the nested one never returning to its handler; the
    // 10 s guard shows neither waited out its time.
    QTimer::singleShot(50, window.get(), [&] { window->close(); });
    QTimer guard;  // fires only if the delays sat out their 40 s
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, window.get(), [&] { guardFired = true; });
    guard.start(10000);
    EXPECT_THROW(window->delay(40000), WindowClosed);
    EXPECT_FALSE(guardFired);
    EXPECT_FALSE(nestedResumed);
    EXPECT_TRUE(window->isClosed());
    EXPECT_FALSE(window->isVisible());

    // After the close, every operation of the window throws WindowClosed, messageBox included, and
    // none reaches the answerer.
    const std::function<void()> operations[] = {
        [&] { window->setStatus("x"); },
        [&] { window->repaintStatus(); },
        [&] { window->editText(Unit::编辑框_帐号); },
        [&] { window->setEditText(Unit::编辑框_帐号, "x"); },
        [&] { window->caption(Unit::按钮_登陆); },
        [&] { window->setCaption(Unit::按钮_登陆, "x"); },
        [&] { window->setDisabled(Unit::按钮_开始留言, false); },
        [&] { window->isTicked(Unit::选择框_留言); },
        [&] { window->listClear(); },
        [&] { window->listAdd("x"); },
        [&] { window->listCount(); },
        [&] { window->listValue(0); },
        [&] { window->setListValue(0, 1); },
        [&] { window->listSelect(0); },
        [&] { window->setWindowWidth(666); },
        [&] { window->setWindowHeight(353); },
        [&] { window->navigate("http://127.0.0.1:1/"); },
        [&] { window->messageBox("x"); },
        [&] { window->delay(0); },
        [&] { window->showProgress(Phase::Roaming, 1, 2, 3); },
        [&] { window->hideProgress(); },
        [&] { window->closeWindow(); },
    };
    for (std::size_t i = 0; i < std::size(operations); ++i) {
        SCOPED_TRACE(i);
        EXPECT_THROW(operations[i](), WindowClosed);
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(MainWindowTest, CreatedRunsOnceFromTheEventLoopAfterTheFirstShow) {
    // Hiding and showing again does not run created a second time.
    window->hide();
    window->show();
    QApplication::processEvents();
    EXPECT_EQ(created, 1);

    // Declared before the second window, so it is destroyed after it at the end of the scope.
    QWebEngineProfile profile;
    int secondCreated = 0;
    {
        MainWindow second(&profile);
        MainWindow::Handlers handlers;
        handlers.created = [&] { ++secondCreated; };
        second.setHandlers(handlers);
        // Without delete-on-close, closeWindow leaves the stack object alive for the checks after
        // it and for its own destructor.
        EXPECT_FALSE(second.testAttribute(Qt::WA_DeleteOnClose));
        second.show();
        EXPECT_EQ(secondCreated, 0);  // not inside show(): queued to the event loop
        EXPECT_TRUE(QTest::qWaitFor([&] { return secondCreated == 1; }));
        second.closeWindow();
        EXPECT_TRUE(second.isClosed());
        EXPECT_FALSE(second.isVisible());
    }
}

TEST_F(MainWindowTest, ABoxOpenWhenTheWindowClosesGoesAwayAndTheWorkflowUnwinds) {
    window->setMessageBoxAnswerer(nullptr);
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, window.get(), [&] {
        // Waits until the real box is the active modal widget, then closes the window under it;
        // messageBox must throw WindowClosed and leave no modal widget behind.
        if (!qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) return;
        closer.stop();
        window->closeWindow();
    });
    closer.start(10);
    EXPECT_THROW(window->messageBox("正在停止留言，请稍后..........."_gbk), WindowClosed);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(MainWindowTest, ProgressBarShowsTheRunningWorkflowBetweenListsAndStatus) {
    QProgressBar* bar = window->progressBar();
    EXPECT_FALSE(bar->isVisible());
    // 17 * 60 + 20 = 1040 seconds shows as 17分20秒, and the bar's value is the done count, 3.
    window->showProgress(Phase::Messaging, 3, 25, 17 * 60 + 20);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->text(), u8("留言 3/25 · 剩余 17分20秒"));
    EXPECT_EQ(bar->value(), 3);
    // It sits in the free band of the left panel and covers no unit.
    EXPECT_EQ(bar->parentWidget(), find("分组框1"));
    // Direct children only: the bar must overlap no visible unit of the group box.
    for (QWidget* sibling : find("分组框1")->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (sibling == bar || !sibling->isVisible()) continue;
        SCOPED_TRACE(sibling->objectName().toStdString());
        EXPECT_FALSE(sibling->geometry().intersects(bar->geometry()));
    }
    window->hideProgress();
    EXPECT_FALSE(bar->isVisible());
    // No unit changed on the way.
    EXPECT_EQ(find<QLabel>("标签_显示状态")->text(), kStatus);
}

TEST(ProgressText, NamesThePhaseTheCountAndTheTimeLeft) {
    struct Row {
        Phase phase;
        int done, total, seconds;
        const char* text;
    };
    // Negative seconds drop the time part and 0 shows as 0秒; 3725 = 3600 + 120 + 5 gives 1小时2分5秒,
    // and 3600 shows zero minutes and seconds once there are hours. The harvest row, total 0 and
    // seconds -1, shows only the page count.
    const Row rows[] = {
        {Phase::Harvest, 2, 0, -1, "好友页 2"},
        {Phase::Messaging, 3, 25, 1040, "留言 3/25 · 剩余 17分20秒"},
        {Phase::Roaming, 10, 10, 0, "漫游 10/10 · 剩余 0秒"},
        {Phase::CheckinRoaming, 1, 90, 3725, "打卡漫游 1/90 · 剩余 1小时2分5秒"},
        {Phase::Roaming, 0, 3, 3600, "漫游 0/3 · 剩余 1小时0分0秒"},
        {Phase::Roaming, 0, 3, -4, "漫游 0/3"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(progressText(row.phase, row.done, row.total, row.seconds).toStdString(),
                  row.text);
}

}  // namespace
