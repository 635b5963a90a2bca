// The peers of the lists. The list box shows its items (texts or pictures) in the list's colours and
// reports a chosen row (Activate, -1 for an unselectable row or a multiple selection) and a double click
// (DoubleClick with the row under the pointer, -1 below the last). Check and radio lists are plain windows
// that hold their item buttons. The option list is a drop-down list, editable or not: typed text passes
// the input filter of the list's mode and is reported as it changes (TextChange, which may refuse it) and
// committed with Enter or on leaving (Activate); a chosen row is reported once the list has settled.
#pragma once

#include "toolkit/qt/ktk_map_object_base.h"

#include <string>

class KtkListBase;
class KtkListItem;
class KtkOptionList;
class QComboBox;
class QListWidget;

// The option list's input filter: 1 when the text may stand in an option list of the input mode.
int KtkMapOptionListAccepts(int mode, const char* text);

// The size of an item in the list's font: a picture's preferred size or the text's extent.
KgeoPoint KtkMapListItemSize(KtkObjectBase* list, const KtkListItem* item);

class KtkMapListBox : public KtkMapPeer<KtkListPeer> {
public:
    explicit KtkMapListBox(KtkObjectBase* owner);
    ~KtkMapListBox() override;

    void InsertItem(const KtkListItem* item, int index) override;
    void RemoveItem(int index) override;
    void RemoveAllItems() override;
    void SetSelected(int index, bool selected) override;
    void ShowDropDown(bool) override {}
    int GetCurrentIndex() override;
    const char* GetText() override { return nullptr; }
    void SetDisplayText(const char*) override {}
    void SetDisplayBitmap(KtkBitmap*) override {}
    void AdjustSize(KgeoPoint& size) override;
    void CreatePeerWindow(KtkObjectBase* parent) override;

    void OnSelectionChanged();
    void OnDoubleClick(const QPoint& point);
    // The item metrics measured again over every item (after deletions, once per burst).
    void Recompute();
    int GetWidestItem() const { return widest_; }
    int GetItemHeight() const { return itemHeight_; }

private:
    KtkListBase* list() const;
    QListWidget* view() const;
    void measure(const KtkListItem* item, bool addToContent);

    int widest_ = 0;
    int itemHeight_;
    KgeoPoint content_{0, 0};
    int recomputePending_ = 0;
    int commandId_ = 0;
};

// Check and radio lists: a window holding the item buttons.
class KtkMapCheckList : public KtkMapPeer<KtkListPeer> {
public:
    explicit KtkMapCheckList(KtkObjectBase* owner);
    ~KtkMapCheckList() override;

    void InsertItem(const KtkListItem*, int) override {}
    void RemoveItem(int) override {}
    void RemoveAllItems() override {}
    void SetSelected(int, bool) override {}
    void ShowDropDown(bool) override {}
    int GetCurrentIndex() override { return -1; }
    const char* GetText() override { return nullptr; }
    void SetDisplayText(const char*) override {}
    void SetDisplayBitmap(KtkBitmap*) override {}
    void SetEnabled(bool enabled) override;
    void CreatePeerWindow(KtkObjectBase* parent) override;

    void OnResized();
    // The focus goes on to a button: the first one, or a radio list's current one.
    void OnFocusIn();

private:
    int commandId_ = 0;
};

class KtkMapOptionList : public KtkMapPeer<KtkListPeer> {
public:
    explicit KtkMapOptionList(KtkObjectBase* owner);
    ~KtkMapOptionList() override;

    void InsertItem(const KtkListItem* item, int index) override;
    void RemoveItem(int index) override;
    void RemoveAllItems() override;
    void SetSelected(int index, bool selected) override;
    void ShowDropDown(bool show) override;
    int GetCurrentIndex() override;
    const char* GetText() override;
    void SetDisplayText(const char* text) override;
    void SetDisplayBitmap(KtkBitmap* bitmap) override;
    bool SetText(const char* text) override { SetDisplayText(text); return hasWindow(); }
    void AdjustSize(KgeoPoint& size) override;
    void Resize(const KgeoPoint& size) override;
    void SetGeometry(const KgeoBox& box) override;
    void CreatePeerWindow(KtkObjectBase* parent) override;

    // The height of the list part when dropped down, limited by the screen when the window exists.
    int DropDownHeight() const;
    int ClosedHeight() const;
    int GetItemHeight() const { return itemHeight_; }
    void OnSelectionChanged(int row);
    // The settled selection change: Activate (swallowed for a grid editor that is dropped down).
    void OnSelectionSettled();
    void OnEdited(const QString& text);
    // Enter or leaving a changed field: Activate with the text; answers the event's result.
    int Commit();
    void OnFocusOut();
    void Recompute();

private:
    KtkOptionList* options() const;
    QComboBox* combo() const;
    void measure(const KtkListItem* item);
    void deselectCurrent();

    int widest_ = 0;
    int itemHeight_;
    int totalHeight_ = 0;
    int lastValidRow_ = -1;
    int recomputePending_ = 0;
    bool settlePending_ = false;
    std::string accepted_;
    std::string shown_;
    bool hasShown_ = false;
    KtkBitmap* displayBitmap_ = nullptr;
    int modified_ = 0;
    int commandId_ = 0;
    bool filling_ = false;
};
