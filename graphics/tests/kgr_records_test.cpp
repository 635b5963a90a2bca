// Display records: every kind packs and rebuilds from its words to the same words, the extents against a
// clip box, the text payload, and the encoding of primitive streams into compact items.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <numbers>
#include <vector>

#include "foundation/kgeo_round.h"
#include "geometry/kgeo_affine.h"
#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_oblong.h"
#include "geometry/kgeo_polygon.h"
#include "geometry/kgeo_rectangle.h"
#include "geometry/kgeo_vector_text.h"
#include "graphics/kgr_dsm_data.h"
#include "graphics/kgr_records.h"
#include "pattern/kpat_vertex.h"
#include "pattern/kpat_vertex_itr.h"

namespace {

using Rebuild = std::function<std::unique_ptr<KgrFigure>(const std::int32_t*)>;

template <typename T>
Rebuild From()
{
    return [](const std::int32_t* w) { return std::make_unique<T>(w); };
}

// Packed words and payload of a record, as the display list stores them.
std::vector<std::int32_t> Stored(const KgrFigure& r)
{
    std::vector<std::int32_t> words(static_cast<std::size_t>(r.Size() + r.PayloadWords()));
    const std::int32_t* packed = r.Pack();
    std::copy(packed, packed + r.Size(), words.begin());
    r.CopyPayload(words.data() + r.Size());
    return words;
}

// A primitive stream of closed polygons (value, points) as the drawing modes write it.
std::vector<std::int32_t> Stream(const std::vector<std::pair<int, std::vector<KgeoPoint>>>& rings, int kind = 1)
{
    std::vector<std::int32_t> s;
    for (const auto& [value, points] : rings) {
        s.insert(s.end(), {kind, value, static_cast<std::int32_t>(points.size()), 0});
        for (const KgeoPoint& p : points) {
            KpatVertex v;
            v.SetPoint(p);
            s.insert(s.end(), {v.header, v.x, v.y, v.width});
        }
    }
    return s;
}

TEST(KgrRecords, EveryKindPacksAndRebuildsToTheSameWords)
{
    const KgeoPoint tri[3] = {{0, 0}, {100, 0}, {50, 80}};
    KgeoVectorText text({10, 20}, "HB 1", 100, 150, 20, 8, 0, 0, 30, 0, 0, 0, 3, 4);
    text.angle = 0.5;
    KgrDashTable dashes;
    const std::uint32_t style2[3] = {7, 2, 1};
    dashes.SetStylePattern(2, style2);
    const auto stream = Stream({{0, {{0, 0}, {10, 0}, {10, 10}}}, {1, {{2, 2}, {4, 2}, {4, 4}}}});
    KgrMeshPlane mesh(stream.data(), static_cast<int>(stream.size()));
    mesh.SetExtent({0, 0, 10, 10});

    struct Case {
        int kind;
        std::unique_ptr<KgrFigure> record;
        Rebuild rebuild;
    };
    std::vector<Case> cases;
    cases.push_back({1, std::make_unique<KgrPushTrans>(), From<KgrPushTrans>()});
    cases.push_back({2, std::make_unique<KgrPopTrans>(), From<KgrPopTrans>()});
    cases.push_back({3, std::make_unique<KgrDot>(KgeoPoint{5, -6}), From<KgrDot>()});
    cases.push_back({4, std::make_unique<KgrLine>(KgeoPoint{1, 2}, KgeoPoint{3, 4}), From<KgrLine>()});
    cases.push_back({5, std::make_unique<KgrBox>(1, 2, 30, 40), From<KgrBox>()});
    cases.push_back({6, std::make_unique<KgrCircle>(KgeoPoint{7, 8}, 9), From<KgrCircle>()});
    cases.push_back({7, std::make_unique<KgrArc>(KgeoArc({0, 0}, 100, 0.25, 2.0, 0), 0), From<KgrArc>()});
    auto points = std::make_unique<KgrPolyPoints>(KgeoPolygon(tri, 3));
    cases.push_back({8, std::move(points), From<KgrPolyPoints>()});
    cases.push_back({9, std::make_unique<KgrPolyline>(KgeoPolygon(tri, 3)), From<KgrPolyline>()});
    cases.push_back({10, std::make_unique<KgrPolygon>(KgeoPolygon(tri, 3)), From<KgrPolygon>()});
    cases.push_back({12, std::make_unique<KgrText>(text), From<KgrText>()});
    cases.push_back({13, std::make_unique<KgrDonut>(KgeoPoint{1, 1}, 50, 20), From<KgrDonut>()});
    cases.push_back({14, std::make_unique<KgrOblong>(KgeoOblong({0, 0}, {100, 0}, 30)), From<KgrOblong>()});
    cases.push_back({15, std::make_unique<KgrChangePen>(0x12345, KgrHeaderPush), From<KgrChangePen>()});
    cases.push_back({16, std::make_unique<KgrLineWidth>(250), From<KgrLineWidth>()});
    cases.push_back({17, std::make_unique<KgrLineWidthMode>(1), From<KgrLineWidthMode>()});
    cases.push_back({18, std::make_unique<KgrLineStyle>(3), From<KgrLineStyle>()});
    cases.push_back({21, std::make_unique<KgrFillPattern>(2, KgrHeaderPop), From<KgrFillPattern>()});
    for (int kind : {19, 20, 22, 23, 24, 26, 27, 28, 29})
        cases.push_back({kind, std::make_unique<KgrValueRecord>(kind, kind * 3), From<KgrValueRecord>()});
    cases.push_back({25, std::make_unique<KgrDPitch>(dashes), From<KgrDPitch>()});
    cases.push_back({30, std::make_unique<KgrMark>(KgeoPoint{-3, 4}), From<KgrMark>()});
    auto dsm = std::make_unique<KgrDsmData>(stream.data(), static_cast<int>(stream.size()));
    dsm->SetExtent({-5, -5, 15, 15});
    dsm->flags = KgrDsmArea;
    cases.push_back({31, std::move(dsm), From<KgrDsmData>()});
    cases.push_back({32, std::make_unique<KgrRectangle>(KgeoPoint{1, 2}, 30, 40, 0.75), From<KgrRectangle>()});
    auto oblong33 = std::make_unique<KgrOblong>(KgeoOblong({0, 0}, {0, 90}, 10));
    oblong33->header = 33;
    cases.push_back({33, std::move(oblong33), From<KgrOblong>()});
    cases.push_back({34, std::make_unique<KgrMeshPlane>(std::move(mesh)), From<KgrMeshPlane>()});

    ASSERT_EQ(cases.size(), 33u);   // kinds 1 to 34 without 11
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(c.record->Kind(), c.kind);
        const std::vector<std::int32_t> words = Stored(*c.record);
        const std::unique_ptr<KgrFigure> rebuilt = c.rebuild(words.data());
        EXPECT_EQ(Stored(*rebuilt), words);
    }
}

