// The layer display order dialog: building it, filling the list from the core, the arrow moves and the
// buttons.
#include "viewer/control/hbv_display_dialog.h"

#include "viewer/control/hbv_lay_turn_dlg.h"

#include "toolkit/ktk_bitmap.h"
#include "toolkit/ktk_button.h"
#include "toolkit/ktk_color.h"
#include "toolkit/ktk_event.h"
#include "toolkit/ktk_panel.h"
#include "toolkit/ktk_session.h"
#include "toolkit/ktk_spacer.h"
#include "toolkit/qt/ktk_map_bitmap.h"
#include "toolkit/qt/ktk_map_bmp_reader.h"
#include "platform/res/res_ui.h"
#include "viewer/control/hbv_core.h"
#include "viewer/control/hbv_resources.h"

namespace {

// Lets the user reorder layers in a working copy and hands the result to the core on request.
// Refresh and Reset go through reload, which fetches the order into layers_, and fillList, which
// shows the entries and notes in positions_ where each one lies in layers_. Widget events reach
// OnEvent through eventCallback; an arrow click leads to move, which must change layers_,
// positions_ and the list box together because the next move finds its entry through them. The
// constructor builds only the widgets, so the list stays empty until the first Refresh.
constexpr std::uint32_t kUpIcon = 5;
constexpr std::uint32_t kDownIcon = 6;
constexpr std::uint32_t kTopIcon = 7;
constexpr std::uint32_t kBottomIcon = 8;

// The cast from void* is unchecked, so a widget may use this callback only with an HbvLayTurnDlg
// as its data, as build does by passing this.
void eventCallback(void* data, KtkEvent* event)
{
    static_cast<HbvLayTurnDlg*>(data)->OnEvent(event);
}

// Gives null when there is no session; the list box getters then fall back to the colour of
// KtkListBox.
KtkColor* sessionColor(const char* name)
{
    KtkSession* session = KtkGetSession();
    return session ? session->GetDefaultColor(name) : nullptr;
}

// A toolkit bitmap with the picture of an icon of the current resource module (else the control's own).
KtkBitmap* iconBitmap(std::uint32_t id)
{
    KtkBitmap* bitmap = KtkCreateBitmap();
    const ResBlob* icon = HbvFindIcon(id);
    auto* data = dynamic_cast<KtkMapBitmapData*>(bitmap->GetData());
    KtkMapBmpPicture picture;
    // A missing icon, another kind of bitmap data or an unreadable picture leaves the bitmap as
    // created, so the button is still made, only without its picture.
    if (icon && data && KtkMapReadBmp(icon->bytes, icon->size, picture, nullptr))
        data->SetPicture(std::move(picture.surface), true);
    return bitmap;
}

KtkSpacer* spacer(int size)
{
    return KtkCreateSpacer(size);
}

} // namespace

HbvLayTurnListBox::HbvLayTurnListBox() : KtkListBox(0, 50, 20, 0, 0, 1, 1) {}

HbvLayTurnListBox::~HbvLayTurnListBox() = default;

KtkColor* HbvLayTurnListBox::GetForeground()
{
    KtkColor* color = sessionColor("DefaultForeground");
    return color ? color : KtkListBox::GetForeground();
}

KtkColor* HbvLayTurnListBox::GetBackground()
{
    KtkColor* color = sessionColor("DefaultWindow");
    return color ? color : KtkListBox::GetBackground();
}

KtkColor* HbvLayTurnListBox::GetSelect()
{
    KtkColor* color = sessionColor("DefaultWindow");
    return color ? color : KtkListBox::GetSelect();
}

KtkColor* HbvLayTurnListBox::GetSelectBack()
{
    // Made at the first request and owned by the list box, so the returned pointer is valid only
    // as long as the list box lives.
    if (!highlight_)
        highlight_ = std::make_unique<KtkColor>("ColorHighlight");
    return highlight_.get();
}

HbvLayTurnDlg::HbvLayTurnDlg(const HbvCore& core, KhbvContext* context)
    : KtkDialog(nullptr, nullptr, nullptr, 1), core_(core), context_(context)
{
    build();
}

