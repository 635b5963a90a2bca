// The text field and spin field peers: their Qt line edits, the checks of every change, commit and
// revert, and the spin field's parse and arrows.
#include "toolkit/qt/ktk_map_text_field.h"

#include "toolkit/ktk_event.h"
#include "toolkit/ktk_kinds.h"
#include "toolkit/ktk_list.h"
#include "toolkit/ktk_mb_text.h"
#include "toolkit/ktk_session.h"
#include "toolkit/ktk_text.h"
#include "toolkit/qt/ktk_map_control.h"
#include "toolkit/qt/ktk_map_draw.h"
#include "toolkit/qt/ktk_map_messages.h"
#include "toolkit/qt/ktk_map_session.h"
#include "toolkit/qt/ktk_map_text.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Shared by all text fields. OnFocusOut raises it only while the focus-out handlers and the commit
// run, and SetFocus reads it.
bool focusToButton = false;

// Qt counts positions in QString units, the toolkit in bytes of the process code set. In Shift-JIS
// the text "a" plus one kanji is 2 units but 3 bytes, so each position has to pass through here
// before it goes to the owner.
int byteLength(const QString& text) { return static_cast<int>(KtkMapBytes(text).size()); }

// The line edit of a text field or spin field: keys, focus, Enter and Escape go to the peer first.
template <class Peer>
class EditWidget : public QLineEdit, public KtkMapPeerLink {
public:
    EditWidget(Peer* peer, QWidget* parent) : QLineEdit(parent)
    {
        // Every handler below tests this link and falls back to the plain QLineEdit behaviour when
        // it is null.
        linkedPeer = peer;
        setContextMenuPolicy(Qt::NoContextMenu);     // every change goes through the checked keys
        setDragEnabled(false);
        setAcceptDrops(false);
    }

protected:
    Peer* peer() const { return static_cast<Peer*>(linkedPeer); }
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    bool event(QEvent* e) override;
};

// The text field's keys: deletions, pastes, undo and typed characters are checked before the control
// applies them; a refused one beeps.
template <>
void EditWidget<KtkMapTextField>::keyPressEvent(QKeyEvent* e)
{
    KtkMapTextField* p = peer();
    if (!p) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    // Only Shift and Control are kept, so that a keypad or Alt flag does not upset the equality
    // tests below.
    const Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    bool allowed = true;
    if (e->matches(QKeySequence::Paste) || (e->key() == Qt::Key_Insert && mods == Qt::ShiftModifier)) {
        // The checked line is inserted here and the base class is not called, since it would paste
        // the whole clipboard. insert() replaces the selection, which is the same range CheckPaste
        // announced.
        std::string line;
        if (p->CheckPaste(line))
            insert(KtkMapText(line.c_str()));
        else
            QApplication::beep();
        return;
    }
    // Undo goes back to the last committed text in one step instead of walking through Qt's own
    // undo history. A refusal is silent, and the key is used up either way.
    if (e->matches(QKeySequence::Undo)) {
        if (p->CheckUndo()) {
            setText(KtkMapText(p->GetSavedText().c_str()));
            setModified(false);
        }
        return;
    }
    // The first matching case decides. Backspace and similar keys carry a control character below
    // 32 as their text, so they never reach the typed text check at the end; keys that match no
    // case go on to the control unchecked.
    if (e->key() == Qt::Key_Backspace && mods == Qt::NoModifier)
        allowed = p->CheckBackspace();
    else if (e->key() == Qt::Key_Delete && mods == Qt::NoModifier)
        allowed = p->CheckForwardDelete();
    else if ((e->key() == Qt::Key_Delete && mods == Qt::ShiftModifier) || e->matches(QKeySequence::Cut))
        allowed = p->CheckSelectionDelete();
    else if (!e->text().isEmpty() && e->text().at(0).unicode() >= 32 && !(mods & Qt::ControlModifier))
        allowed = p->CheckTypedText(e->text());
    if (allowed)
        QLineEdit::keyPressEvent(e);
}

template <>
void EditWidget<KtkMapTextField>::focusInEvent(QFocusEvent* e)
{
    // The peer goes first, so the read-only state is up to date before Qt handles the focus.
    if (peer())
        peer()->OnFocusIn();
    QLineEdit::focusInEvent(e);
}

