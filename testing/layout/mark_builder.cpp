// Areas, assemblies, markers, dimensions and noun references: see mark_builder.h.
#include "testing/layout/mark_builder.h"

#include "geometry/kgeo_box.h"
#include "geometry/kgeo_dot.h"
#include "model/layout/klay_area.h"
#include "model/layout/klay_board_assy.h"
#include "model/layout/klay_dim_leader.h"
#include "model/layout/klay_dimension.h"
#include "model/layout/klay_grp_dimension.h"
#include "model/layout/klay_information.h"
#include "model/layout/klay_layout.h"
#include "model/layout/klay_message.h"
#include "model/layout/klay_noun_refer.h"
#include "pattern/kpat_dim_leader_text.h"
#include "pattern/kpat_dimension.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_surface.h"
#include "testing/be_bytes.h"
#include "testing/layout/layout_images.h"

#include <cstring>

namespace {

// Fills a board layout with one connected set of marks and can store areas and dimensions again in
// older byte forms. TstAddEveryMark puts everything on the board's first layer and returns
// pointers to what it made; the small helpers fill texts, arrows and a message detail for it.
// Containers come before their parts: the information before its messages, the group before its
// dimensions. The two rewrite functions take the current image of an object, reshape it where the
// older form differs, and hand it over under the older version.
void SetString(KgeoVectorText& text, const char* string, KgeoPoint origin)
{
    text.SetString(string);
    text.characterWidth = 1000;
    text.characterHeight = 1500;
    text.origin = origin;
}

// A template because the linear, diameter and radius classes are separate types with the same two
// arrow members. Only the first arrow gets a length and only the second a style, so swapped arrows
// can be told apart.
template <class Dimension>
void SetArrows(Dimension& dimension, KgeoPoint tip1, KgeoPoint tip2)
{
    dimension.first.tip = tip1;
    dimension.second.tip = tip2;
    dimension.first.length = 500;
    dimension.second.style = 2;
}

void AddDetail(KlayMessage& message)
{
    KlayMessageDetail* detail = message.EnsureDetail();
    detail->values[0] = 11;
    detail->firstShort = -3;
    detail->secondShort = 4;
    detail->text.AssignText("short circuit");
    KpatPolyline path;
    path.AppendPoint({0, 0});
    path.AppendPoint({500, 500});
    detail->SetShape(path);
    detail->firstWords.AppendNull(2);
    // Only the second of the two words is set, so the list holds a null entry followed by a value.
    detail->firstWords.SetValueAt(1, -7);
    detail->secondWords.AppendNull(1);
    detail->reals.ReserveZeroed(1);
    // Space is reserved and the count raised before the element is touched; the bits of 2.5 are
    // then copied in unchanged, without a numeric conversion.
    detail->reals.SetCount(1);
    const double real = 2.5;
    std::memcpy(&detail->reals[0], &real, sizeof real);
    detail->texts.AppendEmpty(2);
    detail->texts[0].AssignText("net A");
}

}  // namespace

KpatDimText TstSampleDimText()
{
    KpatDimText text;
    SetString(text.main, "L=10.00", {0, 3000});
    SetString(text.tailer, "mm", {8000, 3000});
    SetString(text.tolerance, "+0.1\n-0.1", {10000, 3000});
    text.flags = KpatDimText::ShowsTolerance | 1;
    // Two is the length of the leading "L=" in the main text "L=10.00".
    text.headerLength = 2;
    text.originMode = KpatDimText::OriginCentreX;
    text.furtherBytes[2] = 7;
    return text;
}