TEST(KgrRecords, RebuiltRecordsReadTheirFieldsBack)
{
    const KgrArc arc(KgeoArc({10, 20}, 100, 0.25, 2.0, 0), 0);
    const std::vector<std::int32_t> words = Stored(arc);
    const KgrArc back(words.data());
    EXPECT_EQ(back.cx, 10);
    EXPECT_EQ(back.radius, 100);
    EXPECT_DOUBLE_EQ(back.startX, arc.startX);
    EXPECT_DOUBLE_EQ(back.endY, arc.endY);
    EXPECT_EQ(back.boxX2, arc.boxX2);

    KgeoVectorText source({0, 0}, "abcde", 10, 20, 2, 1, 0, 0, 4, 2, 5, 6, 0, 0);
    const std::vector<std::int32_t> text = Stored(KgrText(source));
    EXPECT_EQ(text.size(), 25u + 2u);   // five bytes, the NUL and two zero bytes
    const KgrText t(text.data());
    EXPECT_STREQ(t.String(), "abcde");
    EXPECT_EQ(t.frame2, 2);
    EXPECT_EQ(t.margin2, 6);
    EXPECT_EQ(Stored(KgrText(KgeoVectorText({0, 0}, "", 10, 20, 2, 1, 0, 0, 4, 0, 0, 0, 0, 0))).size(), 26u);

    const std::uint32_t zero[2] = {0, 0};
    KgrDashTable dashes;
    dashes.SetStylePattern(1, zero);
    EXPECT_EQ(KgrDPitch(Stored(KgrDPitch(dashes)).data()).table.words[1], 1u);   // lengths of 0 and 0: 0 and 1

    const KgrOval oval(KgeoOval({0, 0}, 10, 30, 0.0));
    EXPECT_EQ(oval.Kind(), 14);
    EXPECT_EQ(oval.x1, 10);
    EXPECT_EQ(oval.x2, -10);
    EXPECT_EQ(oval.halfWidth, 5);
}

