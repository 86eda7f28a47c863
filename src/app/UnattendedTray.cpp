/*
 * Builds the daily run's tray icon with a two-item menu and keeps its tooltip in step with the
 * main window's progress bar. The icon is owned by this object and the menu by the window. The
 * window and the run are held by reference, so both must outlive this object.
 */
#include "app/UnattendedTray.h"

#include <QMenu>
#include <QProgressBar>
#include <QSystemTrayIcon>

#include "platform/window/MainWindow.h"
#include "shell/AutoRun.h"

namespace tavimo {

UnattendedTray::UnattendedTray(MainWindow& window, AutoRun& run, QObject* parent)
    : QObject(parent), m_window(window), m_run(run), m_icon(new QSystemTrayIcon(this)) {
    m_icon->setObjectName(QStringLiteral("dailyRunTray"));
    // Uses the themed icon when the desktop's theme has one by that name, and otherwise the
    // window's own icon.
    m_icon->setIcon(
        QIcon::fromTheme(QStringLiteral("io.github.brenhold.Tavimo"), m_window.windowIcon()));
    auto* menu = new QMenu(&m_window);
    QAction* showWindow = menu->addAction(QStringLiteral("显示窗口"));
    showWindow->setObjectName(QStringLiteral("trayShowWindow"));
    connect(showWindow, &QAction::triggered, this, [this] { m_window.bringToFront(); });
    QAction* stop = menu->addAction(QStringLiteral("停止自动运行（当前好友之后）"));
    stop->setObjectName(QStringLiteral("trayStop"));
    connect(stop, &QAction::triggered, this, [this] { m_run.requestStop(); });
    m_icon->setContextMenu(menu);
    // The progress bar says the phase, the pass and the time left: the tooltip says the same,
    // read once the window has shown the bar.
    connect(m_window.progressBar(), &QProgressBar::valueChanged, this, &UnattendedTray::follow,
            Qt::QueuedConnection);
    // Sets the tooltip once now, before any value change, so the icon never appears without one.
    follow();
}

void UnattendedTray::show() {
    // Where the desktop has no tray, the icon simply stays hidden.
    if (QSystemTrayIcon::isSystemTrayAvailable()) m_icon->show();
}

void UnattendedTray::hide() { m_icon->hide(); }

void UnattendedTray::follow() {
    const QProgressBar* bar = m_window.progressBar();
    // bar->text() is the bar's formatted text, so the tooltip repeats whatever format the window
    // gave the bar.
    m_icon->setToolTip(bar->isVisible() ? QStringLiteral("Tavimo 每天自动运行：") + bar->text()
                                        : QStringLiteral("Tavimo 每天自动运行"));
}

}  // namespace tavimo
