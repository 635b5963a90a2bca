// Shared helpers of the drawing-mode tests: a fixture that checks the process-wide state the modes touch
// is back at rest after every test (no live mode holds the buffer, the integer tolerance and the
// dimension settings unchanged), the stream as a list of records, and figure builders.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "drawmodes/kpat_primitive_buffer.h"
#include "drawmodes/kpat_primitive_dump.h"
#include "geometry/kgeo_tolerance.h"
#include "pattern/kpat_dim_settings.h"
#include "pattern/kpat_polygon.h"
#include "pattern/kpat_polyline.h"
#include "pattern/tests/pattern_test_support.h"

class DrawModesTest : public PatternTest {
protected:
    void SetUp() override
    {
        PatternTest::SetUp();
        ASSERT_EQ(KpatPrimitiveBuffer::Shared().LiveModes(), 0);
        ASSERT_EQ(KpatProcessDimSettings(), KpatDimSettings());
    }
    void TearDown() override
    {
        EXPECT_EQ(KpatPrimitiveBuffer::Shared().LiveModes(), 0) << "a mode outlived its test";
        EXPECT_EQ(KgeoGetTolerance(), 1) << "the integer tolerance was not restored";
        EXPECT_EQ(KpatProcessDimSettings(), KpatDimSettings()) << "the dimension settings were not restored";
        KpatProcessDimSettings() = KpatDimSettings();
        PatternTest::TearDown();
    }
};

// One record of the stream, read back.
struct StreamRecord {
    std::int32_t kind = 0;
    std::int32_t value = 0;
    std::vector<KpatVertex> vertices;   // kinds 0 and 1
    std::int32_t data[4] = {};          // kinds 2 and 3
};

inline std::vector<StreamRecord> ReadStream()
{
    const KpatPrimitiveBuffer& b = KpatPrimitiveBuffer::Shared();
    std::vector<StreamRecord> out;
    for (int pos = 0; pos < b.Cursor();) {
        const int length = KpatPrimitiveRecordLength(b.Words(), pos, b.Cursor());
        if (length == 0) {
            ADD_FAILURE() << "bad record at " << pos;
            break;
        }
        StreamRecord r;
        r.kind = b.Words()[pos];
        r.value = b.Words()[pos + 1];
        if (r.kind <= KpatPrimPolygon) {
            const auto* v = reinterpret_cast<const KpatVertex*>(b.Words() + pos + 4);
            r.vertices.assign(v, v + (length - 4) / 4);
        } else {
            for (int i = 0; i < 4; ++i)
                r.data[i] = b.Words()[pos + 4 + i];
        }
        out.push_back(std::move(r));
        pos += length;
    }
    return out;
}

// Kinds and values of the records as text: "1/0 1/1" for a polygon then a hole.
inline std::string Kinds()
{
    std::string out;
    for (const StreamRecord& r : ReadStream())
        out += (out.empty() ? "" : " ") + std::to_string(r.kind) + "/" + std::to_string(r.value);
    return out;
}

inline KpatPolygon PointPolygon(std::initializer_list<KgeoPoint> points, std::int32_t penWidth = 0)
{
    std::vector<KgeoPoint> p(points);
    KpatPolygon polygon(p.data(), static_cast<int>(p.size()));
    polygon.penWidth = penWidth;
    return polygon;
}

// Clockwise square from (x0, y0) of side a.
inline KpatPolygon Square(std::int32_t x0, std::int32_t y0, std::int32_t a, std::int32_t penWidth = 0)
{
    return PointPolygon({{x0, y0}, {x0, y0 + a}, {x0 + a, y0 + a}, {x0 + a, y0}}, penWidth);
}

inline KpatPolyline Track(const std::vector<KpatVertex>& records, std::uint16_t flags = 0)
{
    KpatPolyline polyline(records.data(), static_cast<int>(records.size()));
    polyline.flags = flags;
    return polyline;
}