// A vector text's record takes its box, width and height from one reading of the string: they are the
// text's own BoundingBox, Width and Height, for two lines with a wide character, a mirrored and turned text
// with a pen, a framed one, one whose wide character's trail byte is a newline (a line of its own for
// Height), and none without a string (whose width is 0, where Extent answers -spacing).
TEST(KgrRecords, VectorTextBoxAndSizeAreTheTextsOwn)
{
    std::vector<KgeoVectorText> texts;
    texts.emplace_back(KgeoPoint{5, -7}, "ab\n\x81\x40z", 10, 20, 2, 0, 0, 0, 4, 0, 0, 0, 0, 0);
    texts.emplace_back(KgeoPoint{100, 50}, "mirror", 12, 30, 3, 5, 6, 0, 0, 0, 0, 0, 0, 0);
    texts.back().mirrorFlags = 1;
    texts.back().angle = 0.7;
    texts.emplace_back(KgeoPoint{-40, 9}, "framed", 8, 16, 1, 2, 9, 0, 2, 3, 4, 6, 0, 0);
    texts.emplace_back(KgeoPoint{0, 0}, "a\x81\nb", 10, 20, 2, 0, 0, 0, 4, 0, 0, 0, 0, 0);
    texts.emplace_back(KgeoPoint{3, 4}, "", 10, 20, 2, 1, 0, 0, 4, 0, 0, 0, 0, 0);
    for (const KgeoVectorText& text : texts) {
        SCOPED_TRACE(text.String() != nullptr ? text.String() : "(none)");
        const KgrText record(text, 0);
        KgeoBoxRep box;
        text.BoundingBox(&box);
        EXPECT_EQ((std::vector<std::int32_t>{record.boxX1, record.boxY1, record.boxX2, record.boxY2}),
                  (std::vector<std::int32_t>{box.x1, box.y1, box.x2, box.y2}));
        EXPECT_EQ(record.boxWidth, text.Width());
        EXPECT_EQ(record.boxHeight, text.Height());
    }
}

