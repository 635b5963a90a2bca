// KuiButtonList: the control that holds an ordered list of items, each a text or a UI bitmap with a key, a
// selected state and an enabled state. The list keeps its items itself and replays them onto every
// realisation; the toolkit list widgets hold copies. User choices come back through the control callback,
// which copies the widget's selection into the items before the activation action runs.
//   KuiButtonList (and KuiRadioList) realise as a toolkit radio list: selecting one item clears the others.
//   KuiCheckList realises as a toolkit check list: each item is checked on its own.
// The list box and the option list (kui_list_box.h) build on this class.
//
// The Scheme value ("(a c)": the keys of the selected items) lives in a buffer of the list's own, valid
// until the list's next SchemeValue or its destruction, whatever other lists do.
#pragma once

#include "ui/kui_button_vals.h"
#include "ui/kui_control.h"

#include <vector>

class KtkListBase;
class KuiBitmap;

class KuiButtonList : public KuiControl {
public:
    static constexpr char kTypeName[] = "kui-buttonlist";

    // vertical non-zero stacks the items in a column; sorted puts items added with AddItem in label order.
    KuiButtonList(KuiAction* action, int vertical, int alignment, int sorted);
    ~KuiButtonList() override;

    const char* TypeName() const override { return kTypeName; }
    int IsA(const char* name) const override { return name == kTypeName || KuiControl::IsA(name); }
    const char* SchemeValue() override;
    // Every item takes the flag, then the control.
    int SetEnabled(int flag) override;
    void Realize(KtkObjectBase* parent, int slot) override;
    // Exclusive selection: state 1 selects one item and clears the others, 0 clears one item, index -1
    // clears every item. An index from the item count up is reported and changes nothing.
    void SetSelected(int index, int state) override;
    // The item record; an index outside the list is reported and answers null.
    KuiButtonVals* GetItem(int index) override;

    // Positions: -1 (or past the end) appends, else the item goes before that index. Answer the widget
    // table's entry count.
    virtual int AddBitmapItem(KuiBitmap* bitmap, const char* key, int position);
    // A null key takes the label.
    virtual int AddTextItem(const char* label, const char* key, int position);
    virtual int AppendBitmapItem(KuiBitmap* bitmap, const char* key) { return AddBitmapItem(bitmap, key, -1); }
    virtual int AppendTextItem(const char* label, const char* key) { return AddTextItem(label, key, -1); }
    // At the label's sorted place when the list is sorted, else at the end.
    virtual int AddItem(const char* label, const char* key);
    virtual int RemoveItem(int index);
    virtual int RemoveAllItems();
    virtual int SetItemEnabled(int index, int state);
    virtual void SetUniform(int code);
    // Refuses the list itself with a message; else as SetAlignList.
    virtual void AlignWith(KuiButtonList* list, int code);
    virtual void SetAlignList(KuiButtonList* list, int code);
    virtual int ItemCount() const { return items_.Count(); }
    // Writes every item's selected value into states (when given); the last selected index, or -1.
    virtual int GetSelection(std::int32_t* states) const;
    // The keys of the selected items that have one, separated by blanks.
    virtual KString SelectedKeys() const;
    // The program's choice: the item's selection by the list's kind, the first widget focused and the
    // action run from the message loop. Answers the macro recorder's hook.
    virtual int Choose(int index, int state);
    // The first item whose label sorts after the given one (byte-wise); the item count when none does.
    virtual int FindInsertPosition(const char* label) const;
    // Measures every item's button in the first realised check or radio list.
    virtual void ComputeItemBoxes();
    // The item's measured width and height (0 and 0 when it could not be measured).
    virtual void GetItemBox(int index, int* width, int* height);

    int Alignment() const { return alignment_; }
    int IsVertical() const { return vertical_; }
    int IsSorted() const { return sorted_; }
    int UniformCode() const { return uniform_; }
    KuiButtonList* AlignedList() const { return aligned_; }

protected:
    // The state a program's choice gives the chosen item: the one asked for, or 1 for lists whose choice
    // always selects (radio lists, option lists).
    virtual int ChoiceState(int state) const { return state; }
    // Writes "<prefix><index>" and a line end to the UI message stream.
    static void ReportIndex(const char* prefix, int index);
    // Adds every item, with its selected and enabled states, to a new widget.
    void ReplayItems(KtkListBase* widget) const;
    // The realised list widgets, in slot order.
    std::vector<KtkListBase*> ListWidgets() const;
    // Selects only item index (in range) and tells every widget.
    void SelectOne(int index, int state);

private:
    int insertItem(KuiButtonVals* item, const char* key, int position);
    static void addToWidget(KtkListBase* widget, const KuiButtonVals* item, int position);

    std::int32_t alignment_;
    std::int32_t vertical_;
    std::int32_t sorted_;
    std::vector<KuiSizeRequest> itemBoxes_;
    std::int32_t itemBoxesValid_ = 0;
    std::int32_t uniform_ = 3;
    KuiButtonList* aligned_ = nullptr;   // counted
    KuiPtrList<KuiButtonVals> items_;    // owned, in display order
    KString selection_;                  // the text SchemeValue answers
};

class KuiCheckList : public KuiButtonList {
public:
    static constexpr char kTypeName[] = "kui-checklist";

    KuiCheckList(KuiAction* action, int vertical, int alignment) : KuiButtonList(action, vertical, alignment, 0) {}
    const char* TypeName() const override { return kTypeName; }
    int IsA(const char* name) const override { return name == kTypeName || KuiButtonList::IsA(name); }
    // Sets only the item's state; an index outside the list is reported.
    void SetSelected(int index, int state) override;
};

class KuiRadioList : public KuiButtonList {
public:
    static constexpr char kTypeName[] = "kui-radiolist";

    KuiRadioList(KuiAction* action, int vertical, int alignment) : KuiButtonList(action, vertical, alignment, 0) {}
    const char* TypeName() const override { return kTypeName; }
    int IsA(const char* name) const override { return name == kTypeName || KuiButtonList::IsA(name); }

protected:
    int ChoiceState(int) const override { return 1; }
};
