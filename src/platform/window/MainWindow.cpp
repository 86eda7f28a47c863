#include "platform/window/MainWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QProgressBar>
#include <QTimer>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/window/AccessibleNames.h"
#include "platform/window/FriendListModel.h"
#include "platform/window/PageLoadOutcome.h"
#include "platform/window/QtText.h"
#include "platform/window/UnitBuilder.h"
#include "platform/window/UnitTable.h"
#include "platform/window/widgets/ClickLabel.h"
#include "platform/window/widgets/HyperlinkBox.h"
#include "platform/window/widgets/PictureBox.h"

namespace tavimo {

namespace {
constexpr int kLastUnit = static_cast<int>(Unit::图片框8);
}

static_assert(MainWindow::kItemBytesRole == FriendListModel::kBytesRole);
static_assert(MainWindow::kItemValueRole == FriendListModel::kValueRole);

MainWindow::MainWindow(QWebEngineProfile* profile, QWidget* parent) : QWidget(parent) {
    // main owns the window and reads nothing from it after the close, but it must outlive
    // the workflows that unwind from a delay.
    setAttribute(Qt::WA_DeleteOnClose, false);
    buildUnits(profile);
    connectEvents();
    applyMaker();
    m_status->setText(initialStatus());
    move(100, 20);
    applyOuterSize();
}

MainWindow::~MainWindow() = default;

void MainWindow::buildUnits(QWebEngineProfile* profile) {
    std::map<std::string, QWidget*> byName;
    QWidget* previousInFocus = nullptr;
    for (const UnitRow& row : unitTable()) {
        QWidget* parent = row.parent ? byName.at(row.parent) : this;
        QWidget* widget = buildUnit(row, parent, profile);
        byName[row.name] = widget;
        if (widget->focusPolicy() != Qt::NoFocus) {
            if (previousInFocus) setTabOrder(previousInFocus, widget);
            previousInFocus = widget;
        }
    }
    nameForScreenReaders(byName);
    for (int i = 0; i <= kLastUnit; ++i) {
        const auto u = static_cast<Unit>(i);
        m_units[u] = byName.at(std::string(unitName(u)));
    }
    m_pageView = qobject_cast<QWebEngineView*>(byName.at("超文本浏览框1"));
    m_status = qobject_cast<QLabel*>(unit(Unit::标签_显示状态));
    m_donate = qobject_cast<HyperlinkBox*>(byName.at("超级链接框1"));

    m_list = qobject_cast<QListView*>(unit(Unit::列表框_好友列表));
    m_listModel = new FriendListModel(m_list);
    m_list->setModel(m_listModel);
    m_listPublish = new QTimer(this);
    m_listPublish->setSingleShot(true);
    m_listPublish->setInterval(0);
    connect(m_listPublish, &QTimer::timeout, this, &MainWindow::publishList);

    // Not one of the form's units: a slim bar in the free band between the lists and the
    // status line, shown only while a workflow runs.
    m_progress = new QProgressBar(byName.at("分组框1"));
    m_progress->setObjectName(QStringLiteral("progressBar"));
    m_progress->setGeometry(kProgressX, kProgressY, kProgressWidth, kProgressHeight);
    m_progress->setFocusPolicy(Qt::NoFocus);
    m_progress->setTextVisible(true);
    m_progress->setAlignment(Qt::AlignCenter);
    QFont small = m_progress->font();
    small.setPixelSize(11);
    m_progress->setFont(small);
    m_progress->setHidden(true);
    connectPreferences();
}

// Not a unit of the form either: the window's context menu (a right click on the panel's
// background) and Ctrl+, open the preferences.
void MainWindow::connectPreferences() {
    auto* action = new QAction(QStringLiteral("设置…"), this);
    action->setObjectName(QStringLiteral("openPreferences"));
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    action->setShortcutVisibleInContextMenu(true);
    connect(action, &QAction::triggered, this, [this] {
        if (m_preferences && !m_closed) m_preferences();
    });
    addAction(action);
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

void MainWindow::connectEvents() {
    for (const auto& [u, widget] : m_units) {
        const Unit which = u;
        if (auto* button = qobject_cast<QAbstractButton*>(widget);
            button && widget->inherits("QPushButton")) {
            connect(button, &QAbstractButton::clicked, this, [this, which] {
                if (m_handlers.clicked) run([&] { m_handlers.clicked(which); });
            });
        }
        const auto pressed = [this, which] {
            if (m_handlers.leftButtonDown) run([&] { m_handlers.leftButtonDown(which); });
        };
        if (auto* picture = qobject_cast<PictureBox*>(widget)) {
            connect(picture, &PictureBox::leftPressed, this, pressed);
        } else if (auto* label = qobject_cast<ClickLabel*>(widget)) {
            connect(label, &ClickLabel::leftPressed, this, pressed);
        }
    }
    // Enter in the account or the password box logs in as 登陆 does; it never logs out.
    auto* login = qobject_cast<QAbstractButton*>(unit(Unit::按钮_登陆));
    for (const Unit box : {Unit::编辑框_帐号, Unit::编辑框_密码}) {
        connect(qobject_cast<QLineEdit*>(unit(box)), &QLineEdit::returnPressed, this, [login] {
            if (login->isEnabled() && login->text() == QStringLiteral("登陆")) login->click();
        });
    }
    connect(m_pageView->page(), &QWebEnginePage::loadingChanged, this, &MainWindow::followLoading);
    // The engine does not always report a load that replaced one still running: its end, with
    // the page at the address sent for, is the outcome then.
    connect(m_pageView->page(), &QWebEnginePage::loadFinished, this, [this](bool ok) {
        if (m_pageOutcome.state != PageOutcome::State::Loading || m_pageLoad == PageLoad::None)
            return;
        if (!m_pageView->page()->url().matches(m_awaitedPage, QUrl::StripTrailingSlash)) return;
        if (ok) {
            m_pageLoad = PageLoad::Ended;
            m_pageOutcome = {PageOutcome::State::Loaded, {}};
            return;
        }
        // The end of the load this one replaced (stopped) comes after the new address is set:
        // only a failure of a load seen starting is this page's. Its reason comes with the
        // load's own report, just after: only without one does the failure stand bare.
        if (m_pageLoad != PageLoad::Started) return;
        QTimer::singleShot(kReasonPatienceMs, this, [this, navigation = m_navigations] {
            if (navigation != m_navigations || m_pageOutcome.state != PageOutcome::State::Loading)
                return;
            m_pageLoad = PageLoad::Ended;
            m_pageOutcome = {PageOutcome::State::Failed, "未能打开"};
            emit pageOutcomeKnown();
        });
    });
    connect(m_donate, &HyperlinkBox::activated, this, [this](const QString& target) {
        if (m_handlers.openUrl) run([&] { m_handlers.openUrl(target.toStdString()); });
    });
}

void MainWindow::bringToFront() {
    showNormal();
    raise();
    activateWindow();
}

void MainWindow::setHandlers(Handlers handlers) { m_handlers = std::move(handlers); }

void MainWindow::run(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const WindowClosed&) {
    }
}

QString MainWindow::initialStatus() const {
    return QString(14, QLatin1Char(' ')) + QStringLiteral("Brenhold") +
           QString::fromStdString(m_maker.origin() + "/soft");
}

void MainWindow::setMaker(const SiteAddress& maker) {
    const bool statusUntouched = m_status->text() == initialStatus();
    m_maker = maker;
    applyMaker();
    if (statusUntouched) m_status->setText(initialStatus());
}

void MainWindow::setTitleNote(const QString& note) {
    m_titleNote = note;
    applyMaker();
}

void MainWindow::applyMaker() {
    setWindowTitle(QStringLiteral("Tavimo1.292---Brenhold ") +
                   QString::fromStdString(m_maker.authority()) + QStringLiteral("/soft") +
                   QString::fromUtf8("  QQ：10000") +
                   (m_titleNote.isEmpty() ? QString() : QStringLiteral("  ") + m_titleNote));
    m_donate->setTarget(QString::fromStdString(m_maker.origin() + "/donate.html"));
}

QWidget* MainWindow::unit(Unit u) const { return m_units.at(u); }

void MainWindow::throwIfClosed() const {
    if (m_closed) throw WindowClosed{};
}

// The form's sizes are outer sizes; the frame is known only once the window is shown (no
// window manager: no frame).
void MainWindow::applyOuterSize() {
    const QSize frame = isVisible() ? frameGeometry().size() - geometry().size() : QSize(0, 0);
    resize((m_outerSize - frame).expandedTo(QSize(1, 1)));
}

// The other side keeps the size the window has now, also when the user dragged it.
void MainWindow::setWindowWidth(int width) {
    throwIfClosed();
    m_outerSize = QSize(width, currentOuterSize().height());
    applyOuterSize();
}

void MainWindow::setWindowHeight(int height) {
    throwIfClosed();
    m_outerSize = QSize(currentOuterSize().width(), height);
    applyOuterSize();
}

QSize MainWindow::currentOuterSize() const {
    return isVisible() ? frameGeometry().size() : m_outerSize;
}

// A window manager frames the window only after it is shown, and moves it to make room;
// once the frame is known, the form's outer size is applied again, once.
void MainWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (m_frameApplied || !isVisible() || frameGeometry().size() == geometry().size()) return;
    m_frameApplied = true;
    applyOuterSize();
}