// TransformShape maps the radius and the directions exactly as Transform does, under turns of right
// angles and others, mirrors and scales, and leaves the centre and the box as they were.
TEST(KgrRecords, ArcShapeMapsAsTheWholeTransform)
{
    std::vector<KgeoAffine> affines(8);
    affines[1].Rotate(std::numbers::pi / 2);
    affines[2].Rotate(std::numbers::pi);
    affines[3].Rotate(3 * std::numbers::pi / 2);
    affines[4].Rotate(0.5);
    affines[5].MirrorX(100);
    affines[6].MirrorY(-40);
    affines[6].Scale(KgeoRatio(3, 7));
    affines[7].Rotate(2.0);
    affines[7].MirrorX(0);
    affines[7].Scale(KgeoRatio(5, 2));
    const KgrArc arcs[] = {KgrArc(KgeoArc({1000, 0}, {0, 0}, {0, 1000}, 0), 0),
                           KgrArc(KgeoArc({-30, 70}, {10, 10}, {50, 80}, KgeoArc::Clockwise), 0),
                           KgrArc(KgeoArc({5, 0}, {0, 0}, {5, 0}, 0), 0)};
    for (const KgeoAffine& t : affines) {
        for (const KgrArc& source : arcs) {
            KgrArc whole, shape;
            whole.Transform(t, source);
            shape.TransformShape(t, source);
            EXPECT_EQ(shape.radius, whole.radius);
            EXPECT_EQ(shape.startX, whole.startX);
            EXPECT_EQ(shape.startY, whole.startY);
            EXPECT_EQ(shape.endX, whole.endX);
            EXPECT_EQ(shape.endY, whole.endY);
            EXPECT_EQ(shape.IsFullCircle(), whole.IsFullCircle());
            EXPECT_EQ((KgeoPoint{shape.cx, shape.cy}), (KgeoPoint{source.cx, source.cy}));
            EXPECT_EQ(shape.boxX2, source.boxX2);
        }
    }
}

TEST(KgrRecords, ExtentsMeetClipBoxesOnClosedIntervals)
{
    const KgrBox point(0, 0, 0, 0), segment(10, 0, 0, 5), box(0, 0, 100, 100);
    EXPECT_EQ(KgrDot(KgeoPoint{-999, 999}).Overlaps(point), 1);   // a clip of no extent passes everything
    EXPECT_EQ(KgrDot(KgeoPoint{10, 3}).Overlaps(segment), 1);
    EXPECT_EQ(KgrDot(KgeoPoint{10, 6}).Overlaps(segment), 0);
    EXPECT_EQ(KgrDot(KgeoPoint{11, 3}).Overlaps(segment), 0);
    EXPECT_EQ(KgrDot(KgeoPoint{100, 100}).Overlaps(box), 1);      // on the edge
    EXPECT_EQ(KgrDot(KgeoPoint{101, 100}).Overlaps(box), 0);
    EXPECT_EQ(KgrCircle(KgeoPoint{-10, 50}, 10).Overlaps(box), 1);
    EXPECT_EQ(KgrCircle(KgeoPoint{-11, 50}, 10).Overlaps(box), 0);
    EXPECT_EQ(KgrOblong(KgeoOblong({-40, 50}, {-20, 50}, 40)).Overlaps(box), 1);   // half width 20 reaches 0
    EXPECT_EQ(KgrRectangle(KgeoPoint{-9999, 0}, 1, 1, 0).Overlaps(box), 1);
    EXPECT_EQ(KgrLine(KgeoPoint{INT32_MIN, 0}, KgeoPoint{INT32_MAX, 0}).Overlaps(box), 1);
}

// A drawing-mode record takes its extent straight from the figure's box as a box record of that box would
// give it: sides wider than 32 bits saturate, and the far corner is the near one moved by the side.
TEST(KgrRecords, ModeRecordExtentIsTheBoxRecordsExtent)
{
    const struct {
        KgeoBoxRep box;
        std::int32_t x1, y1, x2, y2;
    } cases[] = {
        {{-5, -7, 20, 30}, -5, -7, 20, 30},                           // an ordinary box
        {{3, 4, 3, 4}, 3, 4, 3, 4},                                   // a point
        {{INT32_MIN, 0, INT32_MAX, 10}, INT32_MIN, 0, -1, 10},        // a side past 32 bits: INT32_MAX wide
        {{0, INT32_MIN + 1, 10, INT32_MAX}, 0, INT32_MIN + 1, 10, 0},
        {{10, 10, -10, -10}, 10, 10, -10, -10},                       // inverted corners stay as given
    };
    for (const auto& c : cases) {
        const std::int32_t noStream[1] = {0};
        KgrDsmData record(noStream, 0);
        record.SetExtent(c.box);
        EXPECT_EQ((std::vector<std::int32_t>{record.x1, record.y1, record.x2, record.y2}),
                  (std::vector<std::int32_t>{c.x1, c.y1, c.x2, c.y2}))
            << c.box.x1 << "," << c.box.y1 << " " << c.box.x2 << "," << c.box.y2;
    }
}

