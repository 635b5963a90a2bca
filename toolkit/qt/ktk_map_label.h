// The peer of the text label: a window that paints the label's text in its alignment and colours
// (embossed when disabled), measures the label's natural size and grows the label when its text grows.
#pragma once

#include "toolkit/qt/ktk_map_text_field.h"

class GdiSurface;

class KtkMapTextLabel : public KtkMapSingleLinePeer<KtkMapPeer<KtkTextPeer>> {
public:
    KtkMapTextLabel(KtkObjectBase* owner, const char* text);

    const char* GetText() override { return text_.c_str(); }
    void SetSelection(int, int) override {}
    void GetSelection(int*, int*) override {}
    void CollapseSelection() override {}
    void SelectAll() override {}
    bool SetText(const char* text) override;
    void AdjustSize(KgeoPoint& size) override;
    void SetEnabled(bool enabled) override;
    void Resize(const KgeoPoint& size) override;
    void MoveTo(const KgeoPoint& position) override;
    void SetGeometry(const KgeoBox& box) override;
    void CreatePeerWindow(KtkObjectBase* parent) override;

    // Paints the label into a surface of the window's size.
    void PaintInto(GdiSurface& surface);

private:
    // The text's own extent (two average characters by one line when empty).
    KgeoPoint textExtent() const;

    std::string text_;
};
