#pragma once
// The preferences' group "每天自动运行": a check box and the time of the daily run, and the
// message it posts (as config.ini keeps it). OK applies them with the rest of the
// preferences; there is nothing to click besides.
#include <QGroupBox>

#include "platform/system/DailySchedule.h"

class QCheckBox;
class QPlainTextEdit;
class QTimeEdit;

namespace tavimo {

class DailyScheduleBox : public QGroupBox {
    Q_OBJECT
public:
    // `message` is the text the daily run posts, as the settings hold it now.
    DailyScheduleBox(DailySchedule& schedule, const QString& message, QWidget* parent = nullptr);

    // Whether the person changed the daily run (on or off, or its time) since the box opened.
    bool scheduleChanged() const;
    // Sets the timer (or, without a user systemd, says the cron line) as the box shows it.
    DailySchedule::Outcome applySchedule();

    QString message() const;
    bool messageChanged() const;

private:
    DailySchedule& m_schedule;
    DailySchedule::State m_opened;
    QString m_openedMessage;
    QCheckBox* m_daily = nullptr;
    QTimeEdit* m_time = nullptr;
    QPlainTextEdit* m_message = nullptr;
};

}  // namespace tavimo
