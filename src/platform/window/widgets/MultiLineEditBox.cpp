#include "platform/window/widgets/MultiLineEditBox.h"

#include <QMimeData>
#include <QTextBoundaryFinder>

namespace tavimo {

QTextOption::WrapMode wrapModeFor(const QString& text) {
    constexpr auto kWords = QTextOption::WrapAtWordBoundaryOrAnywhere;
    if (text.size() <= kLongestRunWrappedAtWords) return kWords;
    // Qt breaks a line only where the Unicode line-breaking rules allow; the finder walks them.
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Line, text);
    qsizetype runStart = 0;
    for (qsizetype at = boundaries.toNextBoundary(); at != -1; at = boundaries.toNextBoundary()) {
        if (at - runStart > kLongestRunWrappedAtWords) return QTextOption::WrapAnywhere;
        runStart = at;
    }
    return kWords;
}

MultiLineEditBox::MultiLineEditBox(QWidget* parent) : QPlainTextEdit(parent) {}

void MultiLineEditBox::setContent(const QString& text) {
    // A new mode lays out again whatever the box holds, and the new text is laid out as it
    // goes in: the mode changes while the box is empty.
    clear();
    setWordWrapMode(wrapModeFor(text));
    setPlainText(text);
}

void MultiLineEditBox::insertFromMimeData(const QMimeData* source) {
    if (source->hasText() && wrapModeFor(source->text()) == QTextOption::WrapAnywhere)
        setWordWrapMode(QTextOption::WrapAnywhere);
    QPlainTextEdit::insertFromMimeData(source);
}

}  // namespace tavimo