template <>
void EditWidget<KtkMapTextField>::focusOutEvent(QFocusEvent* e)
{
    // Qt finishes its own handling before the peer may commit. By now focusWidget() already names
    // the new holder of the focus, which is how a move to a push button is recognised.
    QLineEdit::focusOutEvent(e);
    if (peer())
        peer()->OnFocusOut(qobject_cast<QPushButton*>(QApplication::focusWidget()) != nullptr);
}

template <>
bool EditWidget<KtkMapTextField>::event(QEvent* e)
{
    const int type = e->type();
    // These messages come from the window's key handling for Enter and Escape. The accepted flag
    // is the answer: accepted means the key is used up, otherwise the window goes on to its
    // default or cancel button.
    if ((type == KtkMapCommitText || type == KtkMapCancelText) && peer()) {
        if (type == KtkMapCommitText)
            e->setAccepted(peer()->Commit() == 1);
        else if (!isModified())
            e->setAccepted(false);
        else {
            // Only a changed field uses up Escape, so the first Escape reverts the text and a
            // second one reaches the cancel button.
            peer()->Revert();
            e->setAccepted(true);
        }
        return true;
    }
    return QLineEdit::event(e);
}

// The spin field's keys: only digits, signs and points are typed; the arrow keys move the value.
template <>
void EditWidget<KtkMapSpinField>::keyPressEvent(QKeyEvent* e)
{
    KtkMapSpinField* p = peer();
    // The arrows step the value and never reach the line edit.
    if (p && (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down)) {
        p->OnArrow(e->key() == Qt::Key_Up ? 1 : -1);
        return;
    }
    const QString typed = e->text();
    // Keys without text, such as the cursor keys, and control characters up to 31, such as
    // Backspace, skip this check and go on to the line edit.
    if (p && !typed.isEmpty() && typed.at(0).unicode() > 31) {
        // Text of more than one character stands as 'x', which is not numeric and is therefore
        // refused.
        const char c = typed.size() == 1 ? static_cast<char>(typed.at(0).unicode()) : 'x';
        const bool numeric = (c >= '0' && c <= '9') || c == '-' || c == '.';
        auto* owner = static_cast<KtkSpinField*>(p->GetOwner());
        if (owner->GetFormat() == KtkSpinReadOnly || !numeric) {
            QApplication::beep();
            return;
        }
    }
    QLineEdit::keyPressEvent(e);
}

template <>
void EditWidget<KtkMapSpinField>::focusInEvent(QFocusEvent* e)
{
    if (peer()) {
        peer()->SendFocusIn();
        peer()->SelectAll();
    }
    QLineEdit::focusInEvent(e);
}

template <>
void EditWidget<KtkMapSpinField>::focusOutEvent(QFocusEvent* e)
{
    // Parse is called for its effect: it takes the typed text into the value or puts the last
    // accepted text back. The focus-out handlers run before that.
    if (peer()) {
        peer()->SendFocusOut();
        peer()->Parse();
    }
    QLineEdit::focusOutEvent(e);
}

template <>
bool EditWidget<KtkMapSpinField>::event(QEvent* e)
{
    const int type = e->type();
    if ((type == KtkMapCommitText || type == KtkMapCancelText) && peer()) {
        // As in the text field, the accepted flag tells the window whether Enter or Escape was
        // used up.
        e->setAccepted(type == KtkMapCommitText ? peer()->OnEnter() : peer()->OnEscape());
        return true;
    }
    return QLineEdit::event(e);
}

// The up and down arrows at a spin field's right edge.
class SpinButton : public QWidget {
public:
    SpinButton(KtkMapSpinField* peer, QWidget* parent) : QWidget(parent), peer_(peer) {}
    KtkMapSpinField* peer_;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QStyleOption option;
        option.initFrom(this);
        // With an odd height the lower arrow gets the extra pixel: a height of 21 gives 10 above
        // and 11 below.
        const int half = height() / 2;
        painter.fillRect(rect(), palette().button());
        option.rect = QRect(0, 0, width(), half);
        style()->drawPrimitive(QStyle::PE_IndicatorArrowUp, &option, &painter, this);
        option.rect = QRect(0, half, width(), height() - half);
        style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &option, &painter, this);
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        // The upper half steps up and the lower half down, one step for each press; holding the
        // button does not repeat.
        if (peer_ && e->button() == Qt::LeftButton)
            peer_->OnArrow(e->position().y() < height() / 2.0 ? 1 : -1);
    }
};

}  // namespace

