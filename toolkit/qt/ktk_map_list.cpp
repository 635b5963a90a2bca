// The list box, check list, radio list and option list peers.
#include "toolkit/qt/ktk_map_list.h"

#include "foundation/k_mb_code_set.h"
#include "toolkit/ktk_bitmap.h"
#include "toolkit/ktk_button.h"
#include "toolkit/ktk_event.h"
#include "toolkit/ktk_kinds.h"
#include "toolkit/ktk_list.h"
#include "toolkit/ktk_session.h"
#include "toolkit/qt/ktk_map_bitmap.h"
#include "toolkit/qt/ktk_map_color_names.h"
#include "toolkit/qt/ktk_map_control.h"
#include "toolkit/qt/ktk_map_draw.h"
#include "toolkit/qt/ktk_map_messages.h"
#include "toolkit/qt/ktk_map_session.h"
#include "toolkit/qt/ktk_map_text.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QScreen>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// Connects the toolkit's list records with Qt widgets: a QListWidget for list boxes, a plain panel
// around buttons for check and radio lists, a QComboBox for option lists. Calls from the owner
// change the widget with its signals blocked, so only what the user does comes back, through
// linkedPeer, to the peer's On methods, which update the records and send events. Item sizes are
// gathered in running maxima that the natural sizes are built from; after a removal they are
// rebuilt by one queued Recompute. CreatePeerWindow must register the window before it fills it,
// because the insert and select methods look the widget up there.
void unregister(int id)
{
    // Without a session, or with an id of 0, there is nothing to give back.
    if (KtkMapSession* session = KtkMapSession::Get(); session && id)
        session->UnregisterCommand(id);
}

QIcon pictureOf(const KtkListItem* item)
{
    // An item without a bitmap, with bitmap data of another kind or with no picture gets an empty
    // icon.
    auto* data = item && item->bitmap ? dynamic_cast<KtkMapBitmapData*>(item->bitmap->GetData()) : nullptr;
    if (!data || !data->GetPicture())
        return {};
    return QIcon(QPixmap::fromImage(KtkMapImageOf(*data->GetPicture())));
}

constexpr int kColorHighlight = 13;       // the system colours of chosen items
constexpr int kColorHighlightText = 14;

QColor systemColor(int index)
{
    const KtkNamedColor c = KtkMapSystemColor(index);
    return QColor(c.red, c.green, c.blue);
}

// The list's colours: its own text and background, the select colours for the chosen rows. A select
// background that is the list's own background (as without a style file, where both are the session's
// default background) would hide the chosen rows: they take the window system's highlight colours then.
void applyListColors(QWidget* w, KtkObjectBase* owner)
{
    KtkMapApplyControlColors(w, owner);
    QPalette palette = w->palette();
    KtkColor* bg = owner->GetBackground();
    if (bg)
        palette.setColor(QPalette::Base, KtkMapQColor(KtkMapGdiColorOf(bg)));
    KtkColor* selectBack = owner->GetSelectBack();
    // The converted colours are compared, not the pointers, so two colour objects with the same
    // value also count as equal.
    if (selectBack && bg && KtkMapGdiColorOf(selectBack) == KtkMapGdiColorOf(bg)) {
        palette.setColor(QPalette::Highlight, systemColor(kColorHighlight));
        palette.setColor(QPalette::HighlightedText, systemColor(kColorHighlightText));
    } else {
        if (KtkColor* select = owner->GetSelect())
            palette.setColor(QPalette::HighlightedText, KtkMapQColor(KtkMapGdiColorOf(select)));
        if (selectBack)
            palette.setColor(QPalette::Highlight, KtkMapQColor(KtkMapGdiColorOf(selectBack)));
    }
    w->setPalette(palette);
}

// Passes double clicks and focus changes on to the list box peer. Each handler checks the link
// anew, since the widget may still get events when no peer is linked.
class ListWidget : public QListWidget, public KtkMapPeerLink {
public:
    ListWidget(KtkMapListBox* peer, QWidget* parent) : QListWidget(parent) { linkedPeer = peer; }

protected:
    KtkMapListBox* peer() const { return static_cast<KtkMapListBox*>(linkedPeer); }
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        // Qt handles the click first, so the row's selection is up to date when the peer sends the
        // event.
        QListWidget::mouseDoubleClickEvent(e);
        if (peer())
            peer()->OnDoubleClick(e->position().toPoint());
    }
    void focusInEvent(QFocusEvent* e) override
    {
        if (peer())
            peer()->SendFocusIn();
        QListWidget::focusInEvent(e);
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        if (peer())
            peer()->SendFocusOut();
        QListWidget::focusOutEvent(e);
    }
};

