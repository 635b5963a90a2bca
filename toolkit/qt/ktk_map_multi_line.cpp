// The multi-line field peer: its editor, the checks of every change, insertions with and without a window,
// search, the context menu and printing.
#include "toolkit/qt/ktk_map_multi_line.h"

#include "foundation/k_mb_code_set.h"
#include "toolkit/ktk_event.h"
#include "toolkit/ktk_mb_text.h"
#include "toolkit/ktk_message_box.h"
#include "toolkit/ktk_session.h"
#include "toolkit/ktk_text.h"
#include "toolkit/qt/ktk_map_common_dialogs.h"
#include "toolkit/qt/ktk_map_control.h"
#include "toolkit/qt/ktk_map_draw.h"
#include "toolkit/qt/ktk_map_messages.h"
#include "toolkit/qt/ktk_map_session.h"
#include "toolkit/qt/ktk_map_text.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>

#include <cstring>

namespace {

// Runs a multi-line text field on a QPlainTextEdit and keeps text_, the same text as multi-byte
// characters, beside it, so that the field can be filled and edited before its window exists. User
// changes are first put to the Check methods, which report the replaced byte range and the new
// text through sendChange and may be refused. An accepted change is made by Qt, whose textChanged
// signal leads to OnTextChanged; that refreshes text_ and sets changed_, and losing the focus then
// sends TextCommit. Selections are held in characters and converted to bytes for the change
// events. Insertions made by the program go through insertInWindow or replaceStored and are not
// put to the checks.
constexpr int kShiftJisCodeSet = 932;

// Measured in the encoding of text_, so a multi-byte character counts for more than one.
int byteLength(const QString& text) { return static_cast<int>(KtkMapBytes(text).size()); }

// Puts key strokes to the peer before Qt acts on them and passes focus, double click and context
// menu events on. Each handler tests the link first, since the widget can be without a peer.
class EditorWidget : public QPlainTextEdit, public KtkMapPeerLink {
public:
    EditorWidget(KtkMapMultiLineField* peer, QWidget* parent) : QPlainTextEdit(parent) { linkedPeer = peer; }

protected:
    KtkMapMultiLineField* peer() const { return static_cast<KtkMapMultiLineField*>(linkedPeer); }
    void keyPressEvent(QKeyEvent* e) override
    {
        KtkMapMultiLineField* p = peer();
        if (!p) {
            QPlainTextEdit::keyPressEvent(e);
            return;
        }
        // Keypad and Alt flags are masked out, so the comparisons below look at Shift and Control
        // alone.
        const Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
        bool allowed = true;
        bool beep = true;
        if (e->matches(QKeySequence::Copy)) {
            copy();     // the copy character is no change
            return;
        }
        // The editing commands must be tested before the plain text branch, because keys such as
        // Backspace also carry text and would otherwise be reported as typed characters.
        if (e->matches(QKeySequence::Paste) || (e->key() == Qt::Key_Insert && mods == Qt::ShiftModifier))
            allowed = p->CheckPaste();
        else if (e->matches(QKeySequence::Undo))
            allowed = p->CheckUndo();
        else if (e->key() == Qt::Key_Backspace && mods == Qt::NoModifier)
            allowed = p->CheckBackspace();
        else if (e->key() == Qt::Key_Delete && mods == Qt::NoModifier)
            allowed = p->CheckForwardDelete();
        else if ((e->key() == Qt::Key_Delete && mods == Qt::ShiftModifier) || e->matches(QKeySequence::Cut))
            allowed = p->CheckSelectionDelete();
        else if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            // Enter is reported as a carriage return, although the editor itself starts a new
            // block. A refused character or Enter stays silent, while a refused editing command
            // beeps.
            allowed = p->CheckTypedText(QStringLiteral("\r"));
            beep = false;
        } else if (!e->text().isEmpty() && !(mods & Qt::ControlModifier)) {
            allowed = p->CheckTypedText(e->text());
            beep = false;
        }
        if (allowed)
            QPlainTextEdit::keyPressEvent(e);
        else if (beep)
            QApplication::beep();
    }
    void focusInEvent(QFocusEvent* e) override
    {
        if (peer())
            peer()->SendFocusIn();
        QPlainTextEdit::focusInEvent(e);
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        if (peer())
            peer()->OnFocusOut();
        QPlainTextEdit::focusOutEvent(e);
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        const int button = e->button() == Qt::RightButton ? 3 : 1;
        // When the handler of the event answers nonzero, Qt's own double click action, selecting
        // the word, is left out.
        if (!peer() || !peer()->OnDoubleClick(button, e->position().toPoint()))
            QPlainTextEdit::mouseDoubleClickEvent(e);
    }
    void contextMenuEvent(QContextMenuEvent* e) override
    {
        // Qt's standard menu is not used: its entries would change the text without asking the
        // Check methods.
        if (QMenu* menu = peer() ? peer()->PrepareContextMenu() : nullptr)
            menu->exec(e->globalPos());
    }
    bool event(QEvent* e) override
    {
        // Enter and Escape stay with the editor: the window's buttons do not act on them.
        if (e->type() == static_cast<QEvent::Type>(KtkMapCommitText) || e->type() == static_cast<QEvent::Type>(KtkMapCancelText)) {
            e->setAccepted(false);
            return true;
        }
        return QPlainTextEdit::event(e);
    }
};

}  // namespace

