// The tangent vertex iterators: the walks of KpatVertexItr and KpatWideVertexItr that hand a rounded corner
// out as the corner figure itself, a KpatTanArc (type 49) or, when its tangent arc is omitted, a
// KpatOmitTanArc (type 50), so that element collection, the curve records of the drawing modes and the
// region code can keep corners apart from ordinary arcs and lines.
//
// KpatTanVertexItr walks a polygon's records as a closed outline of lines, arcs and corner figures.
// KpatTanWideVertexItr walks a polyline's records as an open path of wide lines, board arcs, fillets and
// corner figures carrying the running width. A corner whose arc does not fit its legs stays sharp.
#pragma once

#include "pattern/kpat_tan_arc.h"
#include "pattern/kpat_wide_vertex_itr.h"

// The corner figures a tangent iterator hands out, filled from the corner in hand.
struct KpatCornerFigures {
    KpatTanArc tanArc;
    KpatOmitTanArc omitTanArc;

    KgeoFigure* Take(const KpatTanArc& corner, bool omitted);
};

class KpatTanVertexItr : public KpatVertexItr {
public:
    explicit KpatTanVertexItr(const KpatPolygon& polygon);
    KpatTanVertexItr(const KpatVertex* records, int count);

protected:
    KgeoFigure* CornerElement(const KpatTanArc& corner, bool omitted) override;

    KpatCornerFigures corners_;
};

class KpatTanWideVertexItr : public KpatWideVertexItr {
public:
    explicit KpatTanWideVertexItr(const KgeoFigure& polyline);
    KpatTanWideVertexItr(const KpatVertex* records, int count);

protected:
    int Step(int index, bool firstStep) override;
    KgeoFigure* WideCornerElement(const KpatTanArc& corner, bool omitted) override;

private:
    int TakeFilletRecord(int index, bool firstStep);
    int TakeVertex(int index);

    KpatCornerFigures corners_;
};
