// The output window (COutputBar) and the reading of the files that the control names for it.
//
// The control sends text for the user through its events: a text directly, or the path of a file whose
// text is wanted. The output window keeps every piece appended, shown or hidden, until Clear output. Its
// text limit starts at kViewerOutputStartLimit characters and grows in steps of kViewerOutputLimitStep
// whenever the next piece would not fit, by as many steps as the piece needs, so that nothing is ever
// cut; the length is counted as text arrives, never measured by reading the whole text back, so that
// appending stays linear in what is appended.
//
// Line ends: a carriage return and line feed ends a line; a line feed directly before one (the end of a
// line read from a file, which gets its own pair) and a lone carriage return show as nothing; a lone line
// feed ends a line.
#pragma once

#include <QWidget>

#include <optional>
#include <string>

class QPlainTextEdit;

constexpr long kViewerOutputStartLimit = 30000;
constexpr long kViewerOutputLimitStep = 30000;
// The largest piece of a line that one read of an output file takes.
constexpr std::size_t kViewerOutputPieceBytes = 2047;

// The text of an output file as the window gets it: each line of the file with its line feed, or at most
// 2047 bytes of a longer line, each piece followed by a carriage return and a line feed. nullopt when
// the file cannot be opened. The file is only read.
std::optional<std::string> ViewerReadOutputFile(const std::string& path);

// The limit after appending count characters to a text of length characters under limit.
long ViewerOutputLimitFor(long limit, long length, long count);

// The text shown for appended text (line ends as described above).
QString ViewerOutputDisplayText(const QString& text);

class COutputBar : public QWidget {
public:
    explicit COutputBar(QWidget* owner);

    // Appends text at the end, moving the caret there and scrolling it into view.
    void Append(const QString& text);
    // Empties the window; the raised limit stays.
    void Clear();

    long Length() const { return length_; }
    long Limit() const { return limit_; }
    QPlainTextEdit* Edit() const { return edit_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPlainTextEdit* edit_;
    long length_ = 0;
    long limit_ = kViewerOutputStartLimit;
};
