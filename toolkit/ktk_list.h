// The list widgets: the list box (single or extended selection), the option list (a drop-down list with an
// optional editable field and input filter), the check list (a row or column of check boxes, one per item)
// and the radio list (a check list of radio buttons with one current item). The portable object keeps the
// items, their selection and the layout values; list boxes and option lists mirror every change into their
// peer, check and radio lists keep one button child per item in item order.
#pragma once

#include "toolkit/ktk_object.h"

#include <memory>
#include <vector>

class KtkBitmap;
class KtkButton;
class KtkListPeer;

class KtkListItem {
public:
    KtkListItem(const char* text, KtkBitmap* bitmap, const char* key);
    ~KtkListItem();
    KtkListItem(const KtkListItem&) = delete;
    KtkListItem& operator=(const KtkListItem&) = delete;

    char* text = nullptr;        // owned; null for the bitmap items of list boxes and option lists
    KtkBitmap* bitmap = nullptr; // owned
    char* key = nullptr;         // owned; the item's value, searched by FindItem
    int selected = 0;
    int selectable = 1;
};

// The insertion test of sorted lists: non-zero while the new text belongs after the item's text.
using KtkListCompare = int (*)(const char* newText, const char* itemText);
// 1 when the new text sorts after the item's text byte by byte.
int KtkListDefaultCompare(const char* newText, const char* itemText);

class KtkListBase : public KtkWidgetBase {
public:
    ~KtkListBase() override;
    int IsKindOf(int kind) const override;

    // List boxes and option lists also tell their peer; check and radio lists make the item's button.
    virtual void AddBitmapItem(KtkBitmap* bitmap, const char* key, int position);
    // A sorted list puts the text at its sorted place whatever the position.
    virtual void AddItem(const char* text, const char* key, int position);
    virtual void AppendBitmapItem(KtkBitmap* bitmap, const char* key) { AddBitmapItem(bitmap, key, -1); }
    virtual void AppendItem(const char* text, const char* key) { AddItem(text, key, -1); }
    virtual void RemoveItem(int index);
    virtual void RemoveAllItems();
    virtual void SetSelected(int index, int flag);
    virtual KtkListItem* SetItemSelectable(int index, int flag);
    virtual int GetItemCount() const { return static_cast<int>(items_.size()); }
    // Writes each item's state into states (when given); answers the last selected index or -1.
    virtual int GetSelection(int* states) const;
    virtual void SetVisibleSize(int columns, int rows);

    KtkListItem* GetItem(int index) const;
    const char* GetItemText(int index) const;
    const char* GetItemKey(int index) const;
    int IsItemSelected(int index) const;
    int IsItemSelectable(int index) const;
    int FindItem(const char* key) const;
    void SetCompare(KtkListCompare compare);
    int FindInsertPosition(const char* text) const;
    int IsSorted() const { return sorted_; }
    int GetAlignment() const { return alignment_; }
    int GetVisibleRows() const { return visibleRows_; }
    int GetVisibleColumns() const { return visibleColumns_; }

protected:
    KtkListBase(int alignment, int columns, int rows, int sorted);
    KtkListPeer* listPeer() const;
    // Inserts a record at the normalised index (a negative position or one past the end appends).
    int insertRecord(KtkListItem* record, int position);
    void destroyRecord(int index);
    // The base selection rule of single-selection lists.
    void selectSingle(int index, int flag);
    void tellParentPanel();

    std::vector<std::unique_ptr<KtkListItem>> items_;

private:
    int sorted_;
    int alignment_;
    int visibleRows_;
    int visibleColumns_;
    KtkListCompare compare_ = KtkListDefaultCompare;
};

class KtkListBox : public KtkListBase {
public:
    KtkListBox(int alignment, int columns, int rows, int multiple, int sorted, int verticalBar, int horizontalBar);
    int IsKindOf(int kind) const override;
    void SetSelected(int index, int flag) override;
    int IsMultiple() const { return multiple_; }
    int HasVerticalBar() const { return verticalBar_; }
    int HasHorizontalBar() const { return horizontalBar_; }

private:
    int multiple_;
    int horizontalBar_;
    int verticalBar_;
};

