#pragma once
// The preferences' group "每天自动运行": a check box, the time, an apply button and a line
// that says what happened (or shows the cron line where no user systemd runs).
#include <QGroupBox>

#include "platform/system/DailySchedule.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTimeEdit;

namespace tavimo {

class DailyScheduleBox : public QGroupBox {
    Q_OBJECT
public:
    explicit DailyScheduleBox(DailySchedule& schedule, QWidget* parent = nullptr);

    void apply();

private:
    DailySchedule& m_schedule;
    QCheckBox* m_daily = nullptr;
    QTimeEdit* m_time = nullptr;
    QPushButton* m_apply = nullptr;
    QLabel* m_said = nullptr;
};

}  // namespace tavimo