bool KtkMapTextFocusToButton() { return focusToButton; }

// ---- Text fields ----

KtkMapTextField::KtkMapTextField(KtkObjectBase* owner, const char* text, int width, bool editable, bool visible)
    : KtkMapSingleLinePeer<KtkMapPeer<KtkTextPeer>>(owner), text_(text ? text : ""), saved_(text_), width_(width),
      editable_(editable), visible_(visible)
{
    // A width of 0 takes the byte length of the initial text as the number of columns that
    // AdjustSize measures.
    if (width_ == 0 && text)
        width_ = static_cast<int>(std::strlen(text));
}

KtkMapTextField::~KtkMapTextField()
{
    // commandId_ stays 0 until CreatePeerWindow has run, so a peer that never had a window has
    // nothing to unregister.
    if (KtkMapSession* session = KtkMapSession::Get(); session && commandId_)
        session->UnregisterCommand(commandId_);
}

KtkTextField* KtkMapTextField::field() const { return static_cast<KtkTextField*>(GetOwner()); }
QLineEdit* KtkMapTextField::edit() const { return static_cast<QLineEdit*>(GetWindow()); }

void KtkMapTextField::CreatePeerWindow(KtkObjectBase* parent)
{
    auto* w = new EditWidget<KtkMapTextField>(this, ParentWindowFor(parent, &geometryOffset_));
    // Set before textChanged is connected, so the initial text does not run OnTextChanged.
    w->setText(KtkMapText(text_.c_str()));
    w->setReadOnly(!editable_);
    w->setEchoMode(visible_ ? QLineEdit::Normal : QLineEdit::Password);
    const int alignment = field()->GetAlignment();
    // 4 centres and 1 aligns right; every other value aligns left.
    w->setAlignment(alignment == 4 ? Qt::AlignHCenter : alignment == 1 ? Qt::AlignRight : Qt::AlignLeft);
    KtkMapApplyControlColors(w, GetOwner());
    // The widget is the connection's context, so the connection ends with it. The peer is looked
    // up at each signal instead of being captured, so a cleared link turns the handler off.
    QObject::connect(w, &QLineEdit::textChanged, w, [w] {
        if (w->linkedPeer)
            static_cast<KtkMapTextField*>(w->linkedPeer)->OnTextChanged();
    });
    setWindow(w);
    commandId_ = KtkAllocCommandId(GetOwner(), nullptr);
    // Only an owner of size 0 by 0 is fitted to its text; one with either side set keeps its size.
    if (KgeoPoint size; GetOwner()->GetSize(size).x == 0 && size.y == 0) {
        AdjustSize(size);
        GetOwner()->Resize(size);
    }
    baseSetGeometry(*GetOwner()->GetGeometryBox());
    // Applies a selection that was stored while there was no window.
    SetSelection(selectionStart_, selectionEnd_);
    // The modified flag decides whether leaving the field commits, so the field has to start out
    // unmodified.
    w->setModified(false);
    w->setEnabled(GetOwner()->IsEnabledFlag() != 0);
}

void KtkMapTextField::AdjustSize(KgeoPoint& size)
{
    const KgeoPoint m = KtkMapMeasureOwnerText(GetOwner(), nullptr, width_);
    size = {m.x + 2 * (KtkEdgeWidth + KtkBorderWidth), m.y + 3 * (KtkEdgeHeight + KtkBorderHeight)};
}

bool KtkMapTextField::SetText(const char* text)
{
    // The text is stored even without a window, and CreatePeerWindow shows it later; false only
    // says that no window has taken it.
    text_ = text ? text : "";
    QLineEdit* w = edit();
    if (!w)
        return false;
    // setText clears the modified flag, so a text set by the program is not committed when the
    // focus leaves. saved_ is left alone, so Revert and undo still go back to the last committed
    // text.
    w->setText(KtkMapText(text_.c_str()));
    if (field()->IsCaretAtStart())
        SetSelection(0, 0);
    else
        w->setCursorPosition(static_cast<int>(w->text().size()));
    return true;
}

const char* KtkMapTextField::GetText()
{
    // The window's text is read afresh. The returned pointer refers to text_ and is good only
    // until text_ changes again.
    if (QLineEdit* w = edit())
        text_ = KtkMapBytes(w->text());
    return text_.c_str();
}

