// What each row of a window's frame will roughly cost to draw of a display list, found from the records'
// own extents: the first bands of a banded redraw (kgr_banded_redraw.h) are cut by it when the caller
// tells nothing better.
//
// A record costs a fixed part (unpacking, mapping its points, setting up its fill) spread over the rows
// its extent spans, and a part for each row it spans (the spans filled). Records beyond the frame's rows
// cost nothing; attribute records are not counted.
#pragma once

#include <vector>

class KgrDevice;
class KgrDisplayList;

// One value per row of a frame of `rows` rows, the records mapped to rows as `device`'s view maps them;
// the leaves are read on up to `threads` threads of the shared pool. Empty when the frame has no rows or
// no height in the world.
std::vector<double> KgrRecordCostsByRow(KgrDisplayList& list, const KgrDevice& device, int rows, int threads);
