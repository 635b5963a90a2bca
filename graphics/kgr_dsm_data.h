// Drawing-mode data records: a board figure drawn through a drawing mode, kept as one display record of
// compact figure items (kind 31, KgrDsmData), and the mesh-plane record (kind 34, KgrMeshPlane) that adds
// the rows of holes of a mesh plane. The device draws the items through its compact-list drawing.
//
// Items (the payload words), each a header word and n words (n in its low 24 bits):
//   type  0x01000000 polyline, 0x02000000 polygon, 0x04000000 circle, 0x08000000 box
//   layer 0x10000000 solid outline, 0x20000000 hole, 0 none
//   polyline and polygon items: compact points, runs and arcs in the order of the segments:
//     0x10000000 | k, then k points (x, y): the start point of each straight segment; the end of the last
//       segment is added only where the run ends the item (else the following arc starts there);
//     0x21000000 (counter-clockwise) or 0x20000000 (clockwise), then start, centre and end of an arc;
//   circle items: the packed circle record (4 words); box items: the packed box record (5 words).
// Drawing flags of the record: 2 a closed area, 4 may be drawn as its box when small, 8 always in full.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/kgeo_round.h"
#include "geometry/kgeo_box_rep.h"
#include "graphics/kgr_records.h"

class KpatDsmBase;
class KpatMeshPlane;
struct KpatMeshPattern;
struct KpatVertex;

inline constexpr std::int32_t KgrItemPolyline = 0x01000000;
inline constexpr std::int32_t KgrItemPolygon = 0x02000000;
inline constexpr std::int32_t KgrItemCircle = 0x04000000;
inline constexpr std::int32_t KgrItemBox = 0x08000000;
inline constexpr std::int32_t KgrItemSolid = 0x10000000;
inline constexpr std::int32_t KgrItemHole = 0x20000000;
// An item's header keeps its count of words in the low 24 bits, below the type and layer bits: a longer
// item cannot be written (its count would spill into the type and be read back as another kind of item).
// Readers take the count with the mask.
inline constexpr std::int32_t KgrItemWordsMask = 0xFFFFFF;
inline constexpr std::size_t KgrItemMaxWords = KgrItemWordsMask;
// The header word of an item of `words` words after the header, or 0 (no type) when they are too many.
inline constexpr std::int32_t KgrItemHeader(std::int32_t type, std::int32_t layer, std::size_t words)
{
    return words <= KgrItemMaxWords ? type | layer | static_cast<std::int32_t>(words) : 0;
}
inline constexpr std::int32_t KgrCompactRun = 0x10000000;
inline constexpr std::int32_t KgrCompactArc = 0x20000000;
inline constexpr std::int32_t KgrCompactArcCcw = 0x01000000;

inline constexpr std::int32_t KgrDsmArea = 2;
inline constexpr std::int32_t KgrDsmBoxWhenSmall = 4;
inline constexpr std::int32_t KgrDsmAlwaysFull = 8;

// The centre of the arc that an arc triple of vertex records holds (centre record, start, end), as
// KgeoArc::Centre finds it for the arc the triple reads into: the start moved by the radius along the unit
// vector towards the centre, rounded.
KgeoPoint KgrArcTripleCentre(const KpatVertex* triple);

class KgrDsmData : public KgrFigure {
public:
    // The current primitive stream of the drawing modes, encoded; owns the words.
    KgrDsmData(KpatDsmBase* mode, std::int32_t shift);
    // A given primitive stream of `cursor` words, encoded; owns the words.
    KgrDsmData(const std::int32_t* stream, int cursor);
    // From packed words; points into them.
    explicit KgrDsmData(const std::int32_t* words);

    int Size() const override { return 7; }
    int Overlaps(const KgrBox& clip) const override;
    const std::int32_t* Pack() const override;
    int PayloadWords() const override { return count; }
    void CopyPayload(std::int32_t* out) const override;

    // The extent of a figure's box: the first corner, and the second as far from it as each side saturated
    // to 32 bits reaches (what a box record of that box holds).
    void SetExtent(const KgeoBoxRep& box);
    const std::int32_t* Data() const { return packed_ != nullptr ? packed_ : owned_.data(); }
    // The stream was refused (KgrItemsRefused): the record holds no items and is not to be stored.
    bool IsRefused() const { return refused_; }