void KtkMapTextField::SetSelection(int start, int end)
{
    selectionStart_ = start;
    selectionEnd_ = end;
    // QLineEdit takes a start and a length: a selection from 2 to 5 becomes start 2, length 3.
    if (QLineEdit* w = edit())
        w->setSelection(start, end - start);
}

void KtkMapTextField::GetSelection(int* start, int* end)
{
    if (QLineEdit* w = edit()) {
        // Without a selection selectionStart() is -1, so the caret stands for both ends.
        if (w->hasSelectedText()) {
            selectionStart_ = w->selectionStart();
            selectionEnd_ = w->selectionEnd();
        } else {
            selectionStart_ = selectionEnd_ = w->cursorPosition();
        }
    }
    // Either pointer may be null when the caller wants only one end.
    if (start)
        *start = selectionStart_;
    if (end)
        *end = selectionEnd_;
}

void KtkMapTextField::CollapseSelection()
{
    selectionStart_ = selectionEnd_;
    if (QLineEdit* w = edit())
        w->setCursorPosition(selectionEnd_);
}

void KtkMapTextField::SelectAll()
{
    selectionStart_ = 0;
    // The end is counted in characters, like the positions of the line edit, not in bytes: a
    // double-byte character counts once.
    selectionEnd_ = KtkMbCharCount(reinterpret_cast<const unsigned char*>(text_.c_str()), static_cast<int>(text_.size()));
    if (QLineEdit* w = edit())
        w->selectAll();
}

void KtkMapTextField::SetFocus()
{
    // While focus is moving to a button, a handler of the commit cannot pull it back into a field,
    // so the button keeps it.
    if (!focusToButton)
        baseSetFocus();
}

int KtkMapTextField::Commit()
{
    // Called for its effect: it brings text_ up to date with the window before the text is saved
    // and sent.
    GetText();
    saved_ = text_;
    // Cleared before the event goes out. If a handler moves the focus away, OnFocusOut then finds
    // the field unmodified and does not commit a second time.
    if (QLineEdit* w = edit())
        w->setModified(false);
    KtkEvent event(KtkEv::TextCommit);
    event.target = GetOwner();
    event.targetBox = *GetOwner()->GetGeometryBox();
    event.SetText(text_.c_str());
    // Without a handler the answer stays 0, so Enter goes on to the default button; only an answer
    // of 1 uses it up.
    event.result = 0;
    dispatch(event);
    return event.result;
}

void KtkMapTextField::Revert()
{
    // No event announces the revert; setText only leads to OnTextChanged, which copies the same
    // text back.
    text_ = saved_;
    if (QLineEdit* w = edit()) {
        w->setText(KtkMapText(text_.c_str()));
        w->setModified(false);
    }
}

void KtkMapTextField::byteSelection(int& start, int& end) const
{
    // The window must exist: edit() is used here without a null test. The checks that call this
    // answer keys of that window.
    QLineEdit* w = edit();
    const QString text = w->text();
    // Without a selection the range is empty and both ends lie at the caret.
    const int from = w->hasSelectedText() ? w->selectionStart() : w->cursorPosition();
    const int to = w->hasSelectedText() ? w->selectionEnd() : from;
    // With two kanji in Shift-JIS and the caret between them, from is 1 and start becomes 2.
    start = byteLength(text.left(from));
    end = byteLength(text.left(to));
}

int KtkMapTextField::sendChange(const char* text, int length, int start, int end)
{
    // The last argument is the text before the change; start and end are byte offsets into it. An
    // answer of 0 vetoes the change.
    return KtkMapSendTextChange(GetOwner(), text, length, start, end, GetText());
}

bool KtkMapTextField::CheckTypedText(const QString& typed)
{
    const std::string bytes = KtkMapBytes(typed);
    int start, end;
    byteSelection(start, end);
    // Every mode but the free one counts as restricted, read-only included.
    const bool restricted = field()->GetInputMode() != KtkInputFree;
    if (bytes.size() != 1) {
        // Double-byte characters are refused silently in a restricted mode.
        if (restricted)
            return false;
        // In free mode a double-byte character, or several characters arriving together, is
        // announced as one change.
        return sendChange(bytes.c_str(), static_cast<int>(bytes.size()), start, end) != 0;
    }
    const auto c = static_cast<unsigned char>(bytes[0]);
    if (c < 32)
        return true;
    // The owner judges the byte together with the range it would replace, so a rule may depend on
    // the position.
    if (!field()->IsValidChar(c, start, end, nullptr)) {
        QApplication::beep();
        return false;
    }
    if (c >= 127)
        return true;
    // A veto by a handler drops the character without a beep, unlike a character the input mode
    // refuses.
    return sendChange(bytes.c_str(), 1, start, end) != 0;
}

