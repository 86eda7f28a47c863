#include "platform/preferences/DailyScheduleBox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>

namespace tavimo {

DailyScheduleBox::DailyScheduleBox(DailySchedule& schedule, QWidget* parent)
    : QGroupBox(QString::fromUtf8("每天自动运行"), parent), m_schedule(schedule) {
    setObjectName(QStringLiteral("dailySchedule"));
    m_daily = new QCheckBox(QString::fromUtf8("每天自动运行"), this);
    m_daily->setObjectName(QStringLiteral("daily"));
    m_time = new QTimeEdit(this);
    m_time->setObjectName(QStringLiteral("time"));
    m_time->setDisplayFormat(QStringLiteral("HH:mm"));
    m_apply = new QPushButton(QString::fromUtf8("应用"), this);
    m_apply->setObjectName(QStringLiteral("apply"));
    m_said = new QLabel(this);
    m_said->setObjectName(QStringLiteral("said"));
    m_said->setWordWrap(true);
    m_said->setTextInteractionFlags(Qt::TextSelectableByMouse);  // the cron line is for copying

    auto* layout = new QGridLayout(this);
    layout->addWidget(m_daily, 0, 0);
    layout->addWidget(m_time, 0, 1);
    layout->addWidget(m_apply, 0, 2);
    layout->addWidget(m_said, 1, 0, 1, 3);

    const DailySchedule::State state = m_schedule.current();
    m_daily->setChecked(state.enabled);
    m_time->setTime(state.time);
    connect(m_apply, &QPushButton::clicked, this, &DailyScheduleBox::apply);
}

void DailyScheduleBox::apply() {
    const DailySchedule::Outcome outcome = m_schedule.apply(m_daily->isChecked(), m_time->time());
    m_said->setText(outcome.message);
}

}  // namespace tavimo
