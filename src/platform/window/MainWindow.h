#pragma once
// The main window: the 36 units of the form, the events that run the program's handlers, and
// the operations the workflows perform on the window (tavimo::Window). Texts cross the GBK
// edge here only.
#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <map>
#include <string>
#include <vector>

// moc cannot read the units' Chinese names; it needs nothing from this header.
#ifndef Q_MOC_RUN
#include "core/SiteProfile.h"
#include "core/Window.h"
#endif

class QEventLoop;
class QLabel;
class QListView;
class QMessageBox;
class QProgressBar;
class QTimer;
class QWebEngineLoadingInfo;
class QWebEngineProfile;
class QWebEngineView;

namespace tavimo {

class FriendListModel;
class HyperlinkBox;

class MainWindow : public QWidget, public Window {
    Q_OBJECT
public:
    struct Handlers {
        std::function<void()> created;
        std::function<void(Unit)> clicked;
        std::function<void(Unit)> leftButtonDown;
        std::function<void(const std::string&)> openUrl;
    };
    // Answers a message box instead of showing it (texts in UTF-8; the title as shown, so the
    // default one when none was given). GUI tests must never block on a real box.
    using MessageBoxAnswerer =
        std::function<int(const std::string& textUtf8, int buttons, const std::string& titleUtf8)>;

    // List items keep their exact GBK bytes and their value in these roles of the list's model.
    static constexpr int kItemBytesRole = Qt::UserRole;
    static constexpr int kItemValueRole = Qt::UserRole + 1;

    // `profile` holds the page view's page and must outlive the window.
    explicit MainWindow(QWebEngineProfile* profile, QWidget* parent = nullptr);
    ~MainWindow() override;

    void setHandlers(Handlers handlers);
    // Opens the preferences: "设置…" in the window's context menu, and Ctrl+,.
    void setPreferencesHandler(std::function<void()> handler) {
        m_preferences = std::move(handler);
    }
    // A few words after the title (this run's demo account).
    void setTitleNote(const QString& note);
    // The maker's site: caption, status line and donation link point there.
    void setMaker(const SiteAddress& maker);
    // Delays wait ms * scale; tests shrink 40 000 ms to a few.
    void setTimeScale(double scale) { m_timeScale = scale; }
    double timeScale() const { return m_timeScale; }
    void setMessageBoxAnswerer(MessageBoxAnswerer answerer) { m_answerer = std::move(answerer); }
    // Up on the screen, in front of the other windows (from the tray, for a second start).
    void bringToFront();

    QWebEngineView* pageView() const { return m_pageView; }
    QProgressBar* progressBar() const { return m_progress; }
    bool isClosed() const { return m_closed; }

    // tavimo::Window
    void setStatus(const Text& text) override;
    void repaintStatus() override;
    Text editText(Unit box) override;
    void setEditText(Unit box, const Text& text) override;
    Text caption(Unit button) override;
    void setCaption(Unit button, const Text& text) override;
    void setDisabled(Unit button, bool disabled) override;
    bool isTicked(Unit checkBox) override;
    void setTicked(Unit checkBox, bool ticked) override;
    void listClear() override;
    void listAdd(const Text& text) override;
    int listCount() override;
    std::int32_t listValue(int index) override;
    void setListValue(int index, std::int32_t value) override;
    void listSelect(int index) override;
    void setWindowWidth(int width) override;
    void setWindowHeight(int height) override;
    void navigate(const Text& url) override;
    PageOutcome pageOutcome() override;
    int messageBox(const Text& text, int buttons = kOkOnly, const Text& title = {}) override;
    void delay(int ms) override;
    void showProgress(Phase phase, int done, int total, int secondsLeft) override;
    void hideProgress() override;
    void closeWindow() override;

signals:
    // The page last sent for has ended loading, found out late (see pageOutcome).
    void pageOutcomeKnown();

protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildUnits(QWebEngineProfile* profile);
    void connectEvents();
    void connectPreferences();
    void applyMaker();
    QString initialStatus() const;
    void applyOuterSize();
    QSize currentOuterSize() const;
    void throwIfClosed() const;
    // The list's additions and selection reach the view once per turn of the event loop.
    void publishListSoon();
    void publishList();
    QWidget* unit(Unit unit) const;
    void followLoading(const QWebEngineLoadingInfo& info);
    void letTheLastPageLoad();
    // Runs a handler; a workflow that unwinds because the window closed ends quietly here.
    void run(const std::function<void()>& handler);

    std::map<Unit, QWidget*> m_units;
    QWebEngineView* m_pageView = nullptr;
    QLabel* m_status = nullptr;
    QListView* m_list = nullptr;
    FriendListModel* m_listModel = nullptr;
    QTimer* m_listPublish = nullptr;
    int m_listSelection = -1;  // the item to select at the next publish; -1: none asked
    HyperlinkBox* m_donate = nullptr;
    QProgressBar* m_progress = nullptr;
    Handlers m_handlers;
    std::function<void()> m_preferences;
    QString m_titleNote;
    MessageBoxAnswerer m_answerer;
    SiteAddress m_maker = SiteProfile{}.maker;
    double m_timeScale = 1.0;
    QSize m_outerSize{989, 700};
    bool m_createdQueued = false;
    bool m_frameApplied = false;
    bool m_closed = false;
    // The page last sent to the page view, and how far its load has come.
    enum class PageLoad { None, Requested, Started, Ended };
    QUrl m_awaitedPage;
    PageLoad m_pageLoad = PageLoad::None;
    PageOutcome m_pageOutcome;  // of the page last navigated to
    int m_navigations = 0;      // counts the pages sent for, so a late report finds its own
    static constexpr int kReasonPatienceMs = 200;
    std::vector<QEventLoop*> m_delayLoops;
    std::vector<QPointer<QMessageBox>> m_openBoxes;
};

}  // namespace tavimo
