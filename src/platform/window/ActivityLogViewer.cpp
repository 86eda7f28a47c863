/*
 * Shows the tail of an activity log in a read-only, unwrapped text view, under a label giving the
 * file's path or why it was not read. The constructor and the 刷新 button both call reload, which
 * reads the file again each time. addActivityLogEntry adds a context-menu action that creates a
 * new viewer on every trigger.
 */
#include "platform/window/ActivityLogViewer.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace tavimo {

namespace {

// The newest part is what a person looks for; a rotated log stays under a few MiB anyway.
constexpr qint64 kShownBytes = 512 * 1024;

// Converts the path for QFileInfo, QFile and the label texts.
QString pathText(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

}  // namespace

ActivityLogViewer::ActivityLogViewer(std::filesystem::path log, QWidget* parent)
    : QDialog(parent), m_log(std::move(log)) {
    setObjectName(QStringLiteral("activityLog"));
    setWindowTitle(QString::fromUtf8("活动记录"));
    // Each viewer frees itself on close; addActivityLogEntry keeps no pointer to it.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(760, 480);
    m_where = new QLabel(this);
    m_where->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_text = new QPlainTextEdit(this);
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton* again =
        buttons->addButton(QString::fromUtf8("刷新"), QDialogButtonBox::ActionRole);
    connect(again, &QPushButton::clicked, this, &ActivityLogViewer::reload);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_where);
    layout->addWidget(m_text);
    layout->addWidget(buttons);
    reload();
}

void ActivityLogViewer::reload() {
    // Only the log itself is read: a pipe put in its place would hold the window until someone
    // writes to it, and a link would show some other file.
    const QFileInfo info(pathText(m_log));
    // A missing file passes this check and fails the open below, which reports it as no log yet.
    if (info.isSymLink() || (info.exists() && !info.isFile())) {
        m_where->setText(QString::fromUtf8("活动记录的位置上不是普通文件，没有读取：") +
                         pathText(m_log));
        m_text->clear();
        return;
    }
    QFile file(pathText(m_log));
    if (!file.open(QIODevice::ReadOnly)) {
        m_where->setText(QString::fromUtf8("还没有活动记录：") + pathText(m_log));
        m_text->clear();
        return;
    }
    m_where->setText(QString::fromUtf8("活动记录文件：") + pathText(m_log));
    const qint64 size = file.size();
    // Example: a 600 KiB log seeks to 88 KiB, drops the rest of that partial line, and shows just
    // under 512 KiB. A log of exactly 512 KiB is read whole.
    if (size > kShownBytes) {
        file.seek(size - kShownBytes);
        file.readLine();  // starts on a whole line
    }
    m_text->setPlainText(QString::fromUtf8(file.readAll()));
    // Scrolled to the end so the newest lines are in view.
    m_text->verticalScrollBar()->setValue(m_text->verticalScrollBar()->maximum());
}

QString ActivityLogViewer::shownText() const { return m_text->toPlainText(); }

void addActivityLogEntry(QWidget& window, const std::filesystem::path& log) {
    window.setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* entry = new QAction(QString::fromUtf8("活动记录…"), &window);
    entry->setObjectName(QStringLiteral("activityLogEntry"));
    // log is captured by value, so each trigger opens the path given here even after the caller's
    // path object is gone.
    QObject::connect(entry, &QAction::triggered, &window, [&window, log] {
        auto* viewer = new ActivityLogViewer(log, &window);
        viewer->show();
    });
    window.addAction(entry);
}

}  // namespace tavimo