const char* KtkMapPrintFinishedText()
{
    return KtkIsJapanese() ? "\x88\xf3\x8d\xfc\x82\xaa\x8f\x49\x97\xb9\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x2e"
                           : "Printing was finished.";
}

KtkMapMultiLineField::KtkMapMultiLineField(KtkObjectBase* owner, const char* text, bool editable, bool horizontalBar,
                                           bool verticalBar)
    : KtkMapPeer<KtkTextPeer>(owner), text_(text ? text : ""), editable_(editable), horizontalBar_(horizontalBar),
      verticalBar_(verticalBar)
{
}

KtkMapMultiLineField::~KtkMapMultiLineField()
{
    // The context menu was made without a parent, so it has to be deleted here. commandId_ is set
    // when the window is made and stays untouched for a field that never had one.
    delete contextMenu_;
    if (KtkMapSession* session = KtkMapSession::Get(); session && commandId_)
        session->UnregisterCommand(commandId_);
}

QPlainTextEdit* KtkMapMultiLineField::GetEditor() const { return static_cast<QPlainTextEdit*>(GetWindow()); }

// Counts characters, not bytes, so that the result fits the units of selectionStart_ and
// selectionEnd_.
int KtkMapMultiLineField::charCount() const
{
    return KtkMbCharCount(reinterpret_cast<const unsigned char*>(text_.c_str()), static_cast<int>(text_.size()));
}

