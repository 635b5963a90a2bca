// KuiPane: the layout container that puts its children into a toolkit pane panel, whose parts the user
// resizes with splitters; the panel places the children. Separators, spacers, one-ofs and GO boxes are
// refused as children.
#pragma once

#include "ui/kui_tile.h"

class KuiPane : public KuiTileList {
public:
    static constexpr char kTypeName[] = "kui-pane";

    // direction 1 puts the parts one way, any other value the other way.
    explicit KuiPane(int direction) : direction_(direction) {}

    const char* TypeName() const override { return kTypeName; }
    int IsA(const char* name) const override { return name == kTypeName || KuiTileList::IsA(name); }
    void Append(KuiObject* object) override;
    int Insert(KuiObject* object, int index) override;
    KuiSizeRequest* GetNaturalSize(KuiSizeRequest* size) override { return PanelNaturalSize(size); }
    void Realize(KtkObjectBase* parent, int slot) override;
    // Only the own widget is placed; the pane panel places the children.
    void SetGeometry(const KuiBox* box, int slot) override { PlaceOwnWidget(*box, slot); }
    void Show(int slot, int flag) override { ShowChildrenAndSelf(slot, flag); }
    KtkObjectBase* FindKeyTarget(int slot, const char* key) override { return ChildKeyTarget(slot, key); }

    int Direction() const { return direction_; }

private:
    std::int32_t direction_;
};