// An oval record holds the ends of the oval's centre line turned about its centre as points turn
// (KgeoPoint::RotateAbout), at angles of every quadrant and none (both zeros), and with ends clamped at the
// coordinate limits.
TEST(KgrRecords, OvalEndsTurnAsPointsTurn)
{
    const struct {
        KgeoPoint centre;
        std::int32_t width, height;
        double angle;
    } ovals[] = {
        {{100, 200}, 10, 50, 0.0},         {{-7, 3}, 11, 40, 0.3},
        {{0, 0}, 20, 1000, std::numbers::pi / 2}, {{5000, -5000}, 4, 9, -2.5},
        {{INT32_MAX - 3, INT32_MIN + 5}, 2, 400, 4.0}, {{INT32_MAX - 3, INT32_MIN + 5}, 2, 400, -0.0},
        {{INT32_MIN + 3, 9}, 2, 400, 0.0},
    };
    for (const auto& o : ovals) {
        KgeoOval oval;
        oval.centre = o.centre;
        oval.width = o.width;
        oval.height = o.height;
        oval.angle = o.angle;
        const KgrOval record(oval);
        const std::int32_t d = (o.height >> 1) - (o.width >> 1);
        KgeoPoint a{KgeoClamp32(std::int64_t{o.centre.x} + d), o.centre.y};
        KgeoPoint b{KgeoClamp32(std::int64_t{o.centre.x} - d), o.centre.y};
        a.RotateAbout(o.angle, o.centre);
        b.RotateAbout(o.angle, o.centre);
        EXPECT_EQ((std::vector<std::int32_t>{record.x1, record.y1, record.x2, record.y2, record.halfWidth}),
                  (std::vector<std::int32_t>{a.x, a.y, b.x, b.y, o.width >> 1}))
            << "angle " << o.angle;
    }
}

