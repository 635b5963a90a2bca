// The display list's builders: one per kind of thing to record. Plain figures and attribute changes become
// records of their own kind; board figures go through a drawing mode into the primitive stream and are
// kept as one drawing-mode record (mesh planes with their rows of holes). Each checks that the list has
// the levels it is made for (two or three keys) before it inserts.
#include <cstring>
#include <memory>

#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_oblong.h"
#include "geometry/kgeo_text.h"
#include "graphics/kgr_display_list.h"
#include "graphics/kgr_dsm_data.h"
#include "pattern/kpat_mesh_plane.h"
#include "pattern/kpat_polygon.h"
#include "pattern/kpat_polyline.h"

namespace {

// Keeps a temporary draw mode for the life of the object (none when the caller gave one).
class TemporaryMode {
public:
    explicit TemporaryMode(KpatDsmBase* given) : mode_(given)
    {
        if (mode_ == nullptr)
            mode_ = owned_ = KgrCreateMode(KgrModeDraw);
    }
    ~TemporaryMode() { KgrDestroyMode(owned_); }
    TemporaryMode(const TemporaryMode&) = delete;
    TemporaryMode& operator=(const TemporaryMode&) = delete;
    KpatDsmBase* Get() const { return mode_; }

private:
    KpatDsmBase* mode_ = nullptr;
    KpatDsmBase* owned_ = nullptr;
};

// Whether the mode's last entry left any primitives.
bool StreamHasRecords()
{
    int cursor = 0;
    KgrPrimitiveStream(&cursor);
    return cursor >= 1;
}

}  // namespace

template <class Insert>
std::intptr_t KgrDisplayList::UnderThreeKeys(int key1, int key2, int key3, const Insert& insert)
{
    if (levels_ != 3)
        return kWrongLevels;
    const int keys[3] = {key3, key2, key1};
    return reinterpret_cast<std::intptr_t>(insert(keys));
}

std::intptr_t KgrDisplayList::Insert3(KgrFigure& record, int key1, int key2, int key3)
{
    return UnderThreeKeys(key1, key2, key3, [&](const int* keys) { return InsertRecord(root_, keys, 2, record); });
}

std::intptr_t KgrDisplayList::AddPreparedRecord(KgrFigure& record, int key1, int key2, int key3)
{
    return Insert3(record, key1, key2, key3);
}

// Every plain builder: the record built on the stack from the arguments, inserted under the keys (first
// level first; two or three of them). The record's kind is known here, so its head and payload are
// written without asking the record through its virtual calls (as InsertRecord does for any record).
template <class Record, std::size_t KeyCount, class... Args>
std::intptr_t KgrDisplayList::AddPlain(const int (&keys)[KeyCount], const Args&... args)
{
    static_assert(KeyCount == 2 || KeyCount == 3);
    Record record(args...);
    if (levels_ != static_cast<int>(KeyCount))
        return kWrongLevels;
    int leafFirst[KeyCount];
    for (std::size_t i = 0; i < KeyCount; ++i)
        leafFirst[i] = keys[KeyCount - 1 - i];
    const int size = record.Record::Size();
    std::int32_t* words = InsertWords(leafFirst, KeyCount - 1, size + record.Record::PayloadWords(), nullptr, 0);
    if (words != nullptr) {
        std::memcpy(words, record.Record::Pack(), sizeof(std::int32_t) * static_cast<std::size_t>(size));
        record.Record::CopyPayload(words + size);
    }
    return reinterpret_cast<std::intptr_t>(words);
}

std::intptr_t KgrDisplayList::AddLineTwoKeys(const KgeoLine& line, int key1, int key2)
{
    return AddPlain<KgrLine>({key1, key2}, line, shift_);
}

std::intptr_t KgrDisplayList::AddLine(const KgeoLine& line, int key1, int key2, int key3)
{
    return AddPlain<KgrLine>({key1, key2, key3}, line, shift_);
}

std::intptr_t KgrDisplayList::AddOblong(const KgeoOblong& oblong, int key1, int key2, int key3)
{
    return AddPlain<KgrOblong>({key1, key2, key3}, oblong, shift_);
}

std::intptr_t KgrDisplayList::AddOval(const KgeoOval& oval, int key1, int key2, int key3)
{
    return AddPlain<KgrOval>({key1, key2, key3}, oval, shift_);
}

std::intptr_t KgrDisplayList::AddBoxTwoKeys(const KgeoBox& box, int key1, int key2)
{
    return AddPlain<KgrBox>({key1, key2}, box, shift_);
}

std::intptr_t KgrDisplayList::AddBox(const KgeoBox& box, int key1, int key2, int key3)
{
    return AddPlain<KgrBox>({key1, key2, key3}, box, shift_);
}

std::intptr_t KgrDisplayList::AddCircleTwoKeys(const KgeoCircle& circle, int key1, int key2)
{
    return AddPlain<KgrCircle>({key1, key2}, circle, shift_);
}

