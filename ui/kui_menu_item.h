// Menu items of the UI layer. An item carries a label (a text or a UI bitmap; none for a separator), an
// enabled flag, an accelerator text and an extra text; its kind decides the rest:
//   KuiMenuLineItem     a separator;
//   KuiMenuLabelItem    a plain item without action;
//   KuiMenuActionItem   an item that runs an action (counted; the item is its target), plain (0), check (1)
//                       or radio (2), with a state;
//   KuiMenuCascadeItem  an item that opens a submenu (counted), kind 3.
// Queries that a kind does not answer give 0 or null, and setters it does not keep are ignored.
#pragma once

#include "foundation/k_string.h"
#include "ui/kui_base.h"

#include <memory>

class KuiAction;
class KuiBitmap;
class KuiMenu;

// The label of a menu item.
class KuiMenuObject {
public:
    virtual ~KuiMenuObject() = default;
    virtual KuiBitmap* Bitmap() const { return nullptr; }
    virtual const char* Text() const { return nullptr; }
};

class KuiMenuText : public KuiMenuObject {
public:
    explicit KuiMenuText(const char* text) : text_(text) {}
    const char* Text() const override { return text_.Text(); }

private:
    KString text_;
};

class KuiMenuBitmap : public KuiMenuObject {
public:
    explicit KuiMenuBitmap(KuiBitmap* bitmap);
    ~KuiMenuBitmap() override;
    KuiBitmap* Bitmap() const override { return bitmap_; }

private:
    KuiBitmap* bitmap_;   // counted
};

class KuiMenuItem : public KuiBase {
public:
    static constexpr char kTypeName[] = "kui-menuitem";

    const char* TypeName() const override { return kTypeName; }
    int IsA(const char* name) const override { return name == kTypeName || KuiBase::IsA(name); }
    virtual int IsEnabled() const { return enabled_; }
    virtual void SetEnabled(int flag) { enabled_ = flag; }
    virtual const char* AcceleratorText() const { return text(accelerator_, hasAccelerator_); }
    virtual const char* ExtraText() const { return text(extra_, hasExtra_); }
    virtual void SetAcceleratorText(const char* text) { store(accelerator_, hasAccelerator_, text); }
    virtual void SetExtraText(const char* text) { store(extra_, hasExtra_, text); }
    virtual KuiMenuObject* Label() const { return label_.get(); }
    const char* LabelText() const { return label_ ? label_->Text() : nullptr; }
    KuiBitmap* LabelBitmap() const { return label_ ? label_->Bitmap() : nullptr; }
    virtual KuiAction* Action() const { return nullptr; }
    virtual int Kind() const { return 0; }
    virtual void SetState(int /*state*/) {}
    virtual int State() const { return 0; }
    virtual void SetAction(KuiAction* /*action*/) {}
    virtual KuiMenu* Submenu() const { return nullptr; }
    // A new slot in the submenu, -1 without one.
    virtual int NewSubmenuSlot() { return -1; }
    virtual void FreeSubmenuSlot(int /*slot*/, int /*release*/) {}

protected:
    explicit KuiMenuItem(KuiMenuObject* label) : label_(label) {}
    static const char* text(const KString& s, bool has) { return has ? s.Text() : nullptr; }
    static void store(KString& s, bool& has, const char* text)
    {
        has = text != nullptr;
        s.Assign(text);
    }

private:
    std::unique_ptr<KuiMenuObject> label_;   // null for a separator
    std::int32_t enabled_ = 1;
    KString accelerator_;
    bool hasAccelerator_ = false;
    KString extra_;
    bool hasExtra_ = false;
};

class KuiMenuLineItem : public KuiMenuItem {
public:
    KuiMenuLineItem() : KuiMenuItem(nullptr) {}
};

class KuiMenuLabelItem : public KuiMenuItem {
public:
    explicit KuiMenuLabelItem(const char* text) : KuiMenuItem(new KuiMenuText(text)) {}
};

class KuiMenuActionItem : public KuiMenuItem {
public:
    KuiMenuActionItem(const char* text, KuiAction* action, int kind, const char* extraText);
    KuiMenuActionItem(KuiBitmap* bitmap, KuiAction* action, int kind, const char* extraText);
    ~KuiMenuActionItem() override;
    const char* SchemeValue() override { return state_ ? "#t" : "#f"; }
    KuiAction* Action() const override { return action_; }
    int Kind() const override { return kind_; }
    void SetState(int state) override { state_ = state; }
    int State() const override { return state_; }
    void SetAction(KuiAction* action) override;

private:
    KuiAction* action_ = nullptr;   // counted
    std::int32_t kind_;
    std::int32_t state_ = 0;
};

class KuiMenuCascadeItem : public KuiMenuItem {
public:
    KuiMenuCascadeItem(const char* text, KuiMenu* submenu);
    KuiMenuCascadeItem(KuiBitmap* bitmap, KuiMenu* submenu);
    ~KuiMenuCascadeItem() override;
    int Kind() const override { return 3; }
    KuiMenu* Submenu() const override { return submenu_; }
    int NewSubmenuSlot() override;
    void FreeSubmenuSlot(int slot, int release) override;

private:
    KuiMenu* submenu_;   // counted
};
