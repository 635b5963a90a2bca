// KuiTile and KuiTileList: the bases of the layout containers. A tile owns child UI objects (through a
// child holder, kui_object_tile.h) and arranges their realised widgets inside a toolkit panel of its own.
// A tile is realised once per slot like every UI object; for each of its slots it keeps a slot record
// holding the slot that each child got for the same realisation, so that realising, showing, placing or
// freeing one slot of the tile does the same to the matching slot of every child.
//
// Invariant: the slot records and the widget table use the same slot numbers (both reuse the first free
// entry and are freed together), and every live slot record has one entry per child, in child order.
//
// KuiTileList keeps its children in order, with a uniform-size code each, and holds what GO boxes, panes
// and one-ofs share: adding and removing children (every live realisation follows), uniform sizing, the
// children's computed sizes (recomputed lazily after every change), docking settings, and the realisation
// of the children into the list's align panel. The concrete kinds choose the panel.
#pragma once

#include "foundation/k_string.h"
#include "ui/kui_object.h"
#include "ui/kui_object_tile.h"
#include "ui/kui_slot_tile.h"

#include <vector>

class KtkAlignPanel;
class KtkPanelBase;

class KuiTile : public KuiObject {
public:
    static constexpr char kTypeName[] = "kui-tile";

    const char* TypeName() const override { return kTypeName; }
    int IsA(const char* name) const override { return name == kTypeName || KuiObject::IsA(name); }
    // Every child takes the flag; the tile's own panels are not touched.
    int SetEnabled(int flag) override;

    // Realises every realisation again under its top window and arranges it anew.
    virtual int Rebuild();
    virtual KuiObjectTile* Children() = 0;

    const KuiSizeRequest& CachedNaturalSize() const { return natural_; }

protected:
    // The box shrunk on each side by the tile's margins.
    KuiBox ShrunkByMargins(const KuiBox& box) const;
    // Places the slot's own widget at the box shrunk twice by the margins.
    void PlaceOwnWidget(const KuiBox& box, int slot);

    KuiSlotTileArray slotRecords_;
    KuiSizeRequest natural_;   // filled by the kinds' GetNaturalSize
};

class KuiTileList : public KuiTile {
public:
    static constexpr char kTypeName[] = "kui-tilelist";

    KuiTileList() = default;
    // Releases the aligned object and removes the children from the last to the first.
    ~KuiTileList() override;
    const char* TypeName() const override { return kTypeName; }
    int IsA(const char* name) const override { return name == kTypeName || KuiTile::IsA(name); }
    int NewSlot() override;
    int FreeSlot(int slot, int release) override;
    int HasControl(int slot) override;
    KuiObjectTile* Children() override { return &children_; }

    // The list itself is refused with a message on the UI message stream.
    virtual void Append(KuiObject* object);
    // Before index (-1 appends); the list itself and menu bars are refused. Every live realisation gets a
    // new slot of the child at the same place; the child's widget is made at the next realisation.
    // Answers the number of slot records.
    virtual int Insert(KuiObject* object, int index);
    // Frees the child's slot of every realisation and takes its widget out of the panels.
    virtual int Remove(int index);
    virtual int Count() const { return children_.Count(); }
    virtual KuiObject* Child(int index) const { return children_.At(index); }
    virtual int SetUniform(int mode);
    virtual int SetDockSite(int value, const char* name);
    virtual int SetDockable(int value, const char* name);
    virtual void AcceptDock(KuiTileList* other);
    virtual void RefuseDock(KuiTileList* other);
    virtual KuiTileList* ComputeChildSizes();
    // Width and height computed for child index (recomputed first when stale); answers the height.
    virtual int GetChildSize(int index, int* width, int* height);
    // Realises every child for one slot and puts the new widgets into the list's panel.
    virtual int RealizeChildren(KtkObjectBase* parent, int slot);

    int UniformMode() const { return uniform_; }
    KuiObject* AlignedObject() const { return aligned_; }
    int SizesValid() const { return sizesValid_; }
    const char* DockingName() const { return hasDockingName_ ? dockingName_.Text() : nullptr; }
    int AcceptedCount() const { return accepted_.Count(); }
    int UniformCode(int index) const { return children_.UniformCode(index); }

protected:
    // Replaces the aligned object (counted) and marks the sizes stale.
    void SetAlignedObject(KuiObject* object);
    KuiSlotList* Record(int slot) const { return dynamic_cast<KuiSlotList*>(slotRecords_.Get(slot)); }
    // The slot's panel when it is one, else null.
    KtkPanelBase* Panel(int slot) const;
    // Gives a new panel the docking names of the accepted sources, in their order.
    void AddAcceptedNames(KtkPanelBase* panel) const;
    int DockSiteValue() const { return dockSite_; }
    int DockableValue() const { return dockable_; }
    // What GO boxes, panes and one-ofs share: the natural size that the realised panel reports plus four
    // times the margins (weights 0), kept as the cached natural size; every child shown or hidden before
    // the own widget; the first child's key target.
    KuiSizeRequest* PanelNaturalSize(KuiSizeRequest* size);
    void ShowChildrenAndSelf(int slot, int flag);
    KtkObjectBase* ChildKeyTarget(int slot, const char* key);
    // The child's computed size (valid sizes assumed).
    const KuiSizeRequest& ChildSize(int index) const { return childSizes_[static_cast<std::size_t>(index)]; }
    KuiSizeRequest& ChildSizeRef(int index) { return childSizes_[static_cast<std::size_t>(index)]; }
    void InvalidateSizes() { sizesValid_ = 0; }
    // The list-wide uniform mode alone (the children's codes stay).
    void SetListUniformMode(int mode) { uniform_ = mode; }
    // The list's own insertion step, without the refusals of the kinds.
    int InsertChecked(KuiObject* object, int index);

    KuiObjectList children_;

private:
    template <class F>
    void forEachPanel(F f) const;

    std::int32_t uniform_ = 3;
    KuiObject* aligned_ = nullptr;   // counted
    std::vector<KuiSizeRequest> childSizes_;
    std::int32_t sizesValid_ = 0;
    std::int32_t dockSite_ = 0;
    std::int32_t dockable_ = 0;
    KString dockingName_;
    bool hasDockingName_ = false;
    KuiPtrList<KuiTileList> accepted_;   // not counted
};
