// The output window and output files.
#include "viewer/container/vc_output.h"

#include "viewer/container/vc_resources.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>

// Reads output files and shows text in a read-only window. The reader cuts a file into pieces,
// each ending at a line feed or at the size limit, and adds a carriage return and line feed to
// each piece. Append later passes such text through ViewerOutputDisplayText, which folds these
// endings, so that a line "ab\n" is stored as "ab\n\r\n" and shown with a single break. A file
// that cannot be opened gives no value, while an empty file gives an empty text.
std::optional<std::string> ViewerReadOutputFile(const std::string& path)
{
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "r"), &std::fclose);
    if (!file)
        return std::nullopt;
    std::string text;
    std::string piece;
    // An int, so that EOF stays distinct from every byte value.
    int c = 0;
    while ((c = std::getc(file.get())) != EOF) {
        piece += static_cast<char>(c);
        if (c == '\n' || piece.size() == kViewerOutputPieceBytes) {
            text += piece;
            text += "\r\n";
            piece.clear();
        }
    }
    if (!piece.empty())
        text += piece + "\r\n";
    return text;
}

long ViewerOutputLimitFor(long limit, long length, long count)
{
    if (limit >= length + count)
        return limit;
    // The limit grows by whole steps, rounded up. Were the step 100, a limit of 500 with length
    // 450 and count 180 would miss 130, which rounds to 200 and gives 700.
    const long missing = length + count - limit;
    return limit + (missing + kViewerOutputLimitStep - 1) / kViewerOutputLimitStep * kViewerOutputLimitStep;
}

QString ViewerOutputDisplayText(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'\r') {
            if (i + 1 < n && text[i + 1] == u'\n') {
                shown += u'\n';
                ++i;
            }
            continue;   // a lone carriage return shows as nothing
        }
        if (c == u'\n' && i + 2 < n && text[i + 1] == u'\r' && text[i + 2] == u'\n')
            continue;   // the pair that follows ends the line
        shown += c;
    }
    return shown;
}

COutputBar::COutputBar(QWidget* owner) : QWidget(owner, Qt::Tool), edit_(new QPlainTextEdit(this))
{
    setWindowTitle(ViewerDialogText(134, 0));
    edit_->setReadOnly(true);
    edit_->setLineWrapMode(QPlainTextEdit::NoWrap);
    edit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Without this every appended text would also be kept in the undo history.
    edit_->document()->setUndoRedoEnabled(false);
    QFont font("Monospace");
    font.setStyleHint(QFont::TypeWriter);
    edit_->setFont(font);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(edit_);
    // 250 x 100 dialog units of a 10-point font.
    resize(500, 200);
}

void COutputBar::Append(const QString& text)
{
    const long count = static_cast<long>(text.size());
    // Both limit_ and length_ count the text as received, not the shorter text that is shown.
    limit_ = ViewerOutputLimitFor(limit_, length_, count);
    // Inserting through a document cursor works although the edit is read-only, and it ignores
    // where the user has put the caret.
    QTextCursor cursor(edit_->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(ViewerOutputDisplayText(text));
    length_ += count;
    edit_->setTextCursor(cursor);
    edit_->ensureCursorVisible();
}

void COutputBar::Clear()
{
    edit_->clear();
    // Only the length starts again; the limit keeps the size it has grown to.
    length_ = 0;
}

void COutputBar::keyPressEvent(QKeyEvent* event)
{
    // Enter and Escape hide the window, as a dialog's OK and Cancel do.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        hide();
        return;
    }
    QWidget::keyPressEvent(event);
}
