// KuiMargin: the layout container that surrounds one child with a margin, optionally with a frame (styles
// 1 to 4) and, with style 4, a title. Its align panel places the child itself. A margin made without a
// child gets one with SetChild before it is realised or measured.
#pragma once

#include "foundation/k_string.h"
#include "ui/kui_tile.h"

#include <memory>

class KuiMargin : public KuiTile {
public:
    static constexpr char kTypeName[] = "kui-margin";

    // A framed margin (style not 0) is 2 pixels wider than asked, for the frame.
    KuiMargin(KuiObject* child, int style, int width, const char* title);
    KuiMargin(int style, int width, const char* title) : KuiMargin(nullptr, style, width, title) {}

    const char* TypeName() const override { return kTypeName; }
    int IsA(const char* name) const override { return name == kTypeName || KuiTile::IsA(name); }
    KuiObjectTile* Children() override { return holder_.get(); }
    // Style 4 enables or disables its panels first; then the child.
    int SetEnabled(int flag) override;
    int NewSlot() override;
    int FreeSlot(int slot, int release) override;
    int HasControl(int slot) override;
    // The child's natural size (zeros without one).
    KuiSizeRequest* GetNaturalSize(KuiSizeRequest* size) override;
    void Realize(KtkObjectBase* parent, int slot) override;
    // The panel places the child.
    void SetGeometry(const KuiBox*, int) override {}
    void Show(int slot, int flag) override;
    KtkObjectBase* FindKeyTarget(int slot, const char* key) override;

    virtual KuiObject* Child() const { return holder_->Child(); }
    // Replaces the child (itself and menu bars are refused; the old child goes in any case but for itself).
    virtual void SetChild(KuiObject* object);

    int Style() const { return style_; }
    int Width() const { return width_; }
    const char* Title() const { return hasTitle_ ? title_.Text() : nullptr; }

private:
    // The child's slot of one realisation, -1 without a child or a live record.
    int childSlot(int slot) const;
    // The old child leaves every realisation.
    void dropChild();

    KString title_;
    bool hasTitle_;
    std::int32_t width_;
    std::int32_t style_;
    std::unique_ptr<KuiObjectSingle> holder_;
};
