// KpatDsmDraw: the drawing mode that shows board shapes filled. It builds the same outlines as the wide
// mode but hands each finished outline over as a polygon record, which the device fills; thin tracks, thin
// arcs and thin dash pieces stay polyline records. Its fillets are the fillet outlines of the figure
// library (the teardrop with its piece of track). The device selects it with selector 5; other parts of the
// system create one when they need filled outlines as records.
#pragma once

#include "drawmodes/kpat_dsm_wide.h"

class KpatDsmDraw : public KpatDsmWide {
public:
    KpatDsmDraw();

    int ModeNumber() const override { return 5; }
    void DrawFilletPair(const KpatFillet& a, const KpatFillet& b) override;
    void DrawRoundFillet(const KpatFillet& fillet) override;
    void DrawSquareFillet(const KpatFillet& fillet) override;
};
