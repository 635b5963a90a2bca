// KpatWideVertexItr: the open walk of a board polyline's records handing out its wide body: wide lines
// (KpatLine, type 22), board arcs with their start and end widths (KpatArc, 17) and fillets (KpatFillet,
// 32). Everything that measures, draws, clips or outlines a wide polyline walks it this way.
//
// The width in effect is the width of the vertex where the next straight piece starts: a point record's
// width; unchanged through a rounded corner (whose fourth word is its radius); an arc's end width after an
// arc. A fillet that ends the path gets the option bit 2 (KpatFillet::OptionPathEnd).
#pragma once

#include "pattern/kpat_arc.h"
#include "pattern/kpat_line.h"
#include "pattern/kpat_vertex_itr.h"

class KpatWideVertexItr : public KpatVertexItr {
public:
    explicit KpatWideVertexItr(const KgeoFigure& polyline);
    KpatWideVertexItr(const KpatVertex* records, int count);

protected:
    KpatWideVertexItr() = default;   // scratch figures only (derived iterators set the records)

    int FirstOpen() override;
    int NextOpen() override;
    // One step of the walk at the record at index (the first step takes the record after the first one):
    // 1 when elements were pushed, 0 when the walk ends there.
    virtual int Step(int index, bool firstStep);

    // Hands out the straight piece from the current piece start to `to` with the given width (pushed last,
    // so it comes out first).
    void PushPiece(const KgeoPoint& to, std::int32_t width);
    // Hands out the top pending element, marking a fillet of side 0 that ends the walk.
    int EmitMarked();
    // The width word of a record read as the width that starts there (a fillet record's x).
    std::int32_t WidthWordAt(int index) const { return RecordAt(index).WidthWord(); }
    // The fourth word of the end record of the arc triple that the record at index belongs to.
    std::int32_t EndRecordWidth(int index) const;

    KpatArc pieceArc_;
    KpatLine pieceLine_;
    KpatLine chordLine_;
    std::int32_t width_ = 0;

    // The rounded corner at index from `incoming` to `outgoing` with the width in effect: the piece runs to
    // its tangent start or chord start, the corner element follows and the current point moves past it.
    // False for a sharp corner.
    bool ExpandWideCorner(int index, const KgeoPoint& incoming, const KgeoPoint& outgoing);
    // The element of a rounded corner once arc_ or chord_ holds its geometry: here a board arc or a wide
    // chord with the width in effect.
    virtual KgeoFigure* WideCornerElement(const KpatTanArc& corner, bool omitted);
    // The arc triple at index with the piece that leads to it (none after a fillet towards the arc). The
    // piece takes the width of a fillet record before it, else the width in effect; with arcWidthAfterArc a
    // zero-length piece right after another arc takes this arc's start width.
    int TakeWideArc(int index, bool arcWidthAfterArc);

private:
    int TakeWideFillet(int index, bool firstStep);
    int TakeWidePoint(int index);
};
