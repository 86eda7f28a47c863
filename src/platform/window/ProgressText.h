#pragma once
// The text of the progress bar of a running workflow, e.g. "留言 3/25 · 剩余 17分20秒".
#include <QString>

#include "core/Window.h"

namespace tavimo {

QString phaseName(Phase phase);
QString timeLeftText(int seconds);  // "1小时2分5秒", "17分20秒", "8秒"
// A total of 0 or less (not known yet) shows the count done alone.
QString progressText(Phase phase, int done, int total, int secondsLeft);

}  // namespace tavimo