void KtkMapMultiLineField::CreatePeerWindow(KtkObjectBase* parent)
{
    auto* w = new EditorWidget(this, ParentWindowFor(parent, &geometryOffset_));
    // A field with a horizontal bar keeps long lines whole and scrolls; without one, lines wrap at
    // the field's width.
    w->setLineWrapMode(horizontalBar_ ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
    w->setHorizontalScrollBarPolicy(horizontalBar_ ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    w->setVerticalScrollBarPolicy(verticalBar_ ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    w->setFont(KtkMapQtFont(GetOwner()));
    w->setReadOnly(!editable_);
    if (!editable_) {
        QPalette palette = w->palette();
        palette.setColor(QPalette::Base, palette.color(QPalette::Button));
        w->setPalette(palette);
    }
    // The text is loaded before textChanged is connected, so filling the new editor is not taken
    // for a change.
    w->setPlainText(KtkMapText(text_.c_str()));
    QObject::connect(w, &QPlainTextEdit::textChanged, w, [w] {
        if (w->linkedPeer)
            static_cast<KtkMapMultiLineField*>(w->linkedPeer)->OnTextChanged();
    });
    // From here on GetEditor finds the widget. SetSelection below depends on that to carry a
    // selection stored before the window existed over to the cursor.
    setWindow(w);
    commandId_ = KtkAllocCommandId(GetOwner(), nullptr);
    // A size of 0 by 0 means that none was given, and the field then takes its preferred size. If
    // either side is set, the owner's size is kept.
    if (KgeoPoint size; GetOwner()->GetSize(size).x == 0 && size.y == 0) {
        AdjustSize(size);
        GetOwner()->Resize(size);
    }
    baseSetGeometry(*GetOwner()->GetGeometryBox());
    w->setEnabled(GetOwner()->IsEnabledFlag() != 0);
    SetSelection(selectionStart_, selectionEnd_);
    // A new field starts unchanged, so that leaving it without an edit sends no TextCommit.
    changed_ = 0;
}

void KtkMapMultiLineField::AdjustSize(KgeoPoint& size)
{
    auto* field = static_cast<KtkMultiLineField*>(GetOwner());
    const KgeoPoint m = KtkMapMeasureOwnerText(field, nullptr, field->GetSize().x);
    size.x = m.x + 2 * (KtkBorderWidth + KtkEdgeWidth) + (verticalBar_ ? KtkVScrollWidth : 0);
    // The owner's GetSize().y acts as the number of rows here. With a measured height of 13 and a
    // KtkBorderHeight of 1, ten rows take (13 + 3) * 10 = 160, to which the frame and a horizontal
    // scroll bar are added.
    size.y = (m.y + 3 * KtkBorderHeight) * field->GetSize().y + 2 * (KtkBorderHeight + KtkEdgeHeight) +
             (horizontalBar_ ? KtkHScrollHeight : 0);
}

bool KtkMapMultiLineField::SetText(const char* text)
{
    text_ = text ? text : "";
    if (QPlainTextEdit* w = GetEditor()) {
        w->setPlainText(KtkMapText(text_.c_str()));
        return true;
    }
    // False tells the caller that the text is merely stored; CreatePeerWindow will load it.
    return false;
}

// A negative end means the end of the text, and the caret is left at the end position. Qt counts a
// closing paragraph mark, so "abc" has a characterCount of 4 and last is 3: (1, -1) selects "bc"
// and (2, 99) selects "c". The members keep the numbers as passed until GetSelection reads the
// cursor.
void KtkMapMultiLineField::SetSelection(int start, int end)
{
    selectionStart_ = start;
    selectionEnd_ = end;
    if (QPlainTextEdit* w = GetEditor()) {
        QTextCursor cursor = w->textCursor();
        const int last = static_cast<int>(w->document()->characterCount()) - 1;
        cursor.setPosition(std::clamp(start, 0, last));
        cursor.setPosition(end < 0 ? last : std::clamp(end, 0, last), QTextCursor::KeepAnchor);
        w->setTextCursor(cursor);
    }
}

// With a window the stored selection is refreshed from the cursor first. Qt gives the smaller
// position as the start, whichever way the user dragged.
void KtkMapMultiLineField::GetSelection(int* start, int* end)
{
    if (QPlainTextEdit* w = GetEditor()) {
        selectionStart_ = w->textCursor().selectionStart();
        selectionEnd_ = w->textCursor().selectionEnd();
    }
    if (start)
        *start = selectionStart_;
    if (end)
        *end = selectionEnd_;
}

void KtkMapMultiLineField::CollapseSelection() { SetSelection(selectionEnd_, selectionEnd_); }

void KtkMapMultiLineField::SelectAll()
{
    selectionStart_ = 0;
    selectionEnd_ = charCount();
    if (QPlainTextEdit* w = GetEditor())
        w->selectAll();
}

void KtkMapMultiLineField::DeleteSelection()
{
    if (QPlainTextEdit* w = GetEditor()) {
        // A deletion asked for by the program is also put to the change check and can be refused,
        // in which case the editor keeps its text.
        if (CheckSelectionDelete())
            w->textCursor().removeSelectedText();
        text_ = KtkMapBytes(w->toPlainText());
    }
    selectionStart_ = selectionEnd_ = 0;
}

void KtkMapMultiLineField::Clear()
{
    text_.clear();
    if (QPlainTextEdit* w = GetEditor()) {
        // An editable field is emptied as a deletion of the whole selection, which asks the check
        // and can be undone. A read-only one is cleared without asking, and its undo history goes
        // too.
        if (editable_) {
            w->selectAll();
            if (CheckSelectionDelete())
                w->textCursor().removeSelectedText();
        } else {
            w->clear();
        }
    }
    selectionStart_ = selectionEnd_ = 0;
}

// Edits text_ while there is no window. Character positions become byte offsets limited to the
// text, and an end before the start counts as the start, so nothing is removed. Replacing 1 to 3
// of "hello" with "XY" gives from 1, to 3, the text "hXYlo" and the caret at 3. A null text just
// deletes.
void KtkMapMultiLineField::replaceStored(int startChar, int endChar, const char* text)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text_.c_str());
    const int total = static_cast<int>(text_.size());
    const int from = std::min(KtkMbByteLength(bytes, std::max(startChar, 0)), total);
    const int to = std::max(from, std::min(KtkMbByteLength(bytes, std::max(endChar, 0)), total));
    const std::string inserted = text ? text : "";
    text_.replace(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from), inserted);
    // The replacement may have moved the string's memory, so bytes is no longer usable and the
    // pointer is taken anew. The caret is counted back from bytes to characters.
    const int caret = KtkMbCharCount(reinterpret_cast<const unsigned char*>(text_.c_str()), from + static_cast<int>(inserted.size()));
    selectionStart_ = selectionEnd_ = caret;
}

