// A text form of a primitive stream, one record a line, for tests and for a developer's eye:
//   polyline v0 n3: p(0,0) p(100,0,w20) r(100,100,r50)
//   polygon v1 n4: a(0,1073741824,r50) s(0,0) e(100,0) p(100,100)
//   circle v0: (x,y) r10
//   box v0: (x1,y1)-(x2,y2)
// Vertex records: p point (",wN" when its width is not 0), r rounded corner (",rN" radius, "o" appended
// when its tangent arc is omitted), a arc head (unit vector to the centre scaled by 2^30, ",rN" radius,
// "cw" when clockwise, "T" when tapered), s and e the arc's start and end (",wN" widths), f fillet
// (x, y, width, side), ? any other record (its header in hex). A record that cannot be read ends the dump
// with a line "bad record at N".
#pragma once

#include <cstdint>
#include <string>

#include "pattern/kpat_vertex.h"

std::string KpatDumpVertex(const KpatVertex& v);
std::string KpatDumpStream(const std::int32_t* words, int cursor);
// The shared buffer's stream (empty when no mode lives).
std::string KpatDumpPrimitives();
