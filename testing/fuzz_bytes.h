// TstFuzzBytes: a fuzz target's input read as a stream of fields. Past the end every byte reads as 0, so
// every input decodes to something; words are big-endian, as the stored data the targets imitate.
#pragma once

#include "foundation/kgeo_point.h"
#include "pattern/kpat_vertex.h"

#include <cstddef>
#include <cstdint>

struct TstFuzzBytes {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;

    int Byte() { return at < size ? data[at++] : 0; }
    int Signed() { return static_cast<std::int8_t>(Byte()); }
    // The byte read last, 0 before the first.
    int Last() const { return at > 0 && at <= size ? data[at - 1] : 0; }
    bool AtEnd() const { return at >= size; }
    std::int32_t Word()
    {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v = (v << 8) | static_cast<std::uint32_t>(Byte());
        return static_cast<std::int32_t>(v);
    }
    KgeoPoint Point() { return {Word(), Word()}; }
    // A 16-byte vertex record: header, x, y, width.
    KpatVertex Vertex()
    {
        KpatVertex v;
        v.header = Word();
        v.x = Word();
        v.y = Word();
        v.width = Word();
        return v;
    }
};