std::intptr_t KgrDisplayList::AddCircle(const KgeoCircle& circle, int key1, int key2, int key3)
{
    return AddPlain<KgrCircle>({key1, key2, key3}, circle, shift_);
}

std::intptr_t KgrDisplayList::AddDonut(const KgeoDonut& donut, int key1, int key2, int key3)
{
    return AddPlain<KgrDonut>({key1, key2, key3}, donut, shift_);
}

std::intptr_t KgrDisplayList::AddArcTwoKeys(const KgeoArc& arc, int key1, int key2)
{
    return AddPlain<KgrArc>({key1, key2}, arc, 0, shift_);
}

std::intptr_t KgrDisplayList::AddArc(const KgeoArc& arc, int key1, int key2, int key3)
{
    return AddPlain<KgrArc>({key1, key2, key3}, arc, 0, shift_);
}

std::intptr_t KgrDisplayList::AddPolylineTwoKeys(const KgeoFigure& points, int key1, int key2)
{
    return AddPlain<KgrPolyline>({key1, key2}, points, shift_);
}

std::intptr_t KgrDisplayList::AddPolyline(const KgeoFigure& points, int key1, int key2, int key3)
{
    return AddPlain<KgrPolyline>({key1, key2, key3}, points, shift_);
}

std::intptr_t KgrDisplayList::AddPolygonTwoKeys(const KgeoFigure& points, int key1, int key2)
{
    return AddPlain<KgrPolygon>({key1, key2}, points, shift_);
}

std::intptr_t KgrDisplayList::AddPolygon(const KgeoFigure& points, int key1, int key2, int key3)
{
    return AddPlain<KgrPolygon>({key1, key2, key3}, points, shift_);
}

std::intptr_t KgrDisplayList::AddChangePenTwoKeys(int colour, int key1, int key2)
{
    return AddPlain<KgrChangePen>({key1, key2}, colour);
}

std::intptr_t KgrDisplayList::AddChangePen(int colour, int key1, int key2, int key3)
{
    return AddPlain<KgrChangePen>({key1, key2, key3}, colour);
}

std::intptr_t KgrDisplayList::AddLineWidth(int width, int key1, int key2, int key3)
{
    return AddPlain<KgrLineWidth>({key1, key2, key3}, width);
}

std::intptr_t KgrDisplayList::AddLineStyle(int style, int key1, int key2, int key3)
{
    return AddPlain<KgrLineStyle>({key1, key2, key3}, style);
}

std::intptr_t KgrDisplayList::AddFillPatternTwoKeys(int pattern, int key1, int key2)
{
    return AddPlain<KgrFillPattern>({key1, key2}, pattern);
}

std::intptr_t KgrDisplayList::AddFillPattern(int pattern, int key1, int key2, int key3)
{
    return AddPlain<KgrFillPattern>({key1, key2, key3}, pattern);
}

std::intptr_t KgrDisplayList::AddLineWidthMode(int mode, int key1, int key2, int key3)
{
    return AddPlain<KgrLineWidthMode>({key1, key2, key3}, mode);
}

std::intptr_t KgrDisplayList::AddMark(KgeoPoint point, int key1, int key2, int key3)
{
    return AddPlain<KgrMark>({key1, key2, key3}, point);
}

// ---- Through drawing modes ----

std::intptr_t KgrDisplayList::AddModeRecord(KpatDsmBase* mode, KgrModeEntry entry, const KgeoFigure& figure,
                                            std::int32_t flags, int key1, int key2, int key3)
{
    if (KgrModeDrawFigure(mode, entry, figure) == 0)
        return kNothingDrawn;
    int cursor = 0;
    const std::int32_t* stream = KgrPrimitiveStream(&cursor);
    if (cursor < 1)
        return kNothingDrawn;
    if (levels_ != 3)
        return kWrongLevels;
    // The items are encoded into the list's scratch and stored behind the record's head, which is packed in
    // place, without a record object between them. A stream too long for its items draws nothing, as a
    // figure the primitive buffer had no room for.
    const std::size_t items = KgrEncodeItems(stream, cursor, encodeScratch_);
    if (items == KgrItemsRefused)
        return kNothingDrawn;
    return UnderThreeKeys(key1, key2, key3, [&](const int* keys) {
        const auto count = static_cast<std::int32_t>(items);
        KgeoBoxRep box;
        figure.BoundingBox(&box);
        std::int32_t* words = InsertWords(keys, 2, 7, encodeScratch_.data(), count);
        if (words != nullptr)
            KgrPackDsmHead(count, box, flags, words);
        return words;
    });
}

