#pragma once
// A stand-in systemctl: a script that notes its arguments and answers as a user systemd would
// (or, with a failing daemon-reload, as a machine without one does). Nothing reaches the
// runner's own systemd or config folder.
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "platform/system/DailySchedule.h"

namespace tavimo {

struct StandIn {
    QTemporaryDir dir;
    // `reloadStatus`: daemon-reload's exit status (1 and a bus error: no user systemd).
    explicit StandIn(int reloadStatus = 0, const char* isEnabled = "disabled") {
        QFile script(dir.filePath(QStringLiteral("systemctl")));
        script.open(QIODevice::WriteOnly);
        script.write(
            QStringLiteral("#!/bin/sh\n"
                           "echo \"$*\" >> '%1'\n"
                           "case \"$*\" in\n"
                           "  '--user daemon-reload')\n"
                           "    [ %2 -eq 0 ] || echo 'Failed to connect to bus: No medium found'\n"
                           "    exit %2 ;;\n"
                           "  '--user is-enabled tavimo.timer') echo %3 ;;\n"
                           "esac\n")
                .arg(calls(), QString::number(reloadStatus), QString::fromUtf8(isEnabled))
                .toUtf8());
        script.close();
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    }
    QString calls() const { return dir.filePath(QStringLiteral("calls")); }
    QStringList called() const {
        QFile file(calls());
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    DailySchedule schedule() const {
        return DailySchedule({dir.filePath(QStringLiteral("systemctl")),
                              dir.filePath(QStringLiteral("config/systemd/user")),
                              QStringLiteral("/usr/lib/tavimo/tavimo")});
    }
};

}  // namespace tavimo
