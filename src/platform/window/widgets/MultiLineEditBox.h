#pragma once
// The window's multi-line edit box. Qt lays out a run of text that offers no place to break a
// line (one long word, a link, a row of letters) in time that grows with the square of the
// run's length: a one-line message of 600 KiB held the start for half a minute, 10 MB never
// came up. Text with such a run wraps anywhere, which Qt lays out in linear time; any other
// text keeps wrapping at word boundaries. The text itself is never touched.
#include <QPlainTextEdit>
#include <QTextOption>

class QMimeData;

namespace tavimo {

// Longer runs without a place to break make the box wrap anywhere. Each line of a run costs Qt
// the rest of the run, so a run of this length stays cheap.
constexpr qsizetype kLongestRunWrappedAtWords = 256;

// How the box wraps `text`: anywhere when it holds a run longer than the above.
QTextOption::WrapMode wrapModeFor(const QString& text);

class MultiLineEditBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit MultiLineEditBox(QWidget* parent = nullptr);

    // Replaces the content, wrapping as the new text needs.
    void setContent(const QString& text);

protected:
    // A long run pasted in costs what a long run loaded does.
    void insertFromMimeData(const QMimeData* source) override;
};

}  // namespace tavimo
