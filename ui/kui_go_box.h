// KuiGOBox: the layout container that puts its children in a row (orientation 0, left to right) or a
// column (orientation 1, top to bottom), aligned across the box, in a toolkit align panel. A GO box can
// copy the child sizes of another container (AlignSizes); its own natural size is what its panel reports.
#pragma once

#include "ui/kui_tile.h"

class KuiGOBox : public KuiTileList {
public:
    static constexpr char kTypeName[] = "kui-gobox";

    // alignment: UI alignment code across the box; fillMode: what the box reports to its parent.
    KuiGOBox(int orientation, int alignment, int fillMode)
        : alignment_(alignment), fillMode_(fillMode), orientation_(orientation)
    {
    }
    KuiGOBox(int orientation, int fillMode) : KuiGOBox(orientation, 2, fillMode) {}

    const char* TypeName() const override { return kTypeName; }
    int IsA(const char* name) const override { return name == kTypeName || KuiTileList::IsA(name); }
    KuiSizeRequest* GetNaturalSize(KuiSizeRequest* size) override { return PanelNaturalSize(size); }
    void Realize(KtkObjectBase* parent, int slot) override;
    void SetGeometry(const KuiBox* box, int slot) override;
    void Show(int slot, int flag) override { ShowChildrenAndSelf(slot, flag); }
    KtkObjectBase* FindKeyTarget(int slot, const char* key) override { return ChildKeyTarget(slot, key); }

    // The child sizes follow the other container's (null: natural sizes again) by the uniform mode.
    virtual void AlignSizes(KuiObject* box, int mode);
    // As AlignSizes, refusing the box itself; mode 2 also takes the other box's fill mode.
    virtual void AlignWith(KuiGOBox* box, int mode);
    virtual int Alignment() const { return alignment_; }
    virtual int FillMode() const { return fillMode_; }

    int Orientation() const { return orientation_; }

private:
    std::int32_t alignment_;
    std::int32_t fillMode_;
    std::int32_t orientation_;
};