// The panel behind check and radio lists. It draws no items itself; it tells its peer when to lay
// out the buttons and when to hand the focus on to one of them.
class CheckListWidget : public QWidget, public KtkMapPeerLink {
public:
    CheckListWidget(KtkMapCheckList* peer, QWidget* parent) : QWidget(parent)
    {
        linkedPeer = peer;
        // The panel takes the focus by the Tab key only, not by a click between the buttons.
        setFocusPolicy(Qt::TabFocus);
    }

protected:
    KtkMapCheckList* peer() const { return static_cast<KtkMapCheckList*>(linkedPeer); }
    void resizeEvent(QResizeEvent* e) override
    {
        if (peer())
            peer()->OnResized();
        QWidget::resizeEvent(e);
    }
    void focusInEvent(QFocusEvent* e) override
    {
        QWidget::focusInEvent(e);
        if (peer())
            peer()->OnFocusIn();
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        if (peer())
            peer()->SendFocusOut();
        QWidget::focusOutEvent(e);
    }
};

// The combo box of an option list. Besides the focus it handles the commit message, which can
// reach it in two ways: sent to the combo box itself, or to its edit field, where the event filter
// catches it.
class ComboWidget : public QComboBox, public KtkMapPeerLink {
public:
    ComboWidget(KtkMapOptionList* peer, QWidget* parent) : QComboBox(parent) { linkedPeer = peer; }

protected:
    KtkMapOptionList* peer() const { return static_cast<KtkMapOptionList*>(linkedPeer); }
    void focusInEvent(QFocusEvent* e) override
    {
        if (peer())
            peer()->SendFocusIn();
        QComboBox::focusInEvent(e);
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        QComboBox::focusOutEvent(e);
        if (peer())
            peer()->OnFocusOut();
    }
    bool event(QEvent* e) override
    {
        // The window's key handling sends Enter to the combo box of a focused edit field.
        if (e->type() == static_cast<QEvent::Type>(KtkMapCommitText) && peer()) {
            // The accepted flag tells the sender whether the Activate handler answered 1. The
            // event ends here in both cases.
            e->setAccepted(peer()->Commit() == 1);
            return true;
        }
        return QComboBox::event(e);
    }
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // Enter in the edit field (sent as the commit message by the window's key handling).
        if (e->type() == static_cast<QEvent::Type>(KtkMapCommitText) && peer()) {
            e->setAccepted(peer()->Commit() == 1);
            return true;
        }
        return QComboBox::eventFilter(watched, e);
    }
};

}  // namespace

// ---- The option list's input filter ----

int KtkMapOptionListAccepts(int mode, const char* text)
{
    if (!text || mode == KtkInputFree)
        return 1;
    if (mode == KtkInputReadOnly)
        return 0;
    const int n = static_cast<int>(std::strlen(text));
    for (int i = 0; i < n; ++i) {
        const signed char c = static_cast<signed char>(text[i]);
        // A byte that belongs to a multibyte character is refused in each mode that gets this far.
        if (KMbGetCharKind(text, i) != 0)
            return 0;
        if (mode == KtkInputSingleByte)
            continue;
        // The char is signed, so bytes from 128 up are negative and fail here along with the
        // control characters.
        if (c < 32)
            return 0;
        const bool digit = c >= '0' && c <= '9';
        const bool sign = c == '+' || c == '-';
        switch (mode) {
        case KtkInputLetters:
            // isalpha needs a value in the range of unsigned char; a negative one would be
            // undefined.
            if (!std::isalpha(static_cast<unsigned char>(c)) && c != ' ')
                return 0;
            break;
        case KtkInputInteger:
            // One sign is allowed, and only in front: "-12" passes, while "1-2" and "--1" fail. A
            // lone "-" passes, since it is the start of a number still being typed.
            if (!digit && !(sign && i == 0 && std::strpbrk(text + 1, "+-") == nullptr))
                return 0;
            break;
        // For "1.5e-3" the point is the only one, the e is the only one and not in front, and the
        // minus follows the e, so all pass. "1.2.3" fails because its first and last points
        // differ, "e5" because the e comes first. Half-typed text such as "1e" passes.
        case KtkInputReal: {
            const bool afterE = i > 0 && (text[i - 1] == 'e' || text[i - 1] == 'E');
            const bool okSign = sign && (i == 0 || afterE);
            const bool okPoint = c == '.' && std::strchr(text, '.') == std::strrchr(text, '.');
            const bool isE = c == 'e' || c == 'E';
            const int es = static_cast<int>(std::count_if(text, text + n, [](char x) { return x == 'e' || x == 'E'; }));
            const bool okE = isE && i > 0 && es == 1;
            if (!digit && !okSign && !okPoint && !okE)
                return 0;
            break;
        }
        default:
            // A mode not listed above refuses any text that is not empty.
            return 0;
        }
    }
    return 1;
}