// The board must have at least one layer, since the first is taken without a check.
TstMarks TstAddEveryMark(TstBoardLayout& board)
{
    KlayLayout& layout = *board.layout;
    KlayPrimOwner* layer = board.layers.front();
    TstMarks m;

    KpatSurface outline(KgeoBox(0, 0, 20000, 10000));
    outline.AddNewWindow(KgeoBox(1000, 1000, 2000, 2000));
    m.area = layout.AddArea(layer, outline);
    m.area->SetName("KEEP-OUT");
    m.area->lowValue = 1;
    m.area->highValue = 5;
    m.assembly = layout.Add<KlayBoardAssy>(layer, KpatSurface(KgeoBox(1000, 2000, 5000, 4000)));
    // The assembly places the very layout it lies in, so anything that follows placements meets a
    // reference back to its start.
    m.assembly->SetPlacement("SUB-1", {1000, 2000}, 90.0f, KlayBoardAssy::MirroredX, &layout);

    m.information = layout.AddInformation(layer, KgeoBox(0, 0, 3000, 3000));
    m.information->value = 12;
    // Message i sits at x = 1000 * i and carries i as its first value, giving 0, 1000 and 2000 in
    // the order they are appended.
    for (int i = 0; i < 3; ++i) {
        m.messages[i] = layout.AddMessage(layer, KgeoDot({1000 * i, 500}));
        m.messages[i]->values[0] = i;
        m.information->AppendMessage(m.messages[i]);
    }
    AddDetail(*m.messages[1]);

    const KpatDimText text = TstSampleDimText();
    KpatLinearDimension linear(0);
    linear.SetText(text);
    SetArrows(linear, {0, 0}, {10000, 0});
    linear.first.foot = {0, -2000};
    linear.second.flags = 1;
    linear.measureDirection = 2;
    KpatAngleDimension angle(0);
    angle.first.tip = {5000, 0};
    angle.second.tip = {0, 5000};
    angle.angleMode = 2;
    KpatDiameterDimension diameter(0);
    SetArrows(diameter, {0, 0}, {4000, 0});
    diameter.arrowPlacement = 1;
    m.group = layout.AddGrpDimension(layer);
    m.group->value = 3;
    // The three classes are passed through their common figure base; members get the values 10, 11
    // and 12 in this order.
    const KgeoFigure* figures[3] = {&linear, &angle, &diameter};
    for (int i = 0; i < 3; ++i) {
        m.members[i] = layout.AddDimension(layer, figures[i], false);
        m.members[i]->value = static_cast<std::uint16_t>(10 + i);
        m.group->Append(m.members[i]);
    }
    KpatRadiusDimension radius(0);
    // The tips differ by (3000, 4000), so they lie exactly 5000 apart.
    SetArrows(radius, {20000, 0}, {23000, 4000});
    radius.SetText(text);
    radius.lineFlags = 0x0F;
    m.radius = layout.AddDimension(layer, &radius, false);
    m.radius->byte2 = 9;

    KpatDimLeaderText leader(text);
    leader.arrow.tip = {30000, 0};
    leader.firstPoint = {31000, 1000};
    leader.secondPoint = {34000, 1000};
    leader.circleLeader = 1;
    m.leader = layout.AddDimLeader(layer, leader, false);
    m.leader->values[2] = 8;
    // The reference needs the area made at the start of this function.
    m.refer = layout.AddNounRefer(layer, m.area);
    return m;
}

void TstRewriteArea(LayoutDbBuilder& builder, KlayArea& area, std::int32_t version, const KgeoBoxRep& outline)
{
    TstBytes image = TstImageOf(area);
    // This has to come first: the 12 bytes copied from the end of the image further down are
    // counted from the end without the name.
    image.erase(image.end() - 2, image.end());   // the empty name
    if (version < 704) {
        // The primitive base part (without properties), the outline's corners as plain records, no
        // windows, then the linked object and the two values as they are.
        constexpr std::size_t kBasePart = 8 + 24 + 2;
        // The result is 138 bytes: 34 of base part, 8 of header, four corners of 16, 20 of zeros
        // and the 12 kept from the end.
        BeBytes old;
        old.Raw(TstBytes(image.begin(), image.begin() + kBasePart));
        // The 4 is the corner count and has to match the number of records written by the loop.
        old.I32(0).U16(4).U16(0);
        KgeoPoint corners[4];
        outline.Corners(corners);
        for (const KgeoPoint& corner : corners)
            old.U32(0x08000000).I32(corner.x).I32(corner.y).I32(0);
        old.I32(0).I32(0).I32(0).I32(0).U32(0);
        old.Raw(TstBytes(image.end() - 12, image.end()));
        image = old.Bytes();
    }
    TstRewriteAsVersion(builder, area, version, image);
}

void TstRewriteDimension(LayoutDbBuilder& builder, KlayDimension& dimension, std::int32_t version)
{
    TstRewriteAsVersion(builder, dimension, version, TstImageOf(dimension));
}