// insertText replaces whatever is selected, so callers place the selection first. The editor must
// exist.
void KtkMapMultiLineField::insertInWindow(const char* text)
{
    QPlainTextEdit* w = GetEditor();
    w->textCursor().insertText(KtkMapText(text ? text : ""));
    text_ = KtkMapBytes(w->toPlainText());
}

void KtkMapMultiLineField::ReplaceSelection(const char* text)
{
    if (GetEditor())
        insertInWindow(text);
    else
        replaceStored(std::min(selectionStart_, selectionEnd_), std::max(selectionStart_, selectionEnd_), text);
}

void KtkMapMultiLineField::InsertAt(const char* text, int position)
{
    if (GetEditor()) {
        // An empty selection at the position makes the insertion replace nothing.
        SetSelection(position, position);
        insertInWindow(text);
    } else {
        replaceStored(position, position, text);
    }
}

void KtkMapMultiLineField::ReplaceRange(int start, int end, const char* text)
{
    if (GetEditor()) {
        SetSelection(start, end);
        insertInWindow(text);
    } else {
        replaceStored(start, end, text);
    }
}

void KtkMapMultiLineField::InsertLine(const char* text, int line)
{
    QPlainTextEdit* w = GetEditor();
    if (!w)
        return;
    const int lines = w->document()->blockCount();
    line = std::clamp(line, 0, lines);
    if (line == 0) {
        SetCaretColumnLine(0, 0);
        insertInWindow(text);
        return;
    }
    const QTextBlock previous = w->document()->findBlockByNumber(line - 1);
    SetCaretColumnLine(previous.length() - 1, line - 1);
    insertInWindow("\n");
    insertInWindow(text);
}

void KtkMapMultiLineField::SetCaretColumnLine(int column, int line)
{
    QPlainTextEdit* w = GetEditor();
    if (!w)
        return;
    line = std::clamp(line, 0, w->document()->blockCount() - 1);
    const QTextBlock block = w->document()->findBlockByNumber(line);
    const int position = block.position() + std::clamp(column, 0, block.length() - 1);
    SetSelection(position, position);
}

