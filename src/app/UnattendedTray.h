#pragma once
// While the daily run works, a tray icon (where the desktop has a tray) shows its progress in
// its tooltip and offers to show the window or to stop the run after the current friend.
#include <QObject>

class QSystemTrayIcon;

namespace tavimo {

class AutoRun;
class MainWindow;

class UnattendedTray : public QObject {
    Q_OBJECT
public:
    UnattendedTray(MainWindow& window, AutoRun& run, QObject* parent = nullptr);
    // Shows the icon if the desktop has a tray; nothing happens where it has none.
    void show();
    void hide();
    QSystemTrayIcon* icon() const { return m_icon; }

private:
    void follow();

    MainWindow& m_window;
    AutoRun& m_run;
    QSystemTrayIcon* m_icon;
};

}  // namespace tavimo
