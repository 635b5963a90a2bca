// KuiObject: the base of every UI object that can appear in a window of the UI layer (controls, adapters,
// layout containers, the canvas, text pads). A UI object is a description, not a window: it becomes
// visible by being realised, which creates a toolkit widget under a parent widget. One object can be
// realised several times at once (in two windows that show it); each realisation has a 16-bit slot, and
// the object keeps the widget of every slot in its widget table.
//
// Life of a slot: free (no entry, or an entry freed for reuse) -> reserved (NewSlot) -> realised (Realize
// stores the new widget) -> reserved again (FreeSlot with release 0) or free (FreeSlot with release 1).
// Every Realize does nothing unless the slot is reserved and unrealised. Freeing a slot detaches the
// widget's callback, so the toolkit never calls back into the object for it; the widget itself belongs to
// the toolkit's tree and dies with its parent.
//
// An object also keeps what it took from the session when it was made: a style-stack snapshot through which
// it resolves colours, fonts and strings (its class is its type name after "kui-": "kui-pushbutton" looks
// up "pushbutton.foreground", then "foreground"), and the name of the style pushed last.
// KuiGO (graphic object) adds the enabled state, which every realisation follows.
#pragma once

#include "foundation/k_string.h"
#include "ui/kui_base.h"
#include "ui/kui_session.h"

#include <cstdint>
#include <vector>

class KtkObjectBase;
class KtkStyleDatabase;

// The size record of the layout: width, height and the weights with which an object takes a share of
// extra space in each direction (above 0: it takes a share).
struct KuiSizeRequest {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t horizontalWeight = 0;
    std::int32_t verticalWeight = 0;
};

// The box record of the layout, in the parent widget's pixels.
struct KuiBox {
    std::int32_t top = 0;
    std::int32_t left = 0;
    std::int32_t bottom = 0;
    std::int32_t right = 0;
};

enum class KuiSlotState { Reserved, Free, Realized };

// The widget table of a UI object, indexed by slot. Slots run from 0 to 32767.
class KuiSlotTkArray {
public:
    // The first freed entry, else a new last one; reserved (unrealised). -1 when every slot is taken.
    int Reserve();
    void SetWidget(int slot, KtkObjectBase* widget);
    void Free(int slot);
    void Clear(int slot);
    // A slot outside the table counts as free.
    KuiSlotState State(int slot) const;
    // The realised widget of a slot, or null.
    KtkObjectBase* Widget(int slot) const;
    // The first realised widget, in slot order, whose top window is window (with null: the first one).
    KtkObjectBase* FindWidget(KtkObjectBase* window) const;
    KtkObjectBase* FirstWidget() const { return FindWidget(nullptr); }
    // The first realised widget that is not the given one.
    KtkObjectBase* FindOther(KtkObjectBase* widget) const;
    int Count() const { return static_cast<int>(entries_.size()); }

private:
    struct Entry {
        KtkObjectBase* widget;
        bool free;
    };
    bool inside(int slot) const { return slot >= 0 && slot < Count(); }
    std::vector<Entry> entries_;
};

class KuiObject : public KuiBase {
public:
    static constexpr char kTypeName[] = "kui-object";

    KuiObject();
    ~KuiObject() override = default;

    const char* TypeName() const override { return kTypeName; }
    int IsA(const char* name) const override { return name == kTypeName || KuiBase::IsA(name); }
    // The registry number of the object that Open answers, 0 when it answers null.
    int RegistryNumber() const override;