void KtkMapMultiLineField::SetEditable(bool editable)
{
    editable_ = editable;
    if (QPlainTextEdit* w = GetEditor())
        w->setReadOnly(!editable);
}

void KtkMapMultiLineField::Scroll(int axis, int steps)
{
    QPlainTextEdit* w = GetEditor();
    if (!w)
        return;
    QScrollBar* bar = axis == 0 ? w->verticalScrollBar() : w->horizontalScrollBar();
    const int sign = steps < 0 ? -1 : 1;
    // steps is a code, not a distance: 2 and -2 move by a page, 1 and -1 by a single step. The
    // scroll bar itself stops at its ends.
    const int amount = (steps == 2 || steps == -2) ? bar->pageStep() : bar->singleStep();
    bar->setValue(bar->value() + sign * amount);
}

void KtkMapMultiLineField::ScrollToPosition(int position)
{
    QPlainTextEdit* w = GetEditor();
    if (!w)
        return;
    const QTextBlock block = w->document()->findBlock(position);
    w->verticalScrollBar()->setValue(block.blockNumber());     // the editor scrolls by lines: the value is the top line
}

// Both directions search as asked, with or without case.
bool KtkMapMultiLineField::Find(const char* text, bool forward, bool matchCase)
{
    QPlainTextEdit* w = GetEditor();
    if (!w || !text || !*text)
        return false;
    const QString all = w->toPlainText();
    const QString needle = KtkMapText(text);
    const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const QTextCursor cursor = w->textCursor();
    qsizetype hit;
    if (forward) {
        // The search starts behind the selection, so repeating it moves on from the hit selected
        // last. It does not wrap around at the end of the text.
        hit = all.indexOf(needle, cursor.selectionEnd(), cs);
    } else {
        // The last match that ends at or before the selection's start.
        const int before = cursor.selectionStart() - static_cast<int>(needle.size());
        // With "abcabc", the second "abc" selected and "abc" sought, before is 3 - 3 = 0 and the
        // first one is found. A negative start must be caught, because lastIndexOf would count it
        // from the end of the text.
        hit = before < 0 ? -1 : all.lastIndexOf(needle, before, cs);
    }
    if (hit < 0)
        return false;
    SetSelection(static_cast<int>(hit), static_cast<int>(hit + needle.size()));
    return true;
}

// The finished message appears only when the job went out whole.
void KtkMapMultiLineField::Print()
{
    QPlainTextEdit* w = GetEditor();
    if (!w)
        return;
    QPrinter printer;
    QPrintDialog dialog(&printer, w);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    // Printing the selection is offered just when there is one.
    dialog.setOption(QAbstractPrintDialog::PrintSelection, w->textCursor().hasSelection());
    if (KtkMapExecDialog(dialog) != QDialog::Accepted)
        return;
    if (printer.printRange() == QPrinter::Selection) {
        QTextDocument part;
        part.setDefaultFont(w->font());
        // selectedText marks line breaks with Unicode paragraph separators, so they are turned
        // into newlines before the part is printed from a document of its own in the editor's
        // font.
        part.setPlainText(w->textCursor().selectedText().replace(QChar::ParagraphSeparator, '\n'));
        part.print(&printer);
    } else {
        w->print(&printer);
    }
    // A job the printer refused or abandoned is no finished job.
    if (printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted)
        return;
    QMessageBox finished(QMessageBox::Information, KtkMapText(KtkIsJapanese() ? "\x8f\xee\x95\xf1" : "Information"),
                         KtkMapText(KtkMapPrintFinishedText()), QMessageBox::Ok, w);
    KtkMapExecDialog(finished);
}

void KtkMapMultiLineField::Copy()
{
    if (QPlainTextEdit* w = GetEditor())
        w->copy();
}

void KtkMapMultiLineField::Cut()
{
    QPlainTextEdit* w = GetEditor();
    if (!w || !CheckSelectionDelete())
        return;
    // Qt's cut does nothing in a read-only editor, so the lock is lifted for the call and then set
    // back from editable_. Paste does the same.
    w->setReadOnly(false);
    w->cut();
    w->setReadOnly(!editable_);
}

