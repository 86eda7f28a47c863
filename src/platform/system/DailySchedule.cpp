#include "platform/system/DailySchedule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

namespace tavimo {

namespace {

const QString kTimer = QStringLiteral("tavimo.timer");
constexpr int kCommandPatienceMs = 15000;

// One word for the POSIX shell: inside single quotes nothing is special but the quote itself,
// which is written '\'' (close, an escaped quote, open again). Blanks and $(…) stay text.
QString shellWord(const QString& text) {
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// cron ends the command at a bare % (the rest becomes its standard input, each further % a
// newline) and turns \% into %, inside the shell's quotes too. A backslash of the text right
// before a % would pair with cron's: the '' put between them (inside single quotes, where
// every % of `command` stands) keeps it a plain backslash.
QString cronCommand(const QString& command) {
    QString escaped;
    for (const QChar c : command) {
        if (c == QLatin1Char('%')) {
            if (escaped.endsWith(QLatin1Char('\\'))) escaped += QStringLiteral("''");
            escaped += QStringLiteral("\\%");
        } else {
            escaped += c;
        }
    }
    return escaped;
}

// The value of a D-Bus address: every byte but letters, digits and -_/.* as %XX (libdbus
// refuses a bare blank; any byte may be written %XX).
QString busAddressValue(const QString& path) {
    QString value;
    for (const char byte : QFile::encodeName(path)) {
        const auto b = static_cast<unsigned char>(byte);
        if ((b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') ||
            QByteArrayView("-_/.*").contains(byte)) {
            value += QLatin1Char(byte);
        } else {
            value += QLatin1Char('%') +
                     QString::number(b, 16).rightJustified(2, QLatin1Char('0')).toUpper();
        }
    }
    return value;
}

}  // namespace

DailySchedule::DailySchedule(Paths paths) : m_paths(std::move(paths)) {
    if (m_paths.userUnitDir.isEmpty()) {
        m_paths.userUnitDir =
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
            QStringLiteral("/systemd/user");
    }
    if (m_paths.launcher.isEmpty()) m_paths.launcher = QCoreApplication::applicationFilePath();
}

QString DailySchedule::dropInPath() const {
    return m_paths.userUnitDir + QStringLiteral("/tavimo.timer.d/schedule.conf");
}

// The empty OnCalendar= clears the shipped time, so only this one is left.
QString DailySchedule::dropInText(QTime time) {
    return QStringLiteral(
               "# Written by Tavimo's preferences (每天自动运行).\n[Timer]\nOnCalendar=\n"
               "OnCalendar=*-*-* %1\nPersistent=true\n")
        .arg(time.toString(QStringLiteral("HH:mm:00")));
}

QString DailySchedule::cronLine(QTime time) const {
    // cron starts programs without the session's variables: the keyring is reached through
    // the session bus of the user's runtime folder.
    QString command;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) {
        command = QStringLiteral("XDG_RUNTIME_DIR=%1 DBUS_SESSION_BUS_ADDRESS=%2 ")
                      .arg(shellWord(runtime),
                           shellWord(QStringLiteral("unix:path=") +
                                     busAddressValue(runtime + QStringLiteral("/bus"))));
    }
    // Quoted, so that cron's /bin/sh runs exactly this program: a path with a blank, a % or a
    // $(…) in it (the program's folder, the runtime folder) is not split, cut or run.
    command += shellWord(m_paths.launcher) + QStringLiteral(" --auto");
    return QStringLiteral("%1 %2 * * * ").arg(time.minute()).arg(time.hour()) +
           cronCommand(command);
}

DailySchedule::Run DailySchedule::systemctl(const QStringList& arguments) const {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(m_paths.systemctl, QStringList{QStringLiteral("--user")} + arguments);
    Run run;
    if (!process.waitForStarted(kCommandPatienceMs)) {
        run.output = process.errorString();
        return run;
    }
    if (!process.waitForFinished(kCommandPatienceMs)) {
        process.kill();
        process.waitForFinished(1000);
        run.output = QStringLiteral("systemctl did not answer");
        return run;
    }
    run.output = QString::fromLocal8Bit(process.readAll()).trimmed();
    run.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return run;
}

DailySchedule::State DailySchedule::current() const {
    State state;
    QFile dropIn(dropInPath());
    // Only the file itself: a pipe in its place would hold the preferences until someone
    // wrote to it.
    const QFileInfo info(dropInPath());
    if (info.isFile() && !info.isSymLink() && dropIn.open(QIODevice::ReadOnly)) {
        static const QRegularExpression kTime(
            QStringLiteral("^OnCalendar=\\*-\\*-\\* (\\d\\d):(\\d\\d)"),
            QRegularExpression::MultilineOption);
        const QRegularExpressionMatch match = kTime.match(QString::fromUtf8(dropIn.readAll()));
        const QTime written(match.captured(1).toInt(), match.captured(2).toInt());
        if (match.hasMatch() && written.isValid()) state.time = written;
    }
    const Run run = systemctl({QStringLiteral("is-enabled"), kTimer});
    state.enabled = run.ok && run.output == QStringLiteral("enabled");
    return state;
}

DailySchedule::Outcome DailySchedule::apply(bool enabled, QTime time) {
    const QString when = time.toString(QStringLiteral("HH:mm"));
    QDir().mkpath(QFileInfo(dropInPath()).path());
    QSaveFile file(dropInPath());
    if (!file.open(QIODevice::WriteOnly) || file.write(dropInText(time).toUtf8()) < 0 ||
        !file.commit()) {
        return {false, QString::fromUtf8("无法写入 %1：%2").arg(dropInPath(), file.errorString())};
    }
    if (const Run reload = systemctl({QStringLiteral("daemon-reload")}); !reload.ok) {
        // Turned off where no user systemd runs: nothing was on here to turn off.
        if (!enabled) {
            return {true, QString::fromUtf8("已关闭每天自动运行。如果曾用 crontab -e 加入过"
                                            "运行 tavimo --auto 的那一行，请把它删掉。")};
        }
        return {false, QString::fromUtf8("这里没有运行 systemd 用户实例（%1）。\n"
                                         "可以用 cron 代替：运行 crontab -e，加入这一行：\n%2")
                           .arg(reload.output, cronLine(time))};
    }
    const QStringList change =
        enabled ? QStringList{QStringLiteral("enable"), QStringLiteral("--now"), kTimer}
                : QStringList{QStringLiteral("disable"), QStringLiteral("--now"), kTimer};
    if (const Run run = systemctl(change); !run.ok) {
        return {false, QString::fromUtf8("systemctl --user %1 失败：%2")
                           .arg(change.join(QLatin1Char(' ')), run.output)};
    }
    return {true, enabled ? QString::fromUtf8("已设置：每天 %1 自动运行").arg(when)
                          : QString::fromUtf8("已关闭每天自动运行")};
}

}  // namespace tavimo
