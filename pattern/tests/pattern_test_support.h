// Shared helpers of the pattern tests: the geometry fixture and printers, record builders and a printer
// for vertex records.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "geometry/kgeo_arc.h"
#include "geometry/tests/geometry_test_support.h"
#include "pattern/kpat_vertex.h"

inline std::ostream& operator<<(std::ostream& os, const KpatVertex& v)
{
    return os << std::hex << "{0x" << static_cast<std::uint32_t>(v.header) << std::dec << ", " << v.x << ", " << v.y
              << ", " << v.width << "}";
}

using PatternTest = GeometryTest;

inline KpatVertex Point(std::int32_t x, std::int32_t y, std::int32_t width = 0)
{
    KpatVertex v;
    v.SetPoint({x, y});
    v.width = width;
    return v;
}

inline KpatVertex Corner(std::int32_t x, std::int32_t y, std::int32_t radius, bool omitted = false)
{
    KpatVertex v;
    v.SetPointWidth({x, y}, radius);
    v.SetTangentArcOmitted(omitted ? 1 : 0);
    return v;
}

inline KpatVertex FilletRecord(int side, std::int32_t tip, std::int32_t length, std::int32_t width,
                               bool option = false)
{
    KpatVertex v;
    v.header = static_cast<std::int32_t>((option ? 0x02080000u : 0x00080000u) | static_cast<std::uint32_t>(side));
    v.x = tip;
    v.y = length;
    v.width = width;
    return v;
}

// Appends the triple of an arc (with widths on the start and end records) to a record list.
inline void AppendArc(std::vector<KpatVertex>& records, const KgeoArc& arc, std::int32_t ws = 0, std::int32_t we = 0)
{
    KpatVertex triple[3];
    triple[0].SetArc(arc);
    triple[1].width = ws;
    triple[2].width = we;
    if (ws != we)
        triple[0].SetFlagHalf(triple[0].FlagHalf() | KpatVertexTapered);
    records.insert(records.end(), triple, triple + 3);
}

// A quarter arc about `centre` from angle a0 to a1 (radians) of radius r.
inline KgeoArc ArcAbout(const KgeoPoint& centre, std::int32_t r, double a0, double a1, std::uint16_t flags)
{
    return KgeoArc(centre, r, a0, a1, flags);
}
