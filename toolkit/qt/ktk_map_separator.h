// KtkMapSeparator: the peer of a separator, a plain child window that draws the separator's line: a shadow
// line and a highlight line below it (or to its right), kept `inset` pixels off both ends.
#pragma once

#include "toolkit/qt/ktk_map_object_base.h"

class GdiSurface;

class KtkMapSeparator : public KtkMapPeer<KtkPeer> {
public:
    explicit KtkMapSeparator(KtkObjectBase* owner);
    void CreatePeerWindow(KtkObjectBase* parent) override;
    // Draws the lines into a surface of the window's client size.
    void PaintInto(GdiSurface& surface) const;
};
