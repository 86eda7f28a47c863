#include "platform/window/ProgressText.h"

#include <algorithm>

namespace tavimo {

QString phaseName(Phase phase) {
    switch (phase) {
        case Phase::Harvest:
            return QString::fromUtf8("好友页");
        case Phase::Messaging:
            return QString::fromUtf8("留言");
        case Phase::Roaming:
            return QString::fromUtf8("漫游");
        case Phase::CheckinRoaming:
            return QString::fromUtf8("打卡漫游");
    }
    return {};
}

QString timeLeftText(int seconds) {
    seconds = std::max(seconds, 0);
    const int hours = seconds / 3600;
    const int minutes = seconds % 3600 / 60;
    const int rest = seconds % 60;
    if (hours > 0) return QString::fromUtf8("%1小时%2分%3秒").arg(hours).arg(minutes).arg(rest);
    if (minutes > 0) return QString::fromUtf8("%1分%2秒").arg(minutes).arg(rest);
    return QString::fromUtf8("%1秒").arg(rest);
}

QString progressText(Phase phase, int done, int total, int secondsLeft) {
    // The harvest does not know its page count ahead: it shows the pages done only.
    const QString count =
        total > 0 ? QStringLiteral("%1/%2").arg(done).arg(total) : QString::number(done);
    const QString shown = phaseName(phase) + QLatin1Char(' ') + count;
    // A negative time left is unknown: nothing is promised.
    if (secondsLeft < 0) return shown;
    return shown + QString::fromUtf8(" · 剩余 ") + timeLeftText(secondsLeft);
}

}  // namespace tavimo
