// KuiSpacer and KuiSeparator: graphic objects that only take room in a layout. A spacer keeps a square of
// its size free, or as much room as other objects' natural sizes (its width source and height source); it
// is never placed or shown itself. A separator is a spacer of size 3 that draws a line between groups; its
// widget is placed and shown like any object's.
#pragma once

#include "ui/kui_object.h"

class KuiSpacer : public KuiGO {
public:
    static constexpr char kTypeName[] = "kui-spacer";

    // Fill mode 0, size 0.
    KuiSpacer() = default;
    // A size below 1 becomes 0. Fill modes: 0 stretches both ways, 1 not at all, others keep the weights.
    KuiSpacer(int size, int fillMode);
    KuiSpacer(KuiObject* widthSource, int fillMode);
    KuiSpacer(KuiObject* widthSource, KuiObject* heightSource, int fillMode);
    ~KuiSpacer() override;

    const char* TypeName() const override { return kTypeName; }
    int IsA(const char* name) const override { return name == kTypeName || KuiGO::IsA(name); }
    KuiSizeRequest* GetNaturalSize(KuiSizeRequest* size) override;
    void Realize(KtkObjectBase* parent, int slot) override;
    void SetGeometry(const KuiBox*, int) override {}
    void Show(int, int) override {}

    int FillMode() const { return fillMode_; }
    int Size() const { return size_; }

private:
    std::int32_t fillMode_ = 0;
    std::int32_t size_ = 0;
    KuiObject* widthSource_ = nullptr;    // counted
    KuiObject* heightSource_ = nullptr;   // counted
};

class KuiSeparator : public KuiSpacer {
public:
    static constexpr char kTypeName[] = "kui-separator";

    explicit KuiSeparator(int orientation = 0) : KuiSpacer(3, 1), orientation_(orientation) {}
    const char* TypeName() const override { return kTypeName; }
    int IsA(const char* name) const override { return name == kTypeName || KuiSpacer::IsA(name); }
    // The spacer's size plus twice the margins.
    KuiSizeRequest* GetNaturalSize(KuiSizeRequest* size) override;
    void Realize(KtkObjectBase* parent, int slot) override;
    void SetGeometry(const KuiBox* box, int slot) override { KuiObject::SetGeometry(box, slot); }
    void Show(int slot, int flag) override { KuiObject::Show(slot, flag); }

private:
    std::int32_t orientation_;
};