namespace {

// Hands the answer through, so a check can beep and return in one statement.
bool beepUnless(bool allowed)
{
    if (!allowed)
        QApplication::beep();
    return allowed;
}

}  // namespace

bool KtkMapTextField::CheckBackspace()
{
    if (field()->GetInputMode() == KtkInputReadOnly)
        return beepUnless(false);
    int start, end;
    byteSelection(start, end);
    // A null text of length 0 announces a pure removal of the bytes from start to end.
    if (start != end)
        return beepUnless(sendChange(nullptr, 0, start, end) != 0);
    // At the start of the text there is nothing to remove: no event is sent, and the control may
    // handle the key without effect.
    if (start == 0)
        return true;
    const QString text = edit()->text();
    const int caret = edit()->cursorPosition();
    // The range covers the one character before the caret, whatever its byte length. After two
    // kanji in Shift-JIS the caret is 2 and start is 4; left(1) has 2 bytes, so bytes 2 to 4 are
    // announced.
    return beepUnless(sendChange(nullptr, 0, byteLength(text.left(caret - 1)), start) != 0);
}

bool KtkMapTextField::CheckForwardDelete()
{
    if (field()->GetInputMode() == KtkInputReadOnly)
        return beepUnless(false);
    int start, end;
    byteSelection(start, end);
    if (start != end)
        return beepUnless(sendChange(nullptr, 0, start, end) != 0);
    const QString text = edit()->text();
    const int caret = edit()->cursorPosition();
    // At the end of the text the key changes nothing, so it passes without an event.
    if (caret >= text.size())
        return true;
    // The range runs to the end of the next character: in "a" plus a kanji with the caret at 1,
    // bytes 1 to 3 in Shift-JIS.
    return beepUnless(sendChange(nullptr, 0, start, byteLength(text.left(caret + 1))) != 0);
}

bool KtkMapTextField::CheckSelectionDelete()
{
    if (field()->GetInputMode() == KtkInputReadOnly)
        return beepUnless(false);
    int start, end;
    byteSelection(start, end);
    // An empty selection passes without an event because cutting it changes nothing.
    return start == end || beepUnless(sendChange(nullptr, 0, start, end) != 0);
}

bool KtkMapTextField::CheckPaste(std::string& firstLine)
{
    // No beep here: the key handler beeps for every refused paste.
    if (field()->GetInputMode() == KtkInputReadOnly || !qGuiApp)
        return false;
    const QString clip = QGuiApplication::clipboard()->text();
    if (clip.isEmpty())
        return false;
    // Converted before the cut, so the checks see the bytes that will be inserted. "ab\r\ncd"
    // gives "ab", and a text without a line end is taken whole. Both bytes of a Shift-JIS
    // character lie above the line end codes, so the cut cannot split one.
    const std::string all = KtkMapBytes(clip);
    // A line ends at its line feed or at a carriage return (a clipboard filled on another system): neither
    // belongs in a one-line field.
    firstLine = all.substr(0, all.find_first_of("\r\n"));
    if (!field()->IsValidText(firstLine.c_str()))
        return false;
    int start, end;
    byteSelection(start, end);
    return sendChange(firstLine.c_str(), static_cast<int>(firstLine.size()), start, end) != 0;
}

bool KtkMapTextField::CheckUndo()
{
    if (field()->GetInputMode() == KtkInputReadOnly)
        return false;
    edit()->setModified(false);
    // GetText also refreshes text_. Undo is announced as one change that replaces all bytes from 0
    // to current with the saved text.
    const int current = static_cast<int>(std::strlen(GetText()));
    return sendChange(saved_.c_str(), static_cast<int>(saved_.size()), 0, current) != 0;
}

void KtkMapTextField::OnTextChanged() { text_ = KtkMapBytes(edit()->text()); }

void KtkMapTextField::OnFocusIn()
{
    // Worked out at each focus-in, so an input mode changed since the last time takes effect
    // before anything is typed.
    edit()->setReadOnly(field()->GetInputMode() == KtkInputReadOnly || !editable_);
    SendFocusIn();
    // With everything selected, the first typed character replaces the old text.
    edit()->selectAll();
}

