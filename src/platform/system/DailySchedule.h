#pragma once
// "每天自动运行": the daily run's time goes into a drop-in of the user's tavimo.timer
// (OnCalendar, Persistent=true), and the timer is enabled or disabled through
// `systemctl --user`. Where no user systemd runs, the person gets the cron line instead.
#include <QString>
#include <QStringList>
#include <QTime>

namespace tavimo {

class DailySchedule {
public:
    struct Paths {
        QString systemctl = QStringLiteral("systemctl");  // tests put a stand-in script here
        QString userUnitDir;  // $XDG_CONFIG_HOME/systemd/user when empty
        QString launcher;     // the program a cron line starts; this program when empty
    };
    struct State {
        bool enabled = false;
        QTime time{8, 30};
    };
    struct Outcome {
        bool done = false;
        QString message;  // for the person: what was set, what failed, or the cron line
    };

    explicit DailySchedule(Paths paths);
    DailySchedule() : DailySchedule(Paths{}) {}

    // The time last written (08:30 when none) and whether the timer is enabled.
    State current() const;
    Outcome apply(bool enabled, QTime time);

    QString dropInPath() const;
    static QString dropInText(QTime time);
    QString cronLine(QTime time) const;

private:
    struct Run {
        bool ok = false;
        QString output;
    };
    Run systemctl(const QStringList& arguments) const;

    Paths m_paths;
};

}  // namespace tavimo