std::intptr_t KgrDisplayList::AddText(const KgeoText& text, int key1, int key2, int key3, KpatDsmBase* mode)
{
    const bool framed = (text.frameFlags & 3) != 0;
    if (mode == nullptr && !framed) {
        KgrText record(text, shift_);
        return AddPreparedRecord(record, key1, key2, key3);
    }
    const TemporaryMode draw(mode);
    return AddModeRecord(draw.Get(), KgrModeEntry::Text, text, (text.frameFlags & 1) != 0 ? KgrDsmArea : 0, key1,
                         key2, key3);
}

std::intptr_t KgrDisplayList::AddPatternPolygon(KpatDsmBase* mode, const KgeoFigure& polygon, int key1, int key2, int key3)
{
    return AddModeRecord(mode, KgrModeEntry::Polygon, polygon, KgrDsmArea, key1, key2, key3);
}

std::intptr_t KgrDisplayList::AddSurface(KpatDsmBase* mode, const KgeoFigure& surface, int key1, int key2, int key3)
{
    return AddModeRecord(mode, KgrModeEntry::Surface, surface, KgrDsmArea, key1, key2, key3);
}

std::intptr_t KgrDisplayList::AddPatternRectangle(KpatDsmBase* mode, const KgeoFigure& rectangle, int key1, int key2,
                                                  int key3)
{
    return AddModeRecord(mode, KgrModeEntry::Rectangle, rectangle, KgrDsmArea, key1, key2, key3);
}

std::intptr_t KgrDisplayList::AddSquareHole(KpatDsmBase* mode, const KgeoFigure& hole, int key1, int key2, int key3)
{
    return AddModeRecord(mode, KgrModeEntry::SquareHole, hole, KgrDsmArea | KgrDsmBoxWhenSmall, key1, key2, key3);
}

std::intptr_t KgrDisplayList::AddThermalLand(KpatDsmBase* mode, const KgeoFigure& land, int key1, int key2, int key3)
{
    return AddModeRecord(mode, KgrModeEntry::ThermalLand, land, KgrDsmArea | KgrDsmBoxWhenSmall, key1, key2, key3);
}

std::intptr_t KgrDisplayList::AddWideLine(KpatDsmBase* mode, const KgeoFigure& line, int key1, int key2, int key3)
{
    // A board polyline whose flag byte has any of its low four bits set is always drawn in full. Its type
    // code tells a board polyline (or one derived from it), as it tells the drawing mode.
    const bool full = line.TypeCode() == KgeoTypePatPolyline && (static_cast<const KpatPolyline&>(line).flags & 0x0F) != 0;
    return AddModeRecord(mode, KgrModeEntry::Polyline, line, full ? KgrDsmAlwaysFull : 0, key1, key2, key3);
}

std::intptr_t KgrDisplayList::AddDiameterDimension(KpatDsmBase* mode, const KgeoFigure& dimension, int key1, int key2,
                                                   int key3)
{
    return AddModeRecord(mode, KgrModeEntry::DiameterDimension, dimension, 0, key1, key2, key3);
}

std::intptr_t KgrDisplayList::AddRadiusDimension(KpatDsmBase* mode, const KgeoFigure& dimension, int key1, int key2,
                                                 int key3)
{
    return AddModeRecord(mode, KgrModeEntry::RadiusDimension, dimension, 0, key1, key2, key3);
}

std::intptr_t KgrDisplayList::AddAngleDimension(KpatDsmBase* mode, const KgeoFigure& dimension, int key1, int key2,
                                                int key3)
{
    return AddModeRecord(mode, KgrModeEntry::AngleDimension, dimension, 0, key1, key2, key3);
}

std::intptr_t KgrDisplayList::AddLinearDimension(KpatDsmBase* mode, const KgeoFigure& dimension, int key1, int key2,
                                                 int key3)
{
    return AddModeRecord(mode, KgrModeEntry::LinearDimension, dimension, 0, key1, key2, key3);
}

std::intptr_t KgrDisplayList::AddDimensionText(KpatDsmBase* mode, const KgeoFigure& text, int key1, int key2, int key3)
{
    return AddModeRecord(mode, KgrModeEntry::DimensionText, text, 0, key1, key2, key3);
}

std::intptr_t KgrDisplayList::AddMeshPlane(KpatDsmBase* mode, const KpatMeshPlane& plane, int key1, int key2, int key3)
{
    if (KgrModeDrawFigure(mode, KgrModeEntry::Surface, plane) == 0 || !StreamHasRecords())
        return kNothingDrawn;
    // Checked before the record is encoded, so that a list of the wrong levels posts no error for a figure
    // it could not have stored anyway.
    if (levels_ != 3)
        return kWrongLevels;
    KgrMeshPlane record(mode, shift_);
    if (record.IsRefused())
        return kNothingDrawn;
    KgeoBoxRep box;
    record.SetExtent(*plane.BoundingBox(&box));
    record.flags = KgrDsmArea;
    if (record.BuildHoleRows(plane, shift_) != 0)
        return kNothingDrawn;
    return Insert3(record, key1, key2, key3);
}