void KtkMapTextField::OnFocusOut(bool toButton)
{
    // Raised before the handlers run, since both the focus-out event and the commit may call
    // SetFocus.
    focusToButton = toButton;
    SendFocusOut();
    // Only text the user has changed is committed; setText and a finished commit leave the flag
    // clear.
    if (edit()->isModified())
        Commit();
    // The flag is shared, so leaving it up would stop SetFocus for every text field.
    focusToButton = false;
}

// ---- Spin fields ----

KtkMapSpinField::KtkMapSpinField(KtkObjectBase* owner) : KtkMapSingleLinePeer<KtkMapPeer<KtkTextPeer>>(owner)
{
    auto* field = static_cast<KtkSpinField*>(owner);
    shown_ = field->FormatValue(field->GetValue()).Text();
}

KtkMapSpinField::~KtkMapSpinField()
{
    // The button is a sibling of the line edit under the same parent, so it does not go away with
    // the edit.
    delete button_;
    if (KtkMapSession* session = KtkMapSession::Get(); session && commandId_)
        session->UnregisterCommand(commandId_);
}

KtkSpinField* KtkMapSpinField::spin() const { return static_cast<KtkSpinField*>(GetOwner()); }
QLineEdit* KtkMapSpinField::edit() const { return static_cast<QLineEdit*>(GetWindow()); }

void KtkMapSpinField::CreatePeerWindow(KtkObjectBase* parent)
{
    QWidget* parentWindow = ParentWindowFor(parent, &geometryOffset_);
    auto* w = new EditWidget<KtkMapSpinField>(this, parentWindow);
    w->setAlignment(Qt::AlignRight);
    KtkMapApplyControlColors(w, GetOwner());
    QObject::connect(w, &QLineEdit::textChanged, w, [w] {
        if (w->linkedPeer)
            static_cast<KtkMapSpinField*>(w->linkedPeer)->OnTextChanged();
    });
    setWindow(w);
    button_ = new SpinButton(this, parentWindow);
    commandId_ = KtkAllocCommandId(GetOwner(), nullptr);
    if (KgeoPoint size; GetOwner()->GetSize(size).x == 0 && size.y == 0) {
        AdjustSize(size);
        GetOwner()->Resize(size);
    }
    // This peer's own SetGeometry is used because it also places the button, which therefore has
    // to exist by now.
    SetGeometry(*GetOwner()->GetGeometryBox());
    SetValue(spin()->GetValue());
    w->setEnabled(GetOwner()->IsEnabledFlag() != 0);
    button_->setEnabled(GetOwner()->IsEnabledFlag() != 0);
}

void KtkMapSpinField::AdjustSize(KgeoPoint& size)
{
    const KgeoPoint m = KtkMapMeasureOwnerText(GetOwner(), nullptr, spin()->GetColumns());
    size = {m.x + 2 * (KtkEdgeWidth + KtkVScrollWidth + KtkBorderWidth), m.y + 3 * (KtkEdgeHeight + KtkBorderHeight)};
}

// The arrows take the field's right end, as wide as a scroll bar.
void KtkMapSpinField::placeButton()
{
    QLineEdit* w = edit();
    if (!w || !button_)
        return;
    // The button takes the scroll bar's width, or 16 where none is known, but at most half the
    // field: a field 20 wide gives it 10.
    const int width = std::min(KtkVScrollWidth > 0 ? KtkVScrollWidth : 16, w->width() / 2);
    const QRect r = w->geometry();
    // Narrows the edit from the full field width, so the base placement has to run before each
    // call. A field 100 wide with a button of 16 leaves the edit 84; a second call without that
    // placement would cut it to 68.
    w->setGeometry(r.x(), r.y(), r.width() - width, r.height());
    button_->setGeometry(r.x() + r.width() - width, r.y(), width, r.height());
    // The arrows follow the edit's own shown state: a layout before the window is shown must not leave
    // them hidden once it is.
    button_->setVisible(w->isVisibleTo(w->parentWidget()));
}

void KtkMapSpinField::Resize(const KgeoPoint& size)
{
    baseResize(size);
    placeButton();
}

void KtkMapSpinField::SetGeometry(const KgeoBox& box)
{
    baseSetGeometry(box);
    placeButton();
}