void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_createdQueued) return;
    m_createdQueued = true;
    // The created event runs once the window is on screen, from the event loop.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_closed) return;
            applyOuterSize();
            if (m_handlers.created) run(m_handlers.created);
        },
        Qt::QueuedConnection);
}

void MainWindow::delay(int ms) {
    throwIfClosed();
    const double scaled = std::round(std::max(ms, 0) * m_timeScale);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(static_cast<int>(std::clamp(scaled, 0.0, static_cast<double>(INT_MAX))));
    m_delayLoops.push_back(&loop);
    loop.exec();
    std::erase(m_delayLoops, &loop);
    throwIfClosed();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    m_closed = true;
    // Every waiting workflow wakes at once and unwinds with WindowClosed.
    for (QEventLoop* loop : m_delayLoops) loop->quit();
    for (const QPointer<QMessageBox>& box : m_openBoxes)
        if (box) box->reject();
    // The preferences and any other dialog of the window go with it.
    for (QDialog* dialog : findChildren<QDialog*>(Qt::FindDirectChildrenOnly)) dialog->close();
    event->accept();
}

void MainWindow::followLoading(const QWebEngineLoadingInfo& info) {
    const bool awaited = info.url().matches(m_awaitedPage, QUrl::StripTrailingSlash);
    if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
        if (awaited && m_pageLoad == PageLoad::Requested) m_pageLoad = PageLoad::Started;
    } else if (m_pageLoad == PageLoad::Started || (awaited && m_pageLoad == PageLoad::Requested)) {
        // A page sent for while another was still loading may end without a start of its own.
        m_pageLoad = PageLoad::Ended;
        m_pageOutcome = pageLoadOutcome(info);
    }
}

// The sign-out is a page the view loads just before the window closes: closing at once (a box
// answered quickly, an unattended run) would cut that load and leave the session signed in.
// Bounded, so a silent sign-out host cannot hold the window.
void MainWindow::letTheLastPageLoad() {
    constexpr int kPatienceMs = 10000;
    if (m_pageLoad != PageLoad::Requested && m_pageLoad != PageLoad::Started) return;
    QEventLoop loop;
    QTimer patience;
    patience.setSingleShot(true);
    connect(&patience, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(m_pageView->page(), &QWebEnginePage::loadingChanged, &loop, [this, &loop] {
        if (m_pageLoad == PageLoad::Ended) loop.quit();
    });
    patience.start(kPatienceMs);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void MainWindow::closeWindow() {
    throwIfClosed();
    letTheLastPageLoad();
    close();
}

}  // namespace tavimo
