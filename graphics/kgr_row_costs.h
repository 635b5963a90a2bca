// What the rows of a window's frame will roughly cost to draw of a display list, found from the records'
// own extents: the first bands of a banded redraw (kgr_banded_redraw.h) are cut by it when the caller
// tells nothing better.
//
// A record costs a row's worth for each row its extent spans (the spans filled), and a fixed part
// (unpacking, mapping its points, setting up its fill) in every band that replays it: a band replays each
// record reaching its rows grown by its margin (kgr_banded_redraw.h) and maps all of it, so it pays the
// part for the records that cross its edges and for those that only come within its margin too. Records
// beyond the frame's rows cost nothing; attribute records are not counted. Where the list has a record
// index of its present state (kgr_record_index.h), the leaves and the records' rows are read from it
// instead of from the list's chains.
#pragma once

#include <vector>

#include "graphics/kgr_thread_pool.h"

class KgrDevice;
class KgrDisplayList;

struct KgrRowCosts {
    // A record's fixed part, in rows' worth. Timed band by band on generated boards of 10^5 and 10^6
    // figures, a band's processor time follows its spans and the records it replays within a few percent for
    // a part of 60 to 120 rows (24 rows and no margin made the bands at the board's edges a tenth too dear).
    static constexpr double kRecordRows = 80.0;

    // Rows of the frame (0: no costs known).
    int Rows() const { return spans.empty() ? 0 : static_cast<int>(spans.size()) - 1; }
    // The cost of a band of rows from `from` to `to` (0 <= from < to <= Rows()): the spans of its rows, and
    // the fixed part of the records that reach them grown by marginRows (within the frame).
    double Of(int from, int to) const;

    // Rows above and below a band from which it replays records too (the banded redraw's margin).
    int marginRows = 0;

    // By row r, each of Rows() + 1: the spans' cost of the rows above r, and the records whose extents
    // start above r and end above r.
    std::vector<double> spans, topsBefore, bottomsBefore;
};

// The costs of a frame of `rows` rows, the records mapped to rows as `device`'s view maps them; the
// leaves are read on up to `threads` threads of the shared pool, in the same run as the tasks of `beside`
// (taken first). No costs when the frame has no rows or no height in the world (`beside` is done all the
// same).
KgrRowCosts KgrRecordCostsByRow(KgrDisplayList& list, const KgrDevice& device, int rows, int threads,
                                const KgrBesideWork& beside = {});

// The edges of `bands` bands over the rows (as KgrEdgesOfEvenCost gives them) whose costliest band costs
// as little as can be (the costs being whole numbers, as KgrRecordCostsByRow gives them); empty when nothing
// costs anything or the rows are fewer than bands * leastRows.
std::vector<int> KgrEdgesOfLeastCost(const KgrRowCosts& costs, int bands, int leastRows);
