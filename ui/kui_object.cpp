// UI objects: the widget table, realisation slots, layout helpers, style look-ups, and the graphic object.
#include "ui/kui_object.h"

#include "geometry/kgeo_box.h"
#include "toolkit/ktk_object.h"
#include "toolkit/ktk_session.h"

namespace {

// UI objects keep one table entry per realisation, and the slot number is the index that ties the
// calls together: NewSlot reserves an entry, a subclass's Realize fills it, geometry and
// visibility calls look the widget up by it, and FreeSlot empties it. Calls for a slot without a
// widget do nothing. Style look-ups go through the object's own style stack, while the widget
// style scope works on the toolkit's database. The constant is the highest slot number, the top of
// a signed 16-bit value.
constexpr int kMaxSlot = 32767;

}  // namespace

// Entries are reused but the table never shrinks, so a slot number stays valid as an index for the
// object's whole life.
int KuiSlotTkArray::Reserve()
{
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].free) {
            entries_[i] = {nullptr, false};
            return static_cast<int>(i);
        }
    }
    // At a count of 32767 the new entry still gets slot 32767; at 32768 that slot exists already
    // and the answer is -1.
    if (Count() > kMaxSlot)
        return -1;
    entries_.push_back({nullptr, false});
    return Count() - 1;
}

void KuiSlotTkArray::SetWidget(int slot, KtkObjectBase* widget)
{
    if (inside(slot))
        entries_[static_cast<std::size_t>(slot)] = {widget, false};
}

void KuiSlotTkArray::Free(int slot)
{
    if (inside(slot))
        entries_[static_cast<std::size_t>(slot)] = {nullptr, true};
}

// Unlike Free, this leaves the entry reserved: Reserve passes it over, and the holder of the slot
// can realise it again.
void KuiSlotTkArray::Clear(int slot)
{
    if (inside(slot))
        entries_[static_cast<std::size_t>(slot)] = {nullptr, false};
}

KuiSlotState KuiSlotTkArray::State(int slot) const
{
    // The free flag has to be tested before the widget, because freed and reserved entries both
    // hold a null widget.
    if (!inside(slot) || entries_[static_cast<std::size_t>(slot)].free)
        return KuiSlotState::Free;
    return entries_[static_cast<std::size_t>(slot)].widget ? KuiSlotState::Realized : KuiSlotState::Reserved;
}

KtkObjectBase* KuiSlotTkArray::Widget(int slot) const
{
    return inside(slot) ? entries_[static_cast<std::size_t>(slot)].widget : nullptr;
}

KtkObjectBase* KuiSlotTkArray::FindWidget(KtkObjectBase* window) const
{
    for (const Entry& e : entries_) {
        if (e.widget && (!window || e.widget->GetTopWindow() == window))
            return e.widget;
    }
    return nullptr;
}

KtkObjectBase* KuiSlotTkArray::FindOther(KtkObjectBase* widget) const
{
    for (const Entry& e : entries_) {
        if (e.widget && e.widget != widget)
            return e.widget;
    }
    return nullptr;
}

KuiObject::KuiObject()
{
    // Without a session, or without a pushed style, hasStyleName_ stays false and StyleName
    // answers null, which keeps KuiWidgetStyleScope from pushing anything.
    if (KuiSession* session = KuiGetSession()) {
        if (const char* name = session->GetStyleName()) {
            styleName_.Assign(name);
            hasStyleName_ = true;
        }
    }
}

int KuiObject::RegistryNumber() const
{
    const KuiBase* window = Open();
    return window ? window->RegistryNumber() : 0;
}

KuiObject* KuiObject::SetVerticalMargin(int pixels)
{
    verticalMargin_ = pixels;
    return this;
}

KuiObject* KuiObject::SetHorizontalMargin(int pixels)
{
    horizontalMargin_ = pixels;
    return this;
}

int KuiObject::NewSlot() { return widgets_.Reserve(); }

int KuiObject::FreeSlot(int slot, int release)
{
    // The callback must go first, since Free or Clear drops the table's pointer to the widget. The
    // widget itself is not destroyed here.
    if (KtkObjectBase* widget = widgets_.Widget(slot))
        widget->SetCallback(nullptr, nullptr);
    if (release)
        widgets_.Free(slot);
    else
        widgets_.Clear(slot);
    return slot;
}