void HbvLayTurnDlg::build()
{
    SetTitle(HbvResourceString(16).c_str());

    list_ = new HbvLayTurnListBox;
    list_->SetCallback(&eventCallback, this);

    topButton_ = KtkCreateBitmapButton(iconBitmap(kTopIcon), 4);
    upButton_ = KtkCreateBitmapButton(iconBitmap(kUpIcon), 4);
    downButton_ = KtkCreateBitmapButton(iconBitmap(kDownIcon), 4);
    bottomButton_ = KtkCreateBitmapButton(iconBitmap(kBottomIcon), 4);
    KtkAlignPanel* arrows = KtkCreateAlignPanel(0, 4, nullptr);
    // The stretching spacers above and below share the spare height, which keeps the arrows in the
    // middle; the fixed 20 sets the upward pair apart from the downward pair.
    arrows->AddWithSpan(spacer(0), KtkSpanHeight);
    arrows->AddWithSpan(topButton_, KtkSpanNone);
    arrows->AddWithSpan(upButton_, KtkSpanNone);
    arrows->AddWithSpan(spacer(20), KtkSpanNone);
    arrows->AddWithSpan(downButton_, KtkSpanNone);
    arrows->AddWithSpan(bottomButton_, KtkSpanNone);
    arrows->AddWithSpan(spacer(0), KtkSpanHeight);
    for (KtkButton* arrow : {topButton_, upButton_, downButton_, bottomButton_})
        arrow->SetCallback(&eventCallback, this);

    KtkAlignPanel* listRow = KtkCreateAlignPanel(1, 4, nullptr);
    listRow->AddWithSpan(list_, KtkSpanNone);
    listRow->AddWithSpan(arrows, KtkSpanBoth);

    docCheck_ = KtkCreateCheckBox(HbvResourceString(7).c_str(), 4);
    docCheck_->SetCallback(&eventCallback, this);

    KtkAlignPanel* buttons = KtkCreateAlignPanel(1, 4, nullptr);
    okButton_ = KtkCreateButton("OK", 4);
    applyButton_ = KtkCreateButton(HbvResourceString(5).c_str(), 4);
    resetButton_ = KtkCreateButton(HbvResourceString(4).c_str(), 4);
    cancelButton_ = KtkCreateButton(HbvResourceString(3).c_str(), 4);
    buttons->AddWithSpan(spacer(10), KtkSpanWidth);
    bool first = true;
    for (KtkButton* button : {okButton_, applyButton_, resetButton_, cancelButton_}) {
        // The gaps go only between buttons, since the spacers of 10 already stand at both ends.
        if (!first)
            buttons->AddWithSpan(spacer(0), KtkSpanWidth);
        first = false;
        buttons->AddWithSpan(button, KtkSpanNone);
        button->SetCallback(&eventCallback, this);
    }
    buttons->AddWithSpan(spacer(10), KtkSpanWidth);
    buttons->SetUniformMode(0);   // every button as wide as the widest

    KtkAlignPanel* content = KtkCreateAlignPanel(0, 4, nullptr);
    content->AddWithSpan(listRow, KtkSpanBoth);
    content->AddWithSpan(docCheck_, KtkSpanNone);
    content->AddWithSpan(buttons, KtkSpanWidth);
    SetContent(content);
    SetDefaultButton(okButton_);
    setArrows(false, false);
}

void HbvLayTurnDlg::Refresh()
{
    // The box must be cleared before reload, because fillList reads it to decide whether document
    // layers are listed. If the open mode has bit 8 set, the box is disabled too and document
    // layers stay out of the list.
    docCheck_->SetState(0);
    docCheck_->SetEnabled((core_.GetOpenMode(context_) & 8) ? 0 : 1);
    reload();
}

void HbvLayTurnDlg::reload()
{
    // Drops the working copy with any moves not yet handed over. The check box is left alone, so
    // Reset keeps document layers listed if they were, while Refresh hides them.
    layers_.RemoveAll();
    core_.GetLayerOrder(context_, layers_);
    fillList();
}

std::string HbvLayTurnDlg::itemText(const KhbvLayerEntry& entry) const
{
    KString text;
    core_.LayerDisplayName(text, entry.name.Text() ? entry.name.Text() : "");
    return std::string(entry.isDocument == 1 ? "[doc]" : "") + (text.Text() ? text.Text() : "");
}

void HbvLayTurnDlg::fillList()
{
    // With entries A, D, B, where D is a document layer and the box is clear, the list shows A and
    // B and positions_ becomes 0, 2, -1. The slots past the shown items keep -1.
    list_->RemoveAllItems();
    // One slot per entry, made again whenever the list is filled, so that a changed layer count can
    // never index past it.
    positions_.assign(static_cast<std::size_t>(layers_.Count()), -1);
    const bool documents = docCheck_->GetState() != 0;
    for (int i = 0; i < layers_.Count(); ++i) {
        const KhbvLayerEntry& entry = layers_.At(i);
        if (entry.isDocument == 1 && !documents)
            continue;
        const std::string text = itemText(entry);
        // The item count before the append is the position the new item will get, so this line
        // must come before AppendItem.
        positions_[static_cast<std::size_t>(list_->GetItemCount())] = i;
        list_->AppendItem(text.c_str(), text.c_str());
    }
    setArrows(false, false);
}

void HbvLayTurnDlg::setArrows(bool upward, bool downward)
{
    upButton_->SetEnabled(upward ? 1 : 0);
    topButton_->SetEnabled(upward ? 1 : 0);
    downButton_->SetEnabled(downward ? 1 : 0);
    bottomButton_->SetEnabled(downward ? 1 : 0);
}

void HbvLayTurnDlg::select(int index)
{
    // An index of -1 turns both directions off, and so does a list of one item. With three items,
    // index 0 allows only down, 1 allows both and 2 allows only up.
    setArrows(index > 0, index >= 0 && index + 1 < list_->GetItemCount());
}

