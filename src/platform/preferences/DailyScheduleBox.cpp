#include "platform/preferences/DailyScheduleBox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimeEdit>

namespace tavimo {

DailyScheduleBox::DailyScheduleBox(DailySchedule& schedule, const QString& message, QWidget* parent)
    : QGroupBox(QString::fromUtf8("每天自动运行"), parent),
      m_schedule(schedule),
      m_opened(schedule.current()),
      m_openedMessage(message) {
    setObjectName(QStringLiteral("dailySchedule"));
    m_daily = new QCheckBox(QString::fromUtf8("每天自动运行"), this);
    m_daily->setObjectName(QStringLiteral("daily"));
    m_daily->setChecked(m_opened.enabled);
    m_time = new QTimeEdit(m_opened.time, this);
    m_time->setObjectName(QStringLiteral("time"));
    m_time->setDisplayFormat(QStringLiteral("HH:mm"));
    m_time->setAccessibleName(QString::fromUtf8("每天运行的时间"));

    auto* messageLabel = new QLabel(
        QString::fromUtf8("它发给每位好友的留言（config.ini 的“留言内容”，也是窗口里的留言内容；"
                          "空着则只漫游不留言）："),
        this);
    messageLabel->setWordWrap(true);
    m_message = new QPlainTextEdit(message, this);
    m_message->setObjectName(QStringLiteral("dailyMessage"));
    m_message->setAccessibleName(QString::fromUtf8("每天自动运行的留言"));
    m_message->setTabChangesFocus(true);
    m_message->setFixedHeight(m_message->fontMetrics().lineSpacing() * 4);
    messageLabel->setBuddy(m_message);

    auto* layout = new QGridLayout(this);
    layout->addWidget(m_daily, 0, 0);
    layout->addWidget(m_time, 0, 1);
    layout->setColumnStretch(2, 1);
    layout->addWidget(messageLabel, 1, 0, 1, 3);
    layout->addWidget(m_message, 2, 0, 1, 3);
}

bool DailyScheduleBox::scheduleChanged() const {
    return m_daily->isChecked() != m_opened.enabled || m_time->time() != m_opened.time;
}

DailySchedule::Outcome DailyScheduleBox::applySchedule() {
    return m_schedule.apply(m_daily->isChecked(), m_time->time());
}

QString DailyScheduleBox::message() const { return m_message->toPlainText(); }

bool DailyScheduleBox::messageChanged() const { return message() != m_openedMessage; }

}  // namespace tavimo
