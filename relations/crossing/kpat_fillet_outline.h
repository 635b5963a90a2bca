// The outline polygon of a fillet (the teardrop where a track meets a pad), on which every relation of a
// fillet with another figure works: its containment and nearest points, the proximity, crossing and
// clearance tests and the wide polyline queries. The outline is the fillet's flanks widened by half the
// track width, closed by round caps at the tip (and, for fillets whose tip is cut, by the cut).
#pragma once

class KpatFillet;
class KpatPolygon;

// Appends the fillet's outline to the polygon (expected empty; a polygon with records gets the outline
// after them): a fillet whose track is about as wide as its pad (width >= 2 R - 4) is the outline of a
// wide line from its start to its end; straight flanks give four points and two cap arcs (with the
// points of a cut tip between them); arc flanks give two flank arcs and two cap arcs (with the arcs of a
// cut tip between them).
void KpatFilletOutline(const KpatFillet& fillet, KpatPolygon& polygon);
