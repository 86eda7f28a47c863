// The operations the workflows perform on the units of the main window.
#include <QAbstractButton>
#include <QCheckBox>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <algorithm>

#include "platform/window/FriendListModel.h"
#include "platform/window/MainWindow.h"
#include "platform/window/ProgressText.h"
#include "platform/window/QtText.h"
#include "platform/window/widgets/MultiLineEditBox.h"
#include "text/Gbk.h"

namespace tavimo {

void MainWindow::setStatus(const Text& text) {
    throwIfClosed();
    m_status->setText(fromGbk(text));
}

void MainWindow::repaintStatus() {
    throwIfClosed();
    m_status->repaint();
}

Text MainWindow::editText(Unit box) {
    throwIfClosed();
    QWidget* widget = unit(box);
    if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        const QString current = line->text();
        if (auto bytes = rememberedBytes(line, current)) return *bytes;
        return toGbk(current);
    }
    if (auto* lines = qobject_cast<QPlainTextEdit*>(widget)) {
        QString current = lines->toPlainText();
        if (auto bytes = rememberedBytes(lines, current)) return *bytes;
        // A multi-line edit box gives its lines back joined with CR LF.
        return toGbk(current.replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
    }
    return {};
}

void MainWindow::setEditText(Unit box, const Text& text) {
    throwIfClosed();
    QWidget* widget = unit(box);
    QString shown = fromGbk(text);
    if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        line->setText(shown);
        rememberBytes(line, text, line->text());
    } else if (auto* lines = qobject_cast<MultiLineEditBox*>(widget)) {
        lines->setContent(shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        rememberBytes(lines, text, lines->toPlainText());
    }
}

Text MainWindow::caption(Unit button) {
    throwIfClosed();
    auto* b = qobject_cast<QAbstractButton*>(unit(button));
    if (!b) return {};
    if (auto bytes = rememberedBytes(b, b->text())) return *bytes;
    return toGbk(b->text());
}

void MainWindow::setCaption(Unit button, const Text& text) {
    throwIfClosed();
    auto* b = qobject_cast<QAbstractButton*>(unit(button));
    if (!b) return;
    b->setText(fromGbk(text));
    rememberBytes(b, text, b->text());
}

void MainWindow::setDisabled(Unit button, bool disabled) {
    throwIfClosed();
    unit(button)->setEnabled(!disabled);
}

bool MainWindow::isTicked(Unit checkBox) {
    throwIfClosed();
    auto* box = qobject_cast<QCheckBox*>(unit(checkBox));
    return box && box->isChecked();
}

void MainWindow::setTicked(Unit checkBox, bool ticked) {
    throwIfClosed();
    if (auto* box = qobject_cast<QCheckBox*>(unit(checkBox))) box->setChecked(ticked);
}

void MainWindow::listClear() {
    throwIfClosed();
    m_listModel->clear();
    m_listSelection = -1;
}

void MainWindow::listAdd(const Text& text) {
    throwIfClosed();
    m_listModel->append(text);
    publishListSoon();
}

int MainWindow::listCount() {
    throwIfClosed();
    return m_listModel->count();
}

std::int32_t MainWindow::listValue(int index) {
    throwIfClosed();
    return m_listModel->value(index);
}

void MainWindow::setListValue(int index, std::int32_t value) {
    throwIfClosed();
    m_listModel->setValue(index, value);
}

void MainWindow::listSelect(int index) {
    throwIfClosed();
    if (index < 0 || index >= m_listModel->count()) return;
    m_listSelection = index;
    publishListSoon();
}

// A page's entries arrive one by one while the handler runs; selecting and scrolling to each
// would lay the list out and ask the window system for the pointer once per entry.
void MainWindow::publishListSoon() {
    if (!m_listPublish->isActive()) m_listPublish->start();
}

void MainWindow::publishList() {
    m_listModel->publish();
    if (m_listSelection < 0) return;
    // Making it current also scrolls it into view.
    m_list->setCurrentIndex(m_listModel->index(m_listSelection));
    m_listSelection = -1;
}

void MainWindow::navigate(const Text& url) {
    throwIfClosed();
    // Bytes beyond ASCII travel percent-encoded, byte for byte.
    QByteArray encoded;
    for (const char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            encoded.append(c);
        } else {
            encoded.append('%').append(QByteArray::number(byte, 16).toUpper());
        }
    }
    // A load still running ends here, as a new address ends it anyway: the engine would
    // otherwise report the new page's load as the old one's, or not at all.
    m_pageView->stop();
    m_awaitedPage = QUrl::fromEncoded(encoded);
    m_pageLoad = PageLoad::Requested;
    m_pageOutcome = {};
    ++m_navigations;
    m_pageView->setUrl(m_awaitedPage);
}

PageOutcome MainWindow::pageOutcome() {
    throwIfClosed();
    // A page still loading when its visit's time is up gets a little longer, in real time: a
    // page that is merely slow (or a visit shortened for a test) is not one the view could not
    // open. Clicks run meanwhile, as in a delay.
    constexpr int kLoadPatienceMs = 10000;
    if (m_pageOutcome.state == PageOutcome::State::Loading && m_pageLoad != PageLoad::None) {
        QEventLoop loop;
        QTimer patience;
        patience.setSingleShot(true);
        connect(&patience, &QTimer::timeout, &loop, &QEventLoop::quit);
        const auto ended = [this, &loop] {
            if (m_pageOutcome.state != PageOutcome::State::Loading) loop.quit();
        };
        connect(m_pageView->page(), &QWebEnginePage::loadingChanged, &loop, ended);
        connect(m_pageView->page(), &QWebEnginePage::loadFinished, &loop, ended);
        connect(this, &MainWindow::pageOutcomeKnown, &loop, ended);
        patience.start(kLoadPatienceMs);
        m_delayLoops.push_back(&loop);
        loop.exec();
        std::erase(m_delayLoops, &loop);
        throwIfClosed();
    }
    return m_pageOutcome;
}

int MainWindow::messageBox(const Text& text, int buttons, const Text& title) {
    throwIfClosed();
    const std::string titleUtf8 = title.empty() ? std::string("Tavimo") : gbkToUtf8(title);
    if (m_answerer) {
        const int answer = m_answerer(gbkToUtf8(text), buttons, titleUtf8);
        throwIfClosed();
        return answer;
    }
    const auto choice = buttons == kYesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok;
    QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(titleUtf8), fromGbk(text), choice,
                    this);
    box.setTextFormat(Qt::PlainText);
    m_openBoxes.emplace_back(&box);
    const int pressed = box.exec();
    std::erase_if(m_openBoxes, [&](const QPointer<QMessageBox>& b) { return b == &box; });
    throwIfClosed();
    if (pressed == QMessageBox::Yes) return kAnswerYes;
    if (pressed == QMessageBox::No) return kAnswerNo;
    return kAnswerOk;
}

void MainWindow::showProgress(Phase phase, int done, int total, int secondsLeft) {
    throwIfClosed();
    // With no total yet (the friend pages), the bar grows with each page but never fills.
    const int maximum = total > 0 ? total : done + 1;
    m_progress->setRange(0, maximum);
    m_progress->setValue(std::clamp(done, 0, maximum));
    m_progress->setFormat(progressText(phase, done, total, secondsLeft));
    m_progress->show();
}

void MainWindow::hideProgress() {
    throwIfClosed();
    m_progress->hide();
}

}  // namespace tavimo