TEST(KgrRecordsEncode, SolidsAndHolesAreLayeredOnlyWhenAHoleFollowsASolid)
{
    struct Case {
        const char* name;
        std::vector<int> values;
        std::vector<std::int32_t> layers;
    } cases[] = {
        {"solid then hole", {0, 1}, {KgrItemSolid, KgrItemHole}},
        {"holes only", {1, 1}, {0, 0}},
        {"solids only", {0, 0}, {0, 0}},
        {"hole before the solid", {1, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto s = Stream({{c.values[0], {{0, 0}, {10, 0}, {10, 10}}}, {c.values[1], {{2, 2}, {4, 2}, {4, 4}}}});
        const KgrDsmData data(s.data(), static_cast<int>(s.size()));
        const std::int32_t* w = data.Data();
        EXPECT_EQ(w[0] & 0x30000000, c.layers[0]);
        EXPECT_EQ(w[0] & 0x0F000000, KgrItemPolygon);
        const int next = 1 + (w[0] & 0xFFFFFF);
        EXPECT_EQ(w[next] & 0x30000000, c.layers[1]);
        EXPECT_EQ(data.count, 2 * next);
    }
    // An outline alone is never layered, a hole's value or not, whether it fills the stream or a word
    // that begins no record follows it.
    for (const int kind : {0, 1}) {
        for (const int value : {0, 1}) {
            for (const bool trailing : {false, true}) {
                SCOPED_TRACE(testing::Message() << "kind " << kind << " value " << value << (trailing ? " trailing" : ""));
                auto s = Stream({{value, {{0, 0}, {10, 0}, {10, 10}}}}, kind);
                if (trailing)
                    s.push_back(7);
                const KgrDsmData data(s.data(), static_cast<int>(s.size()));
                const std::int32_t type = kind == 0 ? KgrItemPolyline : KgrItemPolygon;
                ASSERT_GT(data.count, 1);
                EXPECT_EQ(data.Data()[0], type | (data.count - 1));
            }
        }
    }
}

// A stream whose end cuts a record short (an outline's head of fewer than four words, a count of points
// past the end, a word that begins no record last) gives the items of the records before it, read from
// within the stream alone: each stream is held in a vector of its exact size, where a read past its end
// is a fault the sanitizers report. The cut record does not count for layering either.
TEST(KgrRecordsEncode, ARecordCutShortByTheStreamsEndIsNotRead)
{
    const auto polygon = Stream({{0, {{0, 0}, {10, 0}, {10, 10}}}});
    struct Case {
        const char* name;
        std::vector<std::int32_t> records;   // whole records
        std::vector<std::int32_t> cut;       // what follows them up to the stream's end
    } cases[] = {
        {"a polyline's first word alone", {}, {0}},
        {"a polygon's first two words", {}, {1, 1}},
        {"a polygon, then a hole's first two words", polygon, {1, 1}},
        {"a polygon, then a polyline's first word", polygon, {0}},
        {"a polygon, then a polyline's first three words", polygon, {0, 0, 1}},
        {"a polygon, then a word that begins no record", polygon, {7}},
        {"a polygon, then a count of points too large for any stream", polygon, {1, 0, 0x7FFFFFFF, 0, 5, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::int32_t> joined = c.records;
        joined.insert(joined.end(), c.cut.begin(), c.cut.end());
        const std::vector<std::int32_t> stream(joined.begin(), joined.end());
        const KgrDsmData whole(c.records.data(), static_cast<int>(c.records.size()));
        const KgrDsmData data(stream.data(), static_cast<int>(stream.size()));
        EXPECT_EQ(std::vector<std::int32_t>(data.Data(), data.Data() + data.count),
                  std::vector<std::int32_t>(whole.Data(), whole.Data() + whole.count));
    }
}

// The items of one outline as the general vertex walk hands out its elements: a run of line starts closed
// by the last line's end, an arc's start, centre and end.
std::vector<std::int32_t> WalkedItems(const std::vector<KpatVertex>& records, bool closed)
{
    std::vector<std::int32_t> out = {0};
    std::size_t run = 0;
    KgeoPoint lastEnd{0, 0};
    auto closeRun = [&] {
        if (run != 0)
            out[run] = KgrCompactRun | static_cast<std::int32_t>((out.size() - run - 1) / 2);
        run = 0;
    };
    for (KpatVertexItr it(records.data(), static_cast<int>(records.size()), closed ? 1 : 0); it.IsValid() && it.Current() != nullptr;
         it.Next()) {
        if (it.Current()->TypeCode() == KgeoTypeArc) {
            const auto& arc = static_cast<const KgeoArc&>(*it.Current());
            closeRun();
            const KgeoPoint c = arc.Centre();
            out.insert(out.end(), {KgrCompactArc | ((arc.flags & ~(KgeoArc::WholeCircle | KgeoArc::TangentMark)) == 0 ? KgrCompactArcCcw : 0), arc.start.x, arc.start.y, c.x, c.y,
                                   arc.end.x, arc.end.y});
            lastEnd = arc.end;
        } else if (it.Current()->TypeCode() == KgeoTypeLine) {
            const auto& line = static_cast<const KgeoLine&>(*it.Current());
            if (run == 0) {
                run = out.size();
                out.push_back(0);
            }
            out.insert(out.end(), {line.start.x, line.start.y});
            lastEnd = line.end;
        }
    }
    if (run != 0) {
        out.insert(out.end(), {lastEnd.x, lastEnd.y});
        closeRun();
    }
    out[0] = (closed ? KgrItemPolygon : KgrItemPolyline) | static_cast<std::int32_t>(out.size() - 1);
    return out;
}

// Outlines of plain points and arcs are encoded without the general walk: they give the items that walk
// gives, at its edges too (one point, a closed pair of points that has no closing edge, an arc that opens
// the outline, arcs back to back), as do outlines with a rounded corner, which take the walk.
TEST(KgrRecordsEncode, PlainOutlinesGiveTheItemsOfTheVertexWalk)
{
    auto point = [](std::int32_t x, std::int32_t y) {
        KpatVertex v;
        v.SetPoint({x, y});
        return std::vector<KpatVertex>{v};
    };
    auto arc = [](KgeoPoint a, KgeoPoint m, KgeoPoint b) {
        std::vector<KpatVertex> v(3);
        v[0].SetArc(KgeoArc(a, m, b, 0));
        return v;
    };
    auto join = [](std::initializer_list<std::vector<KpatVertex>> parts) {
        std::vector<KpatVertex> all;
        for (const auto& p : parts)
            all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    std::vector<KpatVertex> rounded = join({point(0, 0), point(100, 0), point(100, 100)});
    rounded[1].SetPointWidth({100, 0}, 20);
    // A rounded corner after plain points and an arc: what was written of the plain walk is taken back.
    std::vector<KpatVertex> roundedLate = join({point(0, 0), point(40, 0), arc({60, 0}, {80, 20}, {100, 0}),
                                                point(130, 0), point(160, 30), point(160, 90), point(100, 120)});
    roundedLate[7].SetPointWidth({160, 90}, 20);
    const std::vector<std::vector<KpatVertex>> outlines = {
        point(5, 7),
        join({point(0, 0), point(30, 40)}),
        join({point(0, 0), point(30, 0), point(30, 40)}),
        join({arc({0, 0}, {50, 50}, {100, 0}), point(100, -40)}),
        arc({0, 0}, {50, 50}, {100, 0}),
        join({point(-10, 0), arc({0, 0}, {50, -50}, {100, 0}), arc({100, 0}, {150, 50}, {200, 0}), point(200, -9)}),
        join({point(0, 0), arc({10, 0}, {20, 10}, {30, 0})}),
        rounded,
        roundedLate,
        // Centres that fall between grid points, far from the origin and near the coordinate limits,
        // of radii from a unit to most of the range: the centre is rounded as the arc rounds it.
        join({point(7, 3), arc({11, 3}, {12, 4}, {13, 2}), point(13, -5)}),
        join({arc({2147483000, -2147483000}, {2147483600, -2147482400}, {2147483000, -2147481800}), point(2147482000, -2147481800)}),
        join({point(-2147483000, 0), arc({-2147483000, 5}, {-1000000001, 1000000003}, {7, -3}), point(9, -3)}),
        join({arc({-3, 1}, {1000000007, -999999999}, {17, -1}), arc({17, -1}, {18, 0}, {19, -1})}),
    };
    for (const bool closed : {false, true}) {
        for (std::size_t k = 0; k < outlines.size(); ++k) {
            SCOPED_TRACE(testing::Message() << "outline " << k << (closed ? " closed" : " open"));
            const std::vector<KpatVertex>& records = outlines[k];
            std::vector<std::int32_t> stream = {closed ? 1 : 0, 0, static_cast<std::int32_t>(records.size()), 0};
            for (const KpatVertex& v : records)
                stream.insert(stream.end(), {v.header, v.x, v.y, v.width});
            const KgrDsmData data(stream.data(), static_cast<int>(stream.size()));
            EXPECT_EQ(std::vector<std::int32_t>(data.Data(), data.Data() + data.count), WalkedItems(records, closed));
        }
    }
}

TEST(KgrRecordsEncode, RunsHoldSegmentStartsAndArcsTheirThreePoints)
{
    // Three straight segments: one run of four points.
    const auto straight = Stream({{0, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}}}, 0);
    const KgrDsmData a(straight.data(), static_cast<int>(straight.size()));
    const std::vector<std::int32_t> expected = {KgrItemPolyline | 9, KgrCompactRun | 4, 0, 0, 10, 0, 10, 10, 0, 10};
    EXPECT_EQ(std::vector<std::int32_t>(a.Data(), a.Data() + a.count), expected);

    // A segment, an arc and a segment: a run of one point, the arc, a run of two points.
    KpatVertex records[6];
    records[0].SetPoint({0, 0});
    records[1].SetArc(KgeoArc({10, 0}, {20, 0}, {30, 0}, 0));   // a half circle about (20, 0)
    records[4].SetPoint({40, 0});
    std::vector<std::int32_t> s = {0, 0, 5, 0};
    for (int i : {0, 1, 2, 3, 4})
        s.insert(s.end(), {records[i].header, records[i].x, records[i].y, records[i].width});
    const KgrDsmData b(s.data(), static_cast<int>(s.size()));
    const std::int32_t* w = b.Data();
    EXPECT_EQ(w[1], KgrCompactRun | 1);
    EXPECT_EQ(w[4] & 0x20000000, KgrCompactArc);
    EXPECT_EQ(std::vector<std::int32_t>(w + 5, w + 11), (std::vector<std::int32_t>{10, 0, 20, 0, 30, 0}));
    EXPECT_EQ(w[11], KgrCompactRun | 2);
    EXPECT_EQ(std::vector<std::int32_t>(w + 12, w + 16), (std::vector<std::int32_t>{30, 0, 40, 0}));
    EXPECT_EQ(b.count, 16);

    // Circles and boxes keep their packed records; an empty stream encodes nothing.
    const std::vector<std::int32_t> shapes = {2, 0, 0, 0, 5, 6, 7, 0, 3, 0, 0, 0, 9, 8, 1, 2};
    const KgrDsmData c(shapes.data(), static_cast<int>(shapes.size()));
    EXPECT_EQ(std::vector<std::int32_t>(c.Data(), c.Data() + c.count),
              (std::vector<std::int32_t>{KgrItemCircle | 4, 0x486, 5, 6, 7, KgrItemBox | 5, 0x485, 1, 2, 8, 6}));
    EXPECT_EQ(KgrDsmData(shapes.data(), 0).count, 0);
}

// An item's count of words shares its header with the type and layer: the header of a count up to the
// 24-bit limit reads back as written, and a longer count (an outline of over eight million points) gets no
// header rather than one that reads as another kind of item.
TEST(KgrRecordsEncode, ItemHeadersHoldTheirCountOrAreRefused)
{
    const struct Case {
        std::int32_t type, layer;
        std::size_t words;
        bool fits;
    } cases[] = {
        {KgrItemPolyline, 0, 0, true},
        {KgrItemPolyline, KgrItemSolid, 0xFFFFFF, true},
        {KgrItemBox, KgrItemHole, 5, true},
        {KgrItemPolyline, 0, 0x1000000, false},   // would read as a polygon of no words
        {KgrItemPolygon, KgrItemSolid, 0x1000001, false},
        {KgrItemPolygon, KgrItemHole, 0x7FFFFFFF, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " words " << c.words);
        const std::int32_t h = KgrItemHeader(c.type, c.layer, c.words);
        if (!c.fits) {
            EXPECT_EQ(h, 0);
            continue;
        }
        EXPECT_EQ(h & 0x0F000000, c.type);
        EXPECT_EQ(h & 0x30000000, c.layer);
        EXPECT_EQ(static_cast<std::size_t>(h & 0xFFFFFF), c.words);
    }
}

}  // namespace
