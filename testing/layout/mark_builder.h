// Areas, board assemblies, information and message markers, dimensions and noun references in a layout, for
// tests and fuzz seeds, written through the layout builder, with raw images of the older formats of areas
// and dimensions.
//
//   TstBoardLayout board = TstAddBoardLayout(b, 4);
//   TstMarks marks = TstAddEveryMark(board);
//
// On the board's first layer: an area "KEEP-OUT" (values 1 and 5) with a window; a board assembly "SUB-1"
// at (1000, 2000), 90 degrees, mirrored in x, placing the board layout; an information with three messages,
// the second with a detail (a polyline shape, a text, lists of each kind); a dimension group of a linear, an
// angle and a diameter dimension; a radius dimension of its own; a leader text; and a noun reference to the
// area.
#pragma once

#include "testing/layout/primitive_builder.h"

#include "geometry/kgeo_box_rep.h"

#include <cstdint>

class KlayArea;
class KlayBoardAssy;
class KlayDimLeader;
class KlayDimension;
class KlayGrpDimension;
class KlayInformation;
class KlayMessage;
class KlayNounRefer;
class KpatDimText;

struct TstMarks {
    KlayArea* area = nullptr;
    KlayBoardAssy* assembly = nullptr;
    KlayInformation* information = nullptr;
    KlayMessage* messages[3] = {};
    KlayGrpDimension* group = nullptr;
    KlayDimension* members[3] = {};
    KlayDimension* radius = nullptr;
    KlayDimLeader* leader = nullptr;
    KlayNounRefer* refer = nullptr;
};

TstMarks TstAddEveryMark(TstBoardLayout& board);

// A dimension text with all three texts set.
KpatDimText TstSampleDimText();

// An area rewritten as a version below 1100 stored it (no name; its name must be empty and it must have no
// properties); below 704 its outline becomes the corners of the given box in the old polygon records,
// without windows.
void TstRewriteArea(LayoutDbBuilder& builder, KlayArea& area, std::int32_t version, const KgeoBoxRep& outline);
// A dimension rewritten as a version below 810 stored it: the same bytes under the older version.
void TstRewriteDimension(LayoutDbBuilder& builder, KlayDimension& dimension, std::int32_t version);