void KtkMapSpinField::Show()
{
    // The base shows only the line edit; the button is a widget of its own and has to follow.
    baseShow();
    if (button_)
        button_->show();
}

void KtkMapSpinField::Hide()
{
    baseHide();
    if (button_)
        button_->hide();
}

void KtkMapSpinField::SetRange(int, int)
{
    // The arrows move the owner's value, which the owner keeps in its range.
}

void KtkMapSpinField::SetValue(int value)
{
    QLineEdit* w = edit();
    // Nothing is lost without a window: CreatePeerWindow fetches the owner's value and calls this
    // again.
    if (!w)
        return;
    // setText emits textChanged at once. While setting_ is up OnTextChanged ignores it, so a value
    // set by the program is not parsed back or reported as a TextChange.
    setting_ = 1;
    shown_ = spin()->FormatValue(value).Text();
    w->setText(KtkMapText(shown_.c_str()));
    w->setCursorPosition(static_cast<int>(w->text().size()));
    setting_ = 0;
}

const char* KtkMapSpinField::GetText()
{
    QLineEdit* w = edit();
    // Without a window the answer is null, not the formatted text held in shown_.
    if (!w)
        return nullptr;
    shown_ = KtkMapBytes(w->text());
    return shown_.c_str();
}

void KtkMapSpinField::SelectAll()
{
    if (QLineEdit* w = edit())
        w->selectAll();
}

void KtkMapSpinField::restore()
{
    QLineEdit* w = edit();
    // setting_ is not raised, so the restored text is parsed again through OnTextChanged. This
    // cannot go on without end: setText emits nothing when the text stays the same.
    w->setText(KtkMapText(shown_.c_str()));
    w->setCursorPosition(static_cast<int>(w->text().size()));
}

bool KtkMapSpinField::Parse()
{
    QLineEdit* w = edit();
    if (!w)
        return false;
    const std::string typed = KtkMapBytes(w->text());
    KString shown;
    shown.Assign(shown_.c_str());
    // ParseText receives the last accepted text in shown and leaves the text to display there. The
    // verdict decides what happens to the window.
    switch (spin()->ParseText(typed.c_str(), shown)) {
    case KtkSpinParse::Accepted:
        shown_ = shown.Text();
        return true;
    case KtkSpinParse::Rewritten:
        // Stored before setText, because the nested OnTextChanged parses against shown_.
        shown_ = shown.Text();
        w->setText(KtkMapText(shown_.c_str()));     // parsed again on its own change
        return true;
    case KtkSpinParse::Restored:
        restore();
        return false;
    // The typed text stays in the window as it is, while shown_ keeps the last accepted one.
    case KtkSpinParse::Ignored:
        break;
    }
    return false;
}

void KtkMapSpinField::OnTextChanged()
{
    // setting_ is tested first, so text set by SetValue is not even parsed.
    if (setting_ || !Parse())
        return;
    KtkEvent event(KtkEv::TextChange);
    event.target = GetOwner();
    event.targetBox = *GetOwner()->GetGeometryBox();
    event.value = spin()->GetValue();
    event.SetText(shown_.c_str());
    dispatch(event);
}

bool KtkMapSpinField::OnEnter()
{
    // Text that does not stand uses up Enter, so it cannot press the window's default button.
    if (!Parse())
        return true;
    // Otherwise the handlers decide: a nonzero answer keeps Enter from the default button.
    return KtkMapSendSimple(KtkEv::ValueChange, GetOwner(), spin()->GetValue(), 0) != 0;
}

bool KtkMapSpinField::OnEscape()
{
    // When the window already shows the last accepted text there is nothing to take back, and
    // Escape is left for the cancel button.
    if (KtkMapBytes(edit()->text()) == shown_)
        return false;
    restore();
    return true;
}

// The event carries the value the field holds after clamping, so that a handler never sees a value
// outside the range. The step is taken in 64 bits: at the ends of the int range it stays there instead of
// wrapping to the other end.
void KtkMapSpinField::OnArrow(int delta)
{
    const std::int64_t next = static_cast<std::int64_t>(spin()->GetValue()) + delta;
    spin()->SetValue(static_cast<int>(std::clamp<std::int64_t>(next, INT32_MIN, INT32_MAX)));
    // Sent after every step, even when the range kept the value where it was.
    KtkMapSendSimple(KtkEv::ValueChange, GetOwner(), spin()->GetValue());
}