// The first realised widget stands for the object, whichever slot asks. A widget of 80 by 20 with
// a horizontal margin of 5 and a vertical one of 3 gives 90 by 26. With a widget, the weights in
// the record are left as the caller set them.
KuiSizeRequest* KuiObject::GetNaturalSize(KuiSizeRequest* size)
{
    if (KtkObjectBase* widget = widgets_.FirstWidget()) {
        KgeoPoint natural{0, 0};
        widget->AdjustSize(natural);
        size->width = natural.x;
        size->height = natural.y;
    } else {
        *size = KuiSizeRequest{};
    }
    size->width += 2 * horizontalMargin_;
    size->height += 2 * verticalMargin_;
    return size;
}

void KuiObject::SetGeometry(const KuiBox* box, int slot)
{
    KtkObjectBase* widget = widgets_.Widget(slot);
    if (!widget)
        return;
    const int top = box->top + verticalMargin_;
    const int left = box->left + horizontalMargin_;
    const int bottom = box->bottom - verticalMargin_;
    const int right = box->right - horizontalMargin_;
    // KgeoBox takes left before top, the reverse of the field order in KuiBox. A box with top 10,
    // left 20, bottom 110, right 220 and margins 3 vertical, 5 horizontal becomes (25, 13, 215,
    // 107).
    widget->SetGeometry(KgeoBox(left, top, right, bottom));
}

void KuiObject::Show(int slot, int flag)
{
    if (KtkObjectBase* widget = widgets_.Widget(slot)) {
        if (flag)
            widget->Show();
        else
            widget->Hide();
    }
}

const KString* KuiObject::LookupStyleString(const char* className, const char* attribute)
{
    return styles_ ? styles_->GetString(className, attribute) : nullptr;
}

// StyleClass follows the virtual type name, so a subclass looks up its own class without
// overriding this.
const KString* KuiObject::GetStyleString(const char* attribute) { return LookupStyleString(StyleClass(), attribute); }

KuiFont* KuiObject::LookupStyleFont(const char* className, const char* attribute)
{
    return styles_ ? styles_->GetFont(className, attribute) : nullptr;
}

KuiFont* KuiObject::GetStyleFont(const char* attribute) { return LookupStyleFont(StyleClass(), attribute); }

KuiColor* KuiObject::LookupStyleColor(const char* className, const char* attribute)
{
    return styles_ ? styles_->GetColor(className, attribute) : nullptr;
}

KuiColor* KuiObject::GetStyleColor(const char* attribute) { return LookupStyleColor(StyleClass(), attribute); }

int KuiGO::SetEnabled(int flag)
{
    // The flag is kept even when nothing is realised. The loop reaches present widgets only, so a
    // later realisation has to take the state from the object.
    enabled_ = flag;
    for (int slot = 0; slot < widgets_.Count(); ++slot) {
        if (KtkObjectBase* widget = widgets_.Widget(slot)) {
            if (flag)
                widget->Enable();
            else
                widget->Disable();
        }
    }
    // The count includes reserved and freed entries, so it is not the number of widgets changed.
    return widgets_.Count();
}

KuiWidgetStyleScope::KuiWidgetStyleScope(const KuiObject& object)
{
    KtkSession* toolkit = KtkGetSession();
    // styles_ is set only together with a push, so the destructor pops exactly when this
    // constructor pushed. The pop names no style, so scopes must end in the reverse order of their
    // making, as local variables do.
    if (object.StyleName() && toolkit) {
        styles_ = toolkit->GetStyleDatabase();
        styles_->PushTempStyle(object.StyleName());
    }
}

KuiWidgetStyleScope::~KuiWidgetStyleScope()
{
    if (styles_)
        styles_->PopTempStyle();
}

KtkObjectBase* KuiGetMainWindow()
{
    KtkSession* toolkit = KtkGetSession();
    return toolkit ? toolkit->GetFirstTopLevel() : nullptr;
}

int KuiNameMatches(const KString& a, const KString& b) { return KStrCaseCmp(a.Text(), b.Text()) == 0; }

int KuiTextMatches(const KString& a, const char* text) { return KStrCaseCmp(a.Text(), text) == 0; }
