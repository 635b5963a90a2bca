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
// Through an indexed leaf, the figures' rows are found once and kept beside the record (KgrFigureRows).
// The chain ends at a null entry, an entry without words, a record of kind 0 or a kind beyond 34; kind 11
// (which nothing stores) is passed over.
#pragma once

class KgrBox;
class KgrDevice;
struct KgrDisplayEntry;
struct KgrIndexedLeaf;

void KgrReplayChain(const KgrDisplayEntry* first, KgrDevice* device, const KgrBox* clip);
// The records of an indexed leaf (kgr_record_index.h) as KgrReplayChain replays the leaf's chain, but
// without reading the records whose rows lie clear of every box the clip rule could test them against (the
// clip box, and the clip box widened by half the line width as it stands): they would be passed over.
void KgrReplayIndexedLeaf(const KgrIndexedLeaf& leaf, KgrDevice* device, const KgrBox* clip);