// A bitmap takes precedence over the text. An item with neither, or a null item, is measured as
// empty text.
KgeoPoint KtkMapListItemSize(KtkObjectBase* list, const KtkListItem* item)
{
    if (item && item->bitmap) {
        KgeoPoint size{0, 0};
        item->bitmap->AdjustSize(size);
        return size;
    }
    return KtkMapMeasureOwnerText(list, item && item->text ? item->text : "", -1);
}

// ---- List boxes ----

KtkMapListBox::KtkMapListBox(KtkObjectBase* owner) : KtkMapPeer<KtkListPeer>(owner)
{
    // Rows start at the height of one text line, so that even an empty list has a usable row
    // height.
    itemHeight_ = KtkMapMeasureOwnerText(owner, nullptr, 1).y;
}

KtkMapListBox::~KtkMapListBox() { unregister(commandId_); }

KtkListBase* KtkMapListBox::list() const { return static_cast<KtkListBase*>(GetOwner()); }
QListWidget* KtkMapListBox::view() const { return static_cast<QListWidget*>(GetWindow()); }

// widest_ and itemHeight_ only grow here. With addToContent the item also adds a row to content_,
// at the height known so far: from a start height of 16, items of 40 by 16 and 60 by 20 give a
// content of 62 by 18 + 22 = 40.
void KtkMapListBox::measure(const KtkListItem* item, bool addToContent)
{
    const KgeoPoint size = KtkMapListItemSize(GetOwner(), item);
    widest_ = std::max(widest_, size.x);
    itemHeight_ = std::max(itemHeight_, size.y);
    if (addToContent) {
        content_.x = std::max(content_.x, size.x + 2);
        content_.y += itemHeight_ + 2;
    }
}

void KtkMapListBox::InsertItem(const KtkListItem* item, int index)
{
    // The content grows only while there is no window. CreatePeerWindow inserts all items again
    // once the window is set, and they would otherwise be counted twice.
    measure(item, !hasWindow());
    QListWidget* w = view();
    if (!w || !item)
        return;
    auto* row = new QListWidgetItem(pictureOf(item), KtkMapText(item->bitmap ? "" : item->text));
    row->setData(Qt::UserRole, QVariant::fromValue(const_cast<void*>(static_cast<const void*>(item))));
    const int alignment = list()->GetAlignment();
    // Alignment 0 is left, 1 is right and any other value is centred.
    row->setTextAlignment(Qt::AlignVCenter | (alignment == 0 ? Qt::AlignLeft : alignment == 1 ? Qt::AlignRight : Qt::AlignHCenter));
    // The row is only greyed; Qt still lets the user choose it, and OnSelectionChanged then turns
    // the choice down.
    if (!item->selectable)
        row->setForeground(w->palette().brush(QPalette::Disabled, QPalette::Text));
    w->insertItem(index < 0 ? w->count() : index, row);
    // A new item can raise the widest width or the row height, so every row gets the new size, not
    // just this one. The widget is set to uniform item sizes and relies on the rows being alike.
    for (int i = 0; i < w->count(); ++i)
        w->item(i)->setSizeHint(QSize(widest_ + 2, itemHeight_ + 2));
}

// Without a window the sizes are rebuilt at once. With one, the row goes now and the measuring is
// queued, so a run of removals costs one Recompute instead of one each.
void KtkMapListBox::RemoveItem(int index)
{
    QListWidget* w = view();
    if (!w) {
        Recompute();
        return;
    }
    // Taking out the current row changes the selection, which would otherwise send an Activate
    // event the user did not cause.
    const QSignalBlocker quiet(w);
    // takeItem hands the row over to the caller, so it must be deleted here. For an index out of
    // range it returns null, which delete ignores.
    delete w->takeItem(index);
    if (recomputePending_)
        return;
    recomputePending_ = 1;
    // The call runs later, when the peer may be gone. The guarded pointer covers the widget and
    // the link check covers the peer, which is why the lambda does not capture this.
    QPointer<QListWidget> guard = w;
    QMetaObject::invokeMethod(w, [guard] {
        if (auto* link = dynamic_cast<KtkMapPeerLink*>(guard.data()); link && link->linkedPeer)
            static_cast<KtkMapListBox*>(link->linkedPeer)->Recompute();
    }, Qt::QueuedConnection);
}

// Measures all records afresh, since a maximum cannot be lowered by taking one item away.
// itemHeight_ is not reset, so rows keep their height when the tallest item goes; RemoveAllItems
// is what brings it back to one text line.
void KtkMapListBox::Recompute()
{
    content_ = {0, 0};
    widest_ = 0;
    for (int i = 0; i < list()->GetItemCount(); ++i)
        measure(list()->GetItem(i), true);
    recomputePending_ = 0;
}

void KtkMapListBox::RemoveAllItems()
{
    widest_ = 0;
    itemHeight_ = KtkMapMeasureOwnerText(GetOwner(), nullptr, 1).y;
    content_ = {0, 0};
    if (QListWidget* w = view()) {
        const QSignalBlocker quiet(w);
        w->clear();
    }
}

