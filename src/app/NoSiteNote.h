#pragma once
// A first start on the built-in hosts (no site set) where nothing answers at the sign-in
// host: the page view's failed page gives way to a note with the two ways on, the
// preferences and a demo run. No box: the start goes on as before.
#include <QObject>
#include <QUrl>
#include <chrono>

#include "core/SiteProfile.h"

class QNetworkAccessManager;

namespace tavimo {

class HostProbe;
class MainWindow;

class NoSiteNote : public QObject {
    Q_OBJECT
public:
    NoSiteNote(MainWindow& window, SiteProfile site, QNetworkAccessManager& network,
               std::chrono::milliseconds deadline = std::chrono::seconds(4));
    ~NoSiteNote() override;

    // Asks the sign-in host once; when it does not answer and the page view still shows the
    // page the start sent it to, the note takes its place.
    void check();
    bool decided() const { return m_decided; }  // the sign-in host's answer is in
    bool shown() const { return m_shown; }

    static QString noteHtml();

private:
    MainWindow& m_window;
    SiteProfile m_site;
    HostProbe* m_probe;
    bool m_asked = false;
    bool m_decided = false;
    bool m_shown = false;
};

}  // namespace tavimo