void HbvLayTurnDlg::OnEvent(KtkEvent* event)
{
    if (!event)
        return;
    KtkEventHandler* target = event->target;
    if (target == list_) {
        if (event->kind == KtkEv::Activate)
            select(event->value);
        return;
    }
    if (event->kind != KtkEv::Click)
        return;
    if (target == docCheck_) {
        // Refills from layers_ without asking the core, so moves made before the box was clicked
        // are kept.
        fillList();
    } else if (target == upButton_ || target == downButton_ || target == topButton_ || target == bottomButton_) {
        move(static_cast<KtkButton*>(target));
    } else if (target == okButton_) {
        core_.SetLayerOrder(context_, layers_);
        Hide();
        core_.Redraw(context_);
    } else if (target == applyButton_) {
        core_.SetLayerOrder(context_, layers_);
        core_.Redraw(context_);
    } else if (target == resetButton_) {
        reload();
    } else if (target == cancelButton_) {
        Hide();
        // Reloading after hiding throws away the moves that were not applied, so layers_ again
        // holds the core's order.
        reload();
    }
}

void HbvLayTurnDlg::move(KtkButton* button)
{
    // Taken before the item is removed, so count - 1 is still the last position once the item is
    // back in the list.
    const int count = list_->GetItemCount();
    const int s = list_->GetSelection(nullptr);
    if (s < 0 || s >= count)
        return;
    const int a = positions_[static_cast<std::size_t>(s)];
    const bool upward = button == upButton_ || button == topButton_;
    // The first item goes no higher and the last no lower (their buttons are disabled as well).
    if (a < 0 || (upward && s == 0) || (!upward && s == count - 1))
        return;

    // A copy by value, because the entry is needed again after RemoveAt has taken it out of the
    // array.
    const KhbvLayerEntry copy = layers_.At(a);
    layers_.RemoveAt(a);
    list_->RemoveItem(s);
    const std::string text = itemText(copy);
    std::vector<int>& slot = positions_;
    int target = 0;
    if (button == upButton_) {
        // The moved entry takes the place of the shown entry it passes, which moves down by one.
        const int h = slot[static_cast<std::size_t>(s - 1)];
        // With A, D, B, D not shown and positions 0 and 2, moving B up gives h = 0 and the order
        // B, A, D. Slot 0 already holds 0, now B's place, and slot 1 becomes 1 for A.
        layers_.InsertAt(h, copy);
        slot[static_cast<std::size_t>(s)] = h + 1;
        target = s - 1;
    } else if (button == topButton_) {
        layers_.InsertAt(0, copy);
        // Runs downward so that each slot reads its neighbour before that is overwritten.
        // Positions 0, 2, 3 with s = 2 become 0, 1, 3: the entries passed each lie one place
        // further on in layers_.
        for (int k = s; k > 0; --k)
            slot[static_cast<std::size_t>(k)] = slot[static_cast<std::size_t>(k - 1)] + 1;
        slot[0] = 0;
        target = 0;
    } else if (button == downButton_) {
        // After the removal the passed entry is one place higher; the moved one goes right after it.
        const int h = slot[static_cast<std::size_t>(s + 1)];
        // With A, D, B and positions 0 and 2, moving A down gives h = 2. Removing A leaves D, B,
        // and inserting at 2 gives D, B, A; slot 0 becomes 1 for B, and slot 1 rightly stays 2 for
        // A.
        layers_.InsertAt(h, copy);
        slot[static_cast<std::size_t>(s)] = h - 1;
        target = s + 1;
    } else {
        // Added after every entry, including document layers that are not shown. The loop runs
        // upward so that each slot reads its neighbour's old value: positions 0, 2, 3 with s = 0
        // become 1, 2 and then 3 for the moved entry.
        layers_.Add(copy);
        for (int k = s; k < count - 1; ++k)
            slot[static_cast<std::size_t>(k)] = slot[static_cast<std::size_t>(k + 1)] - 1;
        slot[static_cast<std::size_t>(count - 1)] = layers_.Count() - 1;
        target = count - 1;
    }
    // The item is a new one, so it has to be selected again for repeated clicks to move the same
    // layer. The direct call of select sets the arrows without relying on SetSelected to raise an
    // event.
    list_->AddItem(text.c_str(), text.c_str(), target);
    list_->SetSelected(target, 1);
    select(target);
}

namespace {

// The dialog as the control sees it; the toolkit dialog deletes itself through the toolkit.
class LayerOrderDialog final : public HbvDisplayDialog {
public:
    LayerOrderDialog(const HbvCore& core, KhbvContext* context) : dialog_(new HbvLayTurnDlg(core, context)) {}
    ~LayerOrderDialog() override { dialog_->DeleteSelf(); }
    void Refresh() override { dialog_->Refresh(); }
    void Show() override { dialog_->Show(); }

private:
    HbvLayTurnDlg* dialog_;
};

} // namespace

std::unique_ptr<HbvDisplayDialog> HbvMakeLayerOrderDialog(const HbvCore& core, KhbvContext* context)
{
    return std::make_unique<LayerOrderDialog>(core, context);
}