// An index outside the rows, or a missing window, is ignored; CreatePeerWindow takes the selection
// from the records later.
void KtkMapListBox::SetSelected(int index, bool selected)
{
    QListWidget* w = view();
    if (!w || index < 0 || index >= w->count())
        return;
    // A selection made by the program must not come back through OnSelectionChanged as an Activate
    // event.
    const QSignalBlocker quiet(w);
    // With multiple selection only this row changes. In a single-selection list the current row is
    // the choice, so deselecting a row that is not current does nothing.
    if (w->selectionMode() == QAbstractItemView::ExtendedSelection) {
        w->item(index)->setSelected(selected);
    } else if (selected && w->currentRow() != index) {
        w->setCurrentRow(index);
    } else if (!selected && w->currentRow() == index) {
        w->setCurrentRow(-1);
        w->clearSelection();
    }
}

int KtkMapListBox::GetCurrentIndex()
{
    QListWidget* w = view();
    return w ? w->currentRow() : -1;
}

// A positive number of visible columns or rows fixes that direction; otherwise the content
// decides. With 5 rows and an itemHeight_ of 16 the height is 18 * 5 = 90 plus borderY.
void KtkMapListBox::AdjustSize(KgeoPoint& size)
{
    auto* box = static_cast<KtkListBase*>(GetOwner());
    const int columns = box->GetVisibleColumns();
    const int rows = box->GetVisibleRows();
    const int borderX = 2 * (KtkBorderWidth + KtkEdgeWidth);
    const int borderY = 2 * (KtkBorderHeight + KtkEdgeHeight);
    size.x = columns > 0 ? KtkMapMeasureOwnerText(box, nullptr, columns).x + borderX + 2 : content_.x + borderX;
    size.y = rows > 0 ? (itemHeight_ + 2) * rows + borderY : content_.y + borderY;
}