    std::int32_t count = 0;
    std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::int32_t flags = 0;

protected:
    void Encode(const std::int32_t* stream, int cursor);

    std::vector<std::int32_t> owned_;
    const std::int32_t* packed_ = nullptr;   // the items in packed words, or null for owned items
    bool refused_ = false;
};

// KgrEncodeItems' answer for a stream with an outline too long for one item (KgrItemMaxWords): the
// figure is left out, as the primitive buffer leaves out a figure it finds no room for, with the same
// severe error (772) posted.
inline constexpr std::size_t KgrItemsRefused = static_cast<std::size_t>(-1);
// The items of a primitive stream of `cursor` words, written to the start of `words` (which may be left
// longer, and is reused from record to record without allocating): their count of words, or
// KgrItemsRefused.
std::size_t KgrEncodeItems(const std::int32_t* stream, int cursor, std::vector<std::int32_t>& words);
// The header word of a drawing-mode data record.
inline constexpr std::int32_t KgrDsmHeader = 0x109F;

// A record's extent of a box: its first corner, and the second as far from it as each side saturated to
// 32 bits reaches (a box record's width and height).
inline void KgrDsmExtent(const KgeoBoxRep& box, std::int32_t* out)
{
    out[0] = box.x1;
    out[1] = box.y1;
    out[2] = static_cast<std::int32_t>(std::int64_t{box.x1} + KgeoClamp32(std::int64_t{box.x2} - box.x1));
    out[3] = static_cast<std::int32_t>(std::int64_t{box.y1} + KgeoClamp32(std::int64_t{box.y2} - box.y1));
}

// The packed head (KgrDsmData::Pack, 7 words) of a drawing-mode record of `count` item words with the
// extent of `box` (as SetExtent sets it) and the drawing flags: the head and the items are the record.
inline void KgrPackDsmHead(std::int32_t count, const KgeoBoxRep& box, std::int32_t flags, std::int32_t* out)
{
    out[0] = KgrDsmHeader;
    out[1] = count;
    KgrDsmExtent(box, out + 2);
    out[6] = flags;
}

// One run of holes of one pattern on one lattice line of a mesh plane.
struct KgrHoleRow {
    std::int32_t x = 0, y = 0;         // centre of the row's first hole (world)
    std::int32_t size = 0;
    std::int32_t shape = 0;            // 1 round, 2 square, 4 diamond, 8 area shape
    std::int32_t pitch = 0;            // between hole centres along the row
    double arrangeAngle = 0;           // direction of the row, radians
    double meshAngle = 0;              // rotation of the hole shape, radians
    std::int32_t count = 0;            // holes in the row
    const KgrDsmData* figure = nullptr;   // the hole as compact items about (0, 0), or null; shared
};

// The rows of a mesh-plane record with the hole figures they share. The record that builds them owns them
// until the display list takes them with the record's packed copy; the list frees them with that copy.
struct KgrHoleRows {
    std::vector<KgrHoleRow> rows;
    std::vector<std::unique_ptr<KgrDsmData>> figures;
};

class KgrMeshPlane : public KgrDsmData {
public:
    KgrMeshPlane(KpatDsmBase* mode, std::int32_t shift);
    KgrMeshPlane(const std::int32_t* stream, int cursor);
    explicit KgrMeshPlane(const std::int32_t* words);

    // Word 8 and 9 hold the address of the hole rows (pointer-wide), word 7 is reserved.
    int Size() const override { return 10; }
    const std::int32_t* Pack() const override;

    // Attaches the rows of holes of the plane's own pattern and of each further pattern (their hole shapes
    // through the draw mode when one can be made); does nothing when the record has rows. Answers 0, or -1
    // (attaching nothing, at the first) when a hole shape was too long for its items (its figure refused, the
    // error posted): its holes would draw nothing, leaving the plane's copper where they are, so the record
    // is not to be stored.
    int BuildHoleRows(const KpatMeshPlane& plane, std::int32_t shift);
    const KgrHoleRows* Rows() const { return rows_; }
    // Hands the owned rows over (the display list takes them with the packed copy).
    std::unique_ptr<KgrHoleRows> ReleaseRows() { return std::move(ownedRows_); }

private:
    const KgrHoleRows* rows_ = nullptr;
    std::unique_ptr<KgrHoleRows> ownedRows_;
};