void KtkMapMultiLineField::Paste()
{
    QPlainTextEdit* w = GetEditor();
    if (!w || !CheckPaste())
        return;
    w->setReadOnly(false);
    w->paste();
    w->setReadOnly(!editable_);
}

// Converts the cursor's character positions to the byte offsets that change events use. If a
// two-byte character precedes "ab" and "a" is selected, positions 1 and 2 become 2 and 3. The
// editor must exist.
void KtkMapMultiLineField::byteSelection(int& start, int& end) const
{
    QPlainTextEdit* w = GetEditor();
    const QString text = w->toPlainText();
    start = byteLength(text.left(w->textCursor().selectionStart()));
    end = byteLength(text.left(w->textCursor().selectionEnd()));
}

// Sends the proposed change along with text_ as the text before it, so it must be called before
// the editor is altered. A null text with length 0 reports a deletion; a result of 0 means
// refused.
int KtkMapMultiLineField::sendChange(const char* text, int length, int start, int end)
{
    return KtkMapSendTextChange(GetOwner(), text, length, start, end, text_.c_str());
}

bool KtkMapMultiLineField::CheckTypedText(const QString& typed)
{
    const std::string bytes = KtkMapBytes(typed);
    int start, end;
    byteSelection(start, end);
    // A lone byte of 127 or more is let through without an event; a longer sequence is reported.
    if (bytes.size() == 1 && static_cast<unsigned char>(bytes[0]) >= 127)
        return true;
    return sendChange(bytes.c_str(), static_cast<int>(bytes.size()), start, end) != 0;
}

bool KtkMapMultiLineField::CheckBackspace()
{
    int start, end;
    byteSelection(start, end);
    if (start != end)
        return sendChange(nullptr, 0, start, end) != 0;
    // At the start of the text there is nothing to delete, so the key goes on without an event.
    if (start == 0)
        return true;
    const QString text = GetEditor()->toPlainText();
    const int caret = GetEditor()->textCursor().position();
    // The reported range is the one character before the caret: 2 to 3 for "abc" with the caret at
    // its end, and two bytes wide if that character takes two.
    return sendChange(nullptr, 0, byteLength(text.left(caret - 1)), start) != 0;
}

bool KtkMapMultiLineField::CheckForwardDelete()
{
    int start, end;
    byteSelection(start, end);
    if (start != end)
        return sendChange(nullptr, 0, start, end) != 0;
    const QString text = GetEditor()->toPlainText();
    const int caret = GetEditor()->textCursor().position();
    // At the end of the text no event is sent. Otherwise the range covers the one character after
    // the caret, measured in bytes as in CheckBackspace.
    if (caret >= text.size())
        return true;
    return sendChange(nullptr, 0, start, byteLength(text.left(caret + 1))) != 0;
}

bool KtkMapMultiLineField::CheckSelectionDelete()
{
    int start, end;
    byteSelection(start, end);
    // Without a selection the answer is yes and no event is sent.
    return start == end || sendChange(nullptr, 0, start, end) != 0;
}

bool KtkMapMultiLineField::CheckPaste()
{
    const QString clip = qGuiApp ? QGuiApplication::clipboard()->text() : QString();
    // A clipboard without text refuses the paste before any event, so the Paste key then beeps.
    if (clip.isEmpty())
        return false;
    const std::string bytes = KtkMapBytes(clip);
    int start, end;
    byteSelection(start, end);
    return sendChange(bytes.c_str(), static_cast<int>(bytes.size()), start, end) != 0;
}

bool KtkMapMultiLineField::CheckUndo()
{
    const std::string whole = KtkMapBytes(GetEditor()->toPlainText());
    // The event carries the text as it stands before the undo, reported as replacing bytes 0 to
    // text_.size(). A handler sees the whole field, not the part that the undo will change.
    return sendChange(whole.c_str(), static_cast<int>(whole.size()), 0, static_cast<int>(text_.size())) != 0;
}