void KtkMapListBox::CreatePeerWindow(KtkObjectBase* parent)
{
    auto* box = static_cast<KtkListBox*>(GetOwner());
    auto* w = new ListWidget(this, ParentWindowFor(parent, &geometryOffset_));
    w->setSelectionMode(box->IsMultiple() ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    w->setVerticalScrollBarPolicy(box->HasVerticalBar() ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    w->setHorizontalScrollBarPolicy(box->HasHorizontalBar() ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    w->setUniformItemSizes(true);
    applyListColors(w, box);
    QObject::connect(w, &QListWidget::itemSelectionChanged, w, [w] {
        if (w->linkedPeer)
            static_cast<KtkMapListBox*>(w->linkedPeer)->OnSelectionChanged();
    });
    setWindow(w);
    commandId_ = KtkAllocCommandId(box, nullptr);
    // A box of 0 by 0 has no size yet and takes the natural one, worked out from the items
    // measured before the window existed.
    if (KgeoPoint size; box->GetSize(size).x == 0 && size.y == 0) {
        box->AdjustSize(size);
        box->Resize(size);
    }
    baseSetGeometry(*box->GetGeometryBox());
    for (int i = 0; i < box->GetItemCount(); ++i)
        InsertItem(box->GetItem(i), -1);
    // Selecting is a second pass, after all rows are in: SetSelected drops an index that the
    // window does not have yet.
    for (int i = 0; i < box->GetItemCount(); ++i)
        if (box->IsItemSelected(i))
            SetSelected(i, true);
    w->setEnabled(box->IsEnabledFlag() != 0);
}

// The records follow the window; an unselectable row is no choice.
void KtkMapListBox::OnSelectionChanged()
{
    QListWidget* w = view();
    KtkListBase* box = list();
    const bool extended = w->selectionMode() == QAbstractItemView::ExtendedSelection;
    const int current = w->currentRow();
    // A multiple selection has no single row to report, so the event carries -1 and the receiver
    // reads the selected flags of the records.
    int reported = extended ? -1 : current;
    for (int i = 0; i < box->GetItemCount(); ++i) {
        KtkListItem* item = box->GetItem(i);
        // The window must have a row for each record, in the same order, as the record's index is
        // used to look up the row.
        const bool rowSelected = extended ? w->item(i)->isSelected() : i == current;
        item->selected = rowSelected && item->selectable ? 1 : 0;
        // Choosing an unselectable row 1 in a single-selection list leaves all records unselected
        // and still sends the event, with -1 in place of 1.
        if (!extended && i == current && !item->selectable)
            reported = -1;
    }
    // A current row without a record is not reported at all.
    if (!extended && current >= box->GetItemCount())
        return;
    KtkMapSendSimple(KtkEv::Activate, box, reported);
}

void KtkMapListBox::OnDoubleClick(const QPoint& point)
{
    QListWidgetItem* item = view()->itemAt(point);
    KtkEvent event(KtkEv::DoubleClick);
    event.position = {point.x(), point.y()};
    event.button = 1;
    event.target = GetOwner();
    event.targetBox = *GetOwner()->GetGeometryBox();
    // The value is the row under the pointer, or -1 for a double click below the last row.
    event.value = item ? view()->row(item) : -1;
    dispatch(event);
}

// ---- Check and radio lists ----

KtkMapCheckList::KtkMapCheckList(KtkObjectBase* owner) : KtkMapPeer<KtkListPeer>(owner) {}

KtkMapCheckList::~KtkMapCheckList() { unregister(commandId_); }

void KtkMapCheckList::CreatePeerWindow(KtkObjectBase* parent)
{
    auto* list = static_cast<KtkCheckList*>(GetOwner());
    auto* w = new CheckListWidget(this, ParentWindowFor(parent, &geometryOffset_));
    setWindow(w);
    commandId_ = KtkAllocCommandId(list, nullptr);
    if (KgeoPoint size; list->GetSize(size).x == 0 && size.y == 0) {
        list->AdjustSize(size);
        list->Resize(size);
    }
    baseSetGeometry(*list->GetGeometryBox());
    // The children are shown before SetEnabled runs, because that skips any button without a
    // window.
    for (KtkElement* e = list->GetFirstChild(); e; e = e->GetNext())
        e->AsObject()->Show();
    SetEnabled(list->IsEnabledFlag() != 0);
}

// Enabling enables the buttons of selectable items only; disabling disables them all.
void KtkMapCheckList::SetEnabled(bool enabled)
{
    auto* list = static_cast<KtkCheckList*>(GetOwner());
    for (int i = 0; i < list->GetItemCount(); ++i) {
        KtkButton* button = list->ButtonAt(i);
        QWidget* bw = button ? WindowOf(button) : nullptr;
        if (!bw)
            continue;
        if (!enabled)
            bw->setEnabled(false);
        else if (list->IsItemSelectable(i))
            bw->setEnabled(true);
    }
    baseSetEnabled(enabled);
}

// The buttons do not follow the panel by themselves; each resize of the window has the owner lay
// them out again.
void KtkMapCheckList::OnResized() { static_cast<KtkCheckList*>(GetOwner())->LayoutItems(); }

// Hands the focus on to a button: the first one in a check list, the current one in a radio list.
// If the index is out of range, as in an empty list, the focus stays on the panel.
void KtkMapCheckList::OnFocusIn()
{
    SendFocusIn();
    auto* list = static_cast<KtkCheckList*>(GetOwner());
    int index = 0;
    if (list->GetKind() == KtkKind::RadioList)
        index = static_cast<KtkRadioList*>(list)->GetCurrentIndex();
    if (index < 0 || index >= list->GetItemCount())
        return;
    if (QWidget* bw = WindowOf(list->ButtonAt(index)))
        bw->setFocus(Qt::TabFocusReason);
}

// ---- Option lists ----

KtkMapOptionList::KtkMapOptionList(KtkObjectBase* owner) : KtkMapPeer<KtkListPeer>(owner)
{
    itemHeight_ = KtkMapMeasureOwnerText(owner, nullptr, 1).y;
}

KtkMapOptionList::~KtkMapOptionList() { unregister(commandId_); }

KtkOptionList* KtkMapOptionList::options() const { return static_cast<KtkOptionList*>(GetOwner()); }
QComboBox* KtkMapOptionList::combo() const { return static_cast<QComboBox*>(GetWindow()); }

// Also keeps a running total of row heights, each taken at the tallest height known when it was
// added.
void KtkMapOptionList::measure(const KtkListItem* item)
{
    const KgeoPoint size = KtkMapListItemSize(GetOwner(), item);
    widest_ = std::max(widest_, size.x);
    itemHeight_ = std::max(itemHeight_, size.y);
    totalHeight_ += itemHeight_ + 2;
}

void KtkMapOptionList::InsertItem(const KtkListItem* item, int index)
{
    if (!item)
        return;
    measure(item);
    QComboBox* w = combo();
    if (!w)
        return;
    const QSignalBlocker quiet(w);
    // A bitmap item shows its label text beside the picture, whereas a list box row shows the
    // picture alone.
    const char* text = item->bitmap ? item->bitmap->GetLabelText() : item->text;
    w->insertItem(index < 0 ? w->count() : index, pictureOf(item), KtkMapText(text ? text : ""),
                  QVariant::fromValue(const_cast<void*>(static_cast<const void*>(item))));
    // QComboBox can make the first row it receives current by itself. Putting lastValidRow_ back
    // keeps a list without a choice at -1, and also gives -1 while the chosen row is not inserted
    // yet.
    w->setCurrentIndex(lastValidRow_ < w->count() ? lastValidRow_ : -1);
}

void KtkMapOptionList::RemoveItem(int index)
{
    if (QComboBox* w = combo()) {
        // Removing the current row makes Qt move on to another one; that must not look like a
        // change to listeners.
        const QSignalBlocker quiet(w);
        w->removeItem(index);
    }
    if (recomputePending_)
        return;
    if (!hasWindow()) {
        Recompute();
        return;
    }
    // As in the list box, the flag lets a run of removals share one queued Recompute.
    recomputePending_ = 1;
    QPointer<QComboBox> guard = combo();
    QMetaObject::invokeMethod(guard, [guard] {
        if (auto* link = dynamic_cast<KtkMapPeerLink*>(guard.data()); link && link->linkedPeer)
            static_cast<KtkMapOptionList*>(link->linkedPeer)->Recompute();
    }, Qt::QueuedConnection);
}

void KtkMapOptionList::Recompute()
{
    widest_ = 0;
    totalHeight_ = 0;
    for (int i = 0; i < options()->GetItemCount(); ++i)
        measure(options()->GetItem(i));
    recomputePending_ = 0;
}

void KtkMapOptionList::RemoveAllItems()
{
    widest_ = 0;
    totalHeight_ = 0;
    itemHeight_ = KtkMapMeasureOwnerText(GetOwner(), nullptr, 1).y;
    if (QComboBox* w = combo()) {
        const QSignalBlocker quiet(w);
        w->clear();
    }
}

// Choosing or dropping a row ends any display text or bitmap set in place of a row, even when
// there is no window.
void KtkMapOptionList::SetSelected(int index, bool selected)
{
    hasShown_ = false;
    shown_.clear();
    displayBitmap_ = nullptr;
    QComboBox* w = combo();
    if (!w)
        return;
    const QSignalBlocker quiet(w);
    if (selected && w->currentIndex() != index) {
        w->setCurrentIndex(index);
        // The index is read back because Qt turns one that is out of range into -1.
        lastValidRow_ = w->currentIndex();
    } else if (!selected && w->currentIndex() == index && index != -1) {
        w->setCurrentIndex(-1);
        lastValidRow_ = -1;
    }
}

void KtkMapOptionList::ShowDropDown(bool show)
{
    if (QComboBox* w = combo()) {
        if (show)
            w->showPopup();
        else
            w->hidePopup();
    }
}

int KtkMapOptionList::GetCurrentIndex()
{
    QComboBox* w = combo();
    return w ? w->currentIndex() : -1;
}

// The answer depends on the field: an editable one gives what is typed, a fixed one the current
// row's text or, without a row, the display text. With no window it is the last accepted text. The
// pointer leads into accepted_ and holds only until that changes.
const char* KtkMapOptionList::GetText()
{
    if (QComboBox* w = combo()) {
        if (!w->isEditable() && w->currentIndex() >= 0)
            accepted_ = KtkMapBytes(w->itemText(w->currentIndex()));
        else
            accepted_ = KtkMapBytes(w->isEditable() ? w->currentText() : KtkMapText(shown_.c_str()));
    }
    return accepted_.c_str();
}

void KtkMapOptionList::deselectCurrent()
{
    // The choice is dropped through the owner, so that its record is cleared too and not just the
    // window.
    if (QComboBox* w = combo(); w && w->currentIndex() >= 0)
        options()->SetSelected(w->currentIndex(), 0);
}

void KtkMapOptionList::SetDisplayText(const char* text)
{
    accepted_ = text ? text : "";
    // Deselecting comes before the new text is stored, because SetSelected clears shown_.
    deselectCurrent();
    QComboBox* w = combo();
    if (w && w->isEditable()) {
        const QSignalBlocker quiet(w);
        w->setEditText(KtkMapText(accepted_.c_str()));
        // The caret goes to the end, so that typing continues after the new text.
        w->lineEdit()->setCursorPosition(static_cast<int>(w->lineEdit()->text().size()));
    } else if (text) {
        displayBitmap_ = nullptr;
        shown_ = text;
        hasShown_ = true;
        // Qt shows the placeholder only while no row is current, which the deselection above
        // provides for.
        if (w)
            w->setPlaceholderText(KtkMapText(shown_.c_str()));
    }
}

void KtkMapOptionList::SetDisplayBitmap(KtkBitmap* bitmap)
{
    accepted_.clear();
    deselectCurrent();
    hasShown_ = false;
    shown_.clear();
    displayBitmap_ = bitmap;
    if (QComboBox* w = combo()) {
        // The closed field shows the bitmap's label text, or nothing when there is no bitmap or
        // label.
        const char* label = bitmap ? bitmap->GetLabelText() : "";
        w->setPlaceholderText(KtkMapText(label ? label : ""));
        w->update();
    }
}

// The height follows the tallest item but is at least 20. If border and edge add up to 2, an
// itemHeight_ of 10 gives 10 + 4 + 2 = 16, so 20 is used.
int KtkMapOptionList::ClosedHeight() const
{
    return std::max(20, itemHeight_ + 2 * (KtkBorderHeight + KtkEdgeHeight) + 2);
}

// With visible rows set, the list is as high as that many rows, or as the items if there are
// fewer; otherwise it takes the total height. With a window, the result is then cut to the room on
// the screen.
int KtkMapOptionList::DropDownHeight() const
{
    const int rows = options()->GetVisibleRows();
    const int count = options()->GetItemCount();
    int height = rows > 0 ? (itemHeight_ + 2) * std::min(rows, count) + 2 * KtkBorderHeight + 2
                          : std::max(totalHeight_, itemHeight_) + 2 * KtkBorderHeight + 2;
    QWidget* w = GetWindow();
    QScreen* screen = QGuiApplication::primaryScreen();
    if (w && screen) {
        const QRect r(w->mapToGlobal(QPoint(0, 0)), w->size());
        const int screenHeight = screen->geometry().height();
        // The list gets the larger side: below the field if its middle is in the upper half of the
        // screen, else above. On a screen 1000 high, a field from 100 to 124 has 876 below it, and
        // one whose top is at 800 has 800 above it.
        const int room = (r.top() + r.bottom()) / 2 < screenHeight / 2 ? screenHeight - r.bottom() : r.top();
        height = std::min(height, std::max(room, 0));
    }
    return height;
}

void KtkMapOptionList::AdjustSize(KgeoPoint& size)
{
    const int columns = options()->GetVisibleColumns();
    // Without a number of columns the widest item sets the width, to which the drop-down arrow and
    // the borders are added.
    const int inner = columns > 0 ? KtkMapMeasureOwnerText(GetOwner(), nullptr, columns).x : widest_;
    size = {inner + KtkVScrollWidth + 2 * (KtkBorderWidth + KtkEdgeWidth), ClosedHeight()};
}

// The window holds the closed field only (the list drops down over everything); it is the closed height
// high whatever the box asks.
void KtkMapOptionList::Resize(const KgeoPoint& size)
{
    if (QComboBox* w = combo()) {
        w->resize(size.x, ClosedHeight());
        // Qt limits the list by rows, not pixels, so the height is turned into whole rows: 100
        // pixels at an itemHeight_ of 18 make 5. At least one row is kept, even when there is no
        // room.
        w->setMaxVisibleItems(std::max(1, DropDownHeight() / (itemHeight_ + 2)));
    }
}

void KtkMapOptionList::SetGeometry(const KgeoBox& box)
{
    if (hasWindow())
        baseSetGeometry(KgeoBox(box.x1, box.y1, box.x2, box.y1 + ClosedHeight()));
    // This also works out the number of visible rows again, since the room on the screen depends
    // on where the field now is.
    Resize({box.x2 - box.x1, ClosedHeight()});
}

void KtkMapOptionList::CreatePeerWindow(KtkObjectBase* parent)
{
    KtkOptionList* list = options();
    auto* w = new ComboWidget(this, ParentWindowFor(parent, &geometryOffset_));
    w->setEditable(list->IsEditable() != 0);
    applyListColors(w, list);
    w->setIconSize(QSize(widest_, itemHeight_));
    setWindow(w);
    commandId_ = KtkAllocCommandId(list, nullptr);
    if (KgeoPoint size; list->GetSize(size).x == 0 && size.y == 0) {
        AdjustSize(size);
        list->Resize(size);
    }
    filling_ = true;
    for (int i = 0; i < list->GetItemCount(); ++i)
        InsertItem(list->GetItem(i), -1);
    // The field can show one row only, so if several records are selected the last one wins.
    int last = -1;
    for (int i = 0; i < list->GetItemCount(); ++i)
        if (list->IsItemSelected(i))
            last = i;
    {
        const QSignalBlocker quiet(w);
        // The choice is set after the filling, as each InsertItem puts the current row back to
        // lastValidRow_.
        w->setCurrentIndex(last);
        lastValidRow_ = last;
    }
    filling_ = false;
    SetGeometry(*list->GetGeometryBox());
    // activated comes only from the user's choice, not from setCurrentIndex, and also when the
    // same row is chosen again.
    QObject::connect(w, &QComboBox::activated, w, [w](int row) {
        if (w->linkedPeer)
            static_cast<KtkMapOptionList*>(w->linkedPeer)->OnSelectionChanged(row);
    });
    // Only an editable combo box has a line edit. textEdited is sent for typing but not for
    // setText, so the corrections made in OnEdited do not call it again.
    if (QLineEdit* edit = w->lineEdit()) {
        edit->installEventFilter(w);
        QObject::connect(edit, &QLineEdit::textEdited, w, [w](const QString& text) {
            if (w->linkedPeer)
                static_cast<KtkMapOptionList*>(w->linkedPeer)->OnEdited(text);
        });
    }
    w->setEnabled(list->IsEnabledFlag() != 0);
    // The text is passed as a copy because SetDisplayText assigns to accepted_, the very string it
    // would be reading from.
    if (list->IsEditable() && !accepted_.empty())
        SetDisplayText(std::string(accepted_).c_str());
}

void KtkMapOptionList::OnSelectionChanged(int row)
{
    QComboBox* w = combo();
    KtkOptionList* list = options();
    hasShown_ = false;
    shown_.clear();
    displayBitmap_ = nullptr;
    KtkListItem* item = row >= 0 && row < list->GetItemCount() ? list->GetItem(row) : nullptr;
    int chosen = -1;
    if (item && item->selectable) {
        list->SetSelected(row, 1);
        lastValidRow_ = row;
        chosen = row;
    } else {
        // An unselectable row, or one without a record, is turned down: the window goes back to
        // the last valid row and no event follows.
        const QSignalBlocker quiet(w);
        w->setCurrentIndex(lastValidRow_);
    }
    for (int i = 0; i < list->GetItemCount(); ++i)
        list->GetItem(i)->selected = i == chosen ? 1 : 0;
    if (chosen < 0)
        return;
    accepted_ = KtkMapBytes(w->itemText(chosen));
    // The event is queued, so it goes out after Qt has finished with the choice. Further choices
    // made before then are covered by the same call, which reports the row current at that time.
    if (settlePending_)
        return;
    settlePending_ = true;
    QPointer<QComboBox> guard = w;
    QMetaObject::invokeMethod(w, [guard] {
        if (auto* link = dynamic_cast<KtkMapPeerLink*>(guard.data()); link && link->linkedPeer)
            static_cast<KtkMapOptionList*>(link->linkedPeer)->OnSelectionSettled();
    }, Qt::QueuedConnection);
}

void KtkMapOptionList::OnSelectionSettled()
{
    settlePending_ = false;
    KtkObjectBase* parent = GetOwner()->GetParentObject();
    QComboBox* w = combo();
    // Inside a grid, nothing is sent while the drop-down list is still open.
    if (parent && parent->GetKind() == KtkKind::GridBase && w->view()->isVisible())
        return;
    KtkMapSendSimple(KtkEv::Activate, GetOwner(), w->currentIndex());
}

// Takes a change only if the input mode allows it and the TextChange handler answers 1; otherwise
// the field goes back to accepted_, the last text that passed both.
void KtkMapOptionList::OnEdited(const QString& typed)
{
    QComboBox* w = combo();
    QLineEdit* edit = w->lineEdit();
    const int caret = edit->cursorPosition();
    const std::string text = KtkMapBytes(typed);
    auto putBack = [&] {
        const QSignalBlocker quiet(w);
        edit->setText(KtkMapText(accepted_.c_str()));
        // The caret steps back over the refused character: typing "a" after "12" leaves it at 3,
        // and it returns to 2.
        edit->setCursorPosition(caret > 0 ? caret - 1 : 0);
    };
    if (!KtkMapOptionListAccepts(options()->GetInputMode(), text.c_str())) {
        putBack();
        return;
    }
    // Typed text no longer stands for the chosen row, so the choice is dropped. Clearing the
    // current row also changes the edit field's text, which is why the typed text and the caret
    // are put back afterwards.
    if (w->currentIndex() >= 0) {
        // selectionStart is -1 when nothing is selected; the caret position is used then.
        const int start = edit->selectionStart();
        options()->SetSelected(w->currentIndex(), 0);
        const QSignalBlocker quiet(w);
        edit->setText(typed);
        edit->setCursorPosition(start >= 0 ? start : caret);
    }
    KtkEvent event(KtkEv::TextChange);
    event.target = GetOwner();
    event.targetBox = *GetOwner()->GetGeometryBox();
    event.SetText(text.c_str());
    dispatch(event);
    if (event.result == 1) {
        accepted_ = text;
        modified_ = 1;
    } else {
        putBack();
    }
}

// Sends the typed text as an Activate event and returns the handler's answer. Without a window, or
// with a fixed field, there is nothing to commit and the answer is 0.
int KtkMapOptionList::Commit()
{
    QComboBox* w = combo();
    if (!w || !w->isEditable())
        return 0;
    KtkEvent event(KtkEv::Activate);
    event.target = GetOwner();
    event.targetBox = *GetOwner()->GetGeometryBox();
    event.SetText(KtkMapBytes(w->currentText()).c_str());
    event.value = w->currentIndex();
    // The result starts at 0, so the commit counts as taken only if a handler says so.
    event.result = 0;
    // The flag is cleared before the event goes out: if the handler moves the focus away,
    // OnFocusOut must not commit the same text again.
    modified_ = 0;
    dispatch(event);
    return event.result;
}

void KtkMapOptionList::OnFocusOut()
{
    SendFocusOut();
    // Leaving the field commits only text that was edited since the last commit, so passing
    // through it with Tab sends no Activate event.
    if (modified_ == 1)
        Commit();
}