// Input modes of option lists and text fields.
enum : int {
    KtkInputFree = 0,
    KtkInputSingleByte = 1,
    KtkInputInteger = 2,
    KtkInputReal = 3,
    KtkInputLetters = 4,
    KtkInputReadOnly = 5,
};

class KtkOptionList : public KtkListBase {
public:
    KtkOptionList(int alignment, int columns, int rows, int sorted, int editable, int verticalBar, int horizontalBar);
    ~KtkOptionList() override;
    int IsKindOf(int kind) const override;
    void SetSelected(int index, int flag) override;
    KtkColor* GetBackground() override;

    virtual void ShowDropDown(int flag);
    virtual void SetInputMode(int mode) { inputMode_ = mode; }
    virtual int GetCurrentIndex();
    virtual const char* GetText();
    virtual void SetText(const char* text);
    virtual void SetDisplayBitmap(KtkBitmap* bitmap);
    virtual void SetBackgroundColor(const KtkColor* color);

    int IsEditable() const { return editable_; }
    int GetInputMode() const { return inputMode_; }
    int HasVerticalBar() const { return verticalBar_; }
    int HasHorizontalBar() const { return horizontalBar_; }

private:
    int editable_;
    int horizontalBar_;
    int verticalBar_;
    std::unique_ptr<KtkColor> background_;
    int inputMode_ = KtkInputFree;
};

class KtkCheckList : public KtkListBase {
public:
    KtkCheckList(int horizontal, int alignment, int sorted);
    int IsKindOf(int kind) const override;
    void AddBitmapItem(KtkBitmap* bitmap, const char* key, int position) override;
    void AddItem(const char* text, const char* key, int position) override;
    void RemoveItem(int index) override;
    void RemoveAllItems() override;
    void SetSelected(int index, int flag) override;
    KtkListItem* SetItemSelectable(int index, int flag) override;
    void Show() override;
    void AdjustSize(KgeoPoint& size) override;

    virtual void SetSpacing(int pixels) { spacing_ = pixels; }
    // Moves the buttons to their places (after every change and every size change of the window).
    void LayoutItems();
    KtkButton* ButtonAt(int index) const;
    int IsHorizontal() const { return horizontal_; }

protected:
    KtkCheckList(int horizontal, int alignment, int sorted, KtkDeferPeer);
    // Makes the item's button (radio lists make radio buttons).
    virtual KtkButton* makeButton(const char* text, KtkBitmap* bitmap);
    void insertWithButton(KtkListItem* record, KtkButton* button, int position);
    void afterButtonsChanged();

private:
    int horizontal_;
    int spacing_ = 0;
};

class KtkRadioList : public KtkCheckList {
public:
    KtkRadioList(int horizontal, int alignment, int sorted);
    int IsKindOf(int kind) const override;
    void RemoveItem(int index) override;
    void RemoveAllItems() override;
    void SetSelected(int index, int flag) override;
    void Show() override;
    virtual int GetCurrentIndex() const { return current_; }

protected:
    KtkButton* makeButton(const char* text, KtkBitmap* bitmap) override;

private:
    int current_ = -1;
};

extern "C" {
KtkListBox* KtkCreateListBox(int alignment, int columns, int rows, int multiple, int sorted, int verticalBar,
                             int horizontalBar);
KtkListBox* KtkNewListBox(int alignment, int columns, int rows, int multiple, int sorted, int verticalBar,
                          int horizontalBar);
KtkOptionList* KtkCreateOptionList(int alignment, int columns, int rows, int sorted, int editable, int verticalBar,
                                   int horizontalBar);
KtkOptionList* KtkNewOptionList(int alignment, int columns, int rows, int sorted, int editable, int verticalBar,
                                int horizontalBar);
KtkCheckList* KtkCreateCheckList(int horizontal, int alignment, int sorted);
KtkCheckList* KtkNewCheckList(int horizontal, int alignment, int sorted);
KtkRadioList* KtkCreateRadioList(int horizontal, int alignment, int sorted);
KtkRadioList* KtkNewRadioList(int horizontal, int alignment, int sorted);
}