// Runs on the editor's textChanged, whether the user or a call such as insertInWindow altered the
// text. The next sendChange and TextCommit depend on text_ being current.
void KtkMapMultiLineField::OnTextChanged()
{
    text_ = KtkMapBytes(GetEditor()->toPlainText());
    changed_ = 1;
}

void KtkMapMultiLineField::OnFocusOut()
{
    SendFocusOut();
    if (changed_ != 1)
        return;
    // Cleared before the dispatch, so that a handler which makes the field lose the focus again
    // does not cause a second commit.
    changed_ = 0;
    KtkEvent event(KtkEv::TextCommit);
    event.target = GetOwner();
    event.targetBox = *GetOwner()->GetGeometryBox();
    event.SetText(text_.c_str());
    dispatch(event);
}

bool KtkMapMultiLineField::OnDoubleClick(int button, const QPoint& point)
{
    KtkEvent event(KtkEv::DoubleClick);
    event.button = button;
    event.position = {point.x(), point.y()};
    event.target = GetOwner();
    event.modifiers = KtkMapGetModifiers();
    event.result = 0;
    dispatch(event);
    return event.result != 0;
}

QMenu* KtkMapMultiLineField::PrepareContextMenu()
{
    QPlainTextEdit* w = GetEditor();
    if (!w)
        return nullptr;
    // The menu is built at the first request and then reused, so its language is settled at that
    // time. Its actions hold this pointer, which is sound because the destructor deletes the menu.
    if (!contextMenu_) {
        const bool japanese = KGetMbCodeSet() == kShiftJisCodeSet;
        contextMenu_ = new QMenu;
        auto add = [this](const char* english, const char* japaneseText, bool jp, auto action) {
            QAction* a = contextMenu_->addAction(KtkMapText(jp ? japaneseText : english));
            QObject::connect(a, &QAction::triggered, a, action);
            return a;
        };
        add("&Undo", "\x8c\xb3\x82\xc9\x96\xdf\x82\xb7\x28\x26\x55\x29", japanese, [this] {
            // Menu choices do not pass through keyPressEvent, so the undo has to be put to the
            // check here; Cut, Paste and DeleteSelection ask by themselves.
            if (CheckUndo())
                GetEditor()->undo();
        });
        contextMenu_->addSeparator();
        add("Cu&t", "\x90\xd8\x82\xe8\x8e\xe6\x82\xe8\x28\x26\x54\x29", japanese, [this] { Cut(); });
        add("&Copy", "\x83\x52\x83\x73\x81\x5b\x28\x26\x43\x29", japanese, [this] { Copy(); });
        add("&Paste", "\x93\x5c\x82\xe8\x95\x74\x82\xaf\x28\x26\x50\x29", japanese, [this] { Paste(); });
        add("&Delete", "\x8d\xed\x8f\x9c\x28\x26\x44\x29", japanese, [this] { DeleteSelection(); });
        contextMenu_->addSeparator();
        add("Select &All", "\x82\xb7\x82\xd7\x82\xc4\x91\x49\x91\xf0\x28\x26\x41\x29", japanese, [this] { SelectAll(); });
    }
    const QList<QAction*> actions = contextMenu_->actions();
    const bool selection = w->textCursor().hasSelection();
    // The indexes count the separators: 0 undo, 2 cut, 3 copy, 4 paste, 5 delete, 7 select all,
    // with separators at 1 and 6. An entry added above must shift them. The states are set anew at
    // each opening.
    actions[0]->setEnabled(editable_ && w->document()->isUndoAvailable());
    actions[2]->setEnabled(editable_ && selection);
    actions[3]->setEnabled(selection);
    actions[4]->setEnabled(editable_);
    actions[5]->setEnabled(editable_ && selection);
    actions[7]->setEnabled(!text_.empty());
    return contextMenu_;
}
