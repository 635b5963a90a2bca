// Replay of a display record chain onto a device: one routine per record kind (1..34) rebuilds the record
// on the stack from its packed words and hands it to the device, or changes the device's attributes, so a
// chain carries its own colours, widths, styles and patterns in order (nothing is restored at its end).
//
// Clip rule of figure records, with a clip box: a record is drawn when the device is in exclusive-or mode
// (skipping would leave half-erased figures) or when it overlaps the test box. The test box is the clip
// box, widened for dots, lines, boxes, arcs, polylines, donuts, oblongs and rectangles by half the current
// line width in world units on every side; circles, point lists, polygons, texts and drawing-mode data
// are tested against the clip box itself. A polyline with a clip box of zero width is drawn untested.
// A device that draws a band of rows (KgrDevice::PaintedRowsBox) also skips the drawing-mode records drawn
// as their figure lists in the solid line style whose figures lie clear of its rows (their boxes first; a
// box need not hold all its figures): with a pen one pixel wide they paint nothing outside their figures.
// So it does with the oblongs in the solid line style whose round ends (the half width about their end
// points) lie clear of its rows.
// Through an indexed leaf, the figures' rows are found once and kept beside the record (KgrFigureRows).
// The chain ends at a null entry, an entry without words, a record of kind 0 or a kind beyond 34; kind 11
// (which nothing stores) is passed over.
#pragma once

#include <cstdint>
#include <optional>

class KgrBox;
class KgrDevice;
struct KgrDisplayEntry;
struct KgrIndexedLeaf;

void KgrReplayChain(const KgrDisplayEntry* first, KgrDevice* device, const KgrBox* clip);
// The records of an indexed leaf (kgr_record_index.h) as KgrReplayChain replays the leaf's chain, but
// without reading the records whose rows lie clear of every box the clip rule could test them against (the
// clip box, and the clip box widened by half the line width as it stands): they would be passed over.
void KgrReplayIndexedLeaf(const KgrIndexedLeaf& leaf, KgrDevice* device, const KgrBox* clip);

// The world rows in which a record can pass the clip rule on a device: those of the clip box and, where
// `widened`, of its copy widened by half the device's line width as it stands (in world units, by the
// device's view); cut to the 32-bit range (a record spanning every row reaches them whatever they are). A
// widened box of no width and no height is no box to the clip rule: every row is reached.
struct KgrReachedRows {
    KgrReachedRows(const KgrBox& clip, KgrDevice* device, bool widened);
    bool Miss(std::int32_t from, std::int32_t to) const { return to < low || from > high; }

    int width = 0;   // the line width the rows were widened for
    std::int64_t low, high;
};

// Indexed leaves replayed on one device within one clip box in turn (a band replaying the leaves of a
// drawing), each tested first so that a caller who sets the device up for each leaf (its colour, its fill,
// a batch) skips the set-up of those it would pass over. The rows of the clip box are found once, and those
// widened by the line width again only when the width has changed since: valid while the device's view
// stays as it was (a leaf replayed from its chain may push transforms: make the rows again after it).
class KgrLeafRows {
public:
    KgrLeafRows(KgrDevice* device, const KgrBox* clip);
    // Whether KgrReplayIndexedLeaf of the leaf on the device as it stands would replay any of its records:
    // false when it would pass over them all, and so change nothing on the device.
    bool Reaches(const KgrIndexedLeaf& leaf);
    // KgrReplayIndexedLeaf of the leaf.
    void Replay(const KgrIndexedLeaf& leaf);
    // Asks the memory for the words of the leaf's first few records that reach the clip box's own rows: a
    // caller that replays many leaves calls it a few leaves ahead, so that a band, which draws only a record
    // or two of most leaves, scattered through the list, does not wait on the first word of each. Changes
    // nothing; a record reached only through the widened rows is not asked for.
    void Prefetch(const KgrIndexedLeaf& leaf) const;

private:
    const KgrReachedRows& RowsOf(const KgrIndexedLeaf& leaf);

    KgrDevice* device_;
    const KgrBox* clip_;
    std::optional<KgrReachedRows> plain_;     // none when every record is replayed (no box of some area, xor)
    std::optional<KgrReachedRows> widened_;   // for widened_->width, while that stays the line width
};