    // Null; the window classes answer the window.
    virtual KuiBase* Open() const { return nullptr; }
    virtual int SetEnabled(int flag) = 0;
    virtual KuiObject* SetVerticalMargin(int pixels);
    virtual KuiObject* SetHorizontalMargin(int pixels);
    virtual int NewSlot();
    virtual int FreeSlot(int slot, int release);
    virtual int HasControl(int slot) = 0;
    // The first realisation's natural size plus twice the margins; zeros (then the margins) unrealised.
    virtual KuiSizeRequest* GetNaturalSize(KuiSizeRequest* size);
    virtual void Realize(KtkObjectBase* parent, int slot) = 0;
    // Places the slot's widget in the box shrunk by the margins.
    virtual void SetGeometry(const KuiBox* box, int slot);
    virtual void Show(int slot, int flag);
    virtual KtkObjectBase* GetWidget(int slot) { return widgets_.Widget(slot); }
    virtual KtkObjectBase* FindWidget(KtkObjectBase* window) { return widgets_.FindWidget(window); }
    virtual KtkObjectBase* FindOtherWidget(KtkObjectBase* widget) { return widgets_.FindOther(widget); }
    virtual KtkObjectBase* FindKeyTarget(int /*slot*/, const char* /*key*/) { return nullptr; }
    virtual const KString* LookupStyleString(const char* className, const char* attribute);
    virtual const KString* GetStyleString(const char* attribute);
    virtual KuiFont* LookupStyleFont(const char* className, const char* attribute);
    virtual KuiFont* GetStyleFont(const char* attribute);
    virtual KuiColor* LookupStyleColor(const char* className, const char* attribute);
    virtual KuiColor* GetStyleColor(const char* attribute);
    virtual KuiFont* GetFont() { return GetStyleFont("font"); }
    virtual KuiColor* GetForeground() { return GetStyleColor("foreground"); }
    virtual KuiColor* GetBackground() { return GetStyleColor("background"); }
    virtual KuiColor* GetBright() { return GetStyleColor("bright"); }
    virtual KuiColor* GetDark() { return GetStyleColor("dark"); }
    virtual KuiColor* GetSelect() { return GetStyleColor("select"); }
    virtual KuiColor* GetSelectBack() { return GetStyleColor("selectback"); }
    virtual KuiColor* GetDisabled() { return GetStyleColor("disabled"); }
    virtual KuiColor* GetMark() { return GetStyleColor("mark"); }
    virtual KuiColor* GetFocus() { return GetStyleColor("focus"); }
    virtual KuiColor* GetFocusItem() { return GetStyleColor("focusitem"); }
    virtual KuiColor* GetTrough() { return GetStyleColor("trough"); }

    // The object's class for style look-ups: its type name after "kui-" (a pointer into the constant).
    const char* StyleClass() const { return TypeName() + 4; }
    // The style pushed last when the object was made, or null.
    const char* StyleName() const { return hasStyleName_ ? styleName_.Text() : nullptr; }
    KuiStyleStack* StyleStack() const { return styles_.get(); }
    KuiSlotState SlotState(int slot) const { return widgets_.State(slot); }
    int VerticalMargin() const { return verticalMargin_; }
    int HorizontalMargin() const { return horizontalMargin_; }

protected:
    KuiSlotTkArray widgets_;

private:
    KString styleName_;
    bool hasStyleName_ = false;
    KuiStyleStackRef styles_;
    std::int32_t verticalMargin_ = 0;
    std::int32_t horizontalMargin_ = 0;
};

class KuiGO : public KuiObject {
public:
    static constexpr char kTypeName[] = "kui-go";

    const char* TypeName() const override { return kTypeName; }
    int IsA(const char* name) const override { return name == kTypeName || KuiObject::IsA(name); }
    // Stores the flag and enables or disables every realised widget; answers the widget table's count.
    int SetEnabled(int flag) override;
    int HasControl(int /*slot*/) override { return 0; }
    virtual int IsEnabled() const { return enabled_; }
    const char* EnabledSchemeValue() const { return enabled_ ? "#t" : "#f"; }

private:
    std::int32_t enabled_ = 1;
};

// The style an object was made under, as the toolkit's temporary style while the object makes its widget:
// pushed when the object has a style name, popped again when the scope ends.
class KuiWidgetStyleScope {
public:
    explicit KuiWidgetStyleScope(const KuiObject& object);
    ~KuiWidgetStyleScope();
    KuiWidgetStyleScope(const KuiWidgetStyleScope&) = delete;
    KuiWidgetStyleScope& operator=(const KuiWidgetStyleScope&) = delete;

private:
    KtkStyleDatabase* styles_ = nullptr;
};

// The main window of the program: the toolkit session's first top-level window, or null.
KtkObjectBase* KuiGetMainWindow();
// 1 when the texts are equal without regard to the case of ASCII letters, else 0.
int KuiNameMatches(const KString& a, const KString& b);
int KuiTextMatches(const KString& a, const char* text);
