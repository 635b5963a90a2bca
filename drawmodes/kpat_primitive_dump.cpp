// The text form of a primitive stream.
#include "drawmodes/kpat_primitive_dump.h"

#include <cstdio>

#include "drawmodes/kpat_primitive_buffer.h"

namespace {

// The arguments are long long so that every coordinate matches %lld; a format with only two
// conversions ignores the third.
std::string Format(const char* fmt, long long a, long long b, long long c = 0)
{
    char text[96];
    std::snprintf(text, sizeof text, fmt, a, b, c);
    return text;
}

// A zero width leaves no trace in the text, so a missing suffix means width 0.
std::string WidthSuffix(const char* tag, std::int32_t w)
{
    return w != 0 ? std::string(",") + tag + std::to_string(w) : std::string();
}

}  // namespace

std::string KpatDumpVertex(const KpatVertex& v)
{
    if (v.IsArcRecord()) {
        // The width field changes meaning within an arc triple: a line width in the start and end
        // records, the radius in the head.
        if (v.Has(KpatVertexArcStart | KpatVertexArcEnd)) {
            const char* tag = v.Has(KpatVertexArcEnd) ? "e" : "s";
            return std::string(tag) + Format("(%lld,%lld", v.x, v.y) + WidthSuffix("w", v.width) + ")";
        }
        std::string text = Format("a(%lld,%lld", v.x, v.y) + ",r" + std::to_string(v.width);
        if (v.ValueHalf() & 1)
            text += ",cw";
        if (v.ValueHalf() & 2)
            text += ",full";
        if (v.Has(KpatVertexTapered))
            text += ",T";
        return text + ")";
    }
    // Must come before the IsPoint test, since a rounded corner can pass that one too and would
    // lose its radius.
    if (v.IsRoundedCorner())
        return Format("r(%lld,%lld,r%lld", v.x, v.y, v.width) + (v.Has(KpatVertexOmitted) ? ",o)" : ")");
    if (v.IsPoint())
        return Format("p(%lld,%lld", v.x, v.y) + WidthSuffix("w", v.width) + ")";
    if (v.IsFilletRecord())
        return Format("f(%lld,%lld,%lld", v.x, v.y, v.width) + "," + std::to_string(v.ValueHalf()) + ")";
    char text[32];
    std::snprintf(text, sizeof text, "?(%08x)", static_cast<unsigned>(v.header));
    return text;
}

std::string KpatDumpStream(const std::int32_t* words, int cursor)
{
    static const char* const kNames[] = {"polyline", "polygon", "circle", "box"};
    std::string out;
    for (int pos = 0; pos < cursor;) {
        const int length = KpatPrimitiveRecordLength(words, pos, cursor);
        // A zero length would leave pos where it is and loop forever, so the dump ends here and
        // keeps the lines already made. Past this check kind is 0 to 3, a valid index into kNames.
        if (length == 0) {
            out += "bad record at " + std::to_string(pos) + "\n";
            break;
        }
        const std::int32_t kind = words[pos], value = words[pos + 1];
        out += std::string(kNames[kind]) + " v" + std::to_string(value);
        if (kind == KpatPrimCircle) {
            out += Format(": (%lld,%lld) r", words[pos + 4], words[pos + 5]) + std::to_string(words[pos + 6]);
        } else if (kind == KpatPrimBox) {
            out += Format(": (%lld,%lld)", words[pos + 4], words[pos + 5]) +
                   Format("-(%lld,%lld)", words[pos + 6], words[pos + 7]);
        } else {
            const int count = words[pos + 2];
            out += " n" + std::to_string(count) + ":";
            // The vertex records are read in place behind the four header words: a polygon of 3
            // records takes 4 + 4 * 3 = 16 words, and the next header stands at pos + 16.
            const auto* records = reinterpret_cast<const KpatVertex*>(words + pos + 4);
            for (int i = 0; i < count; ++i)
                out += " " + KpatDumpVertex(records[i]);
        }
        out += "\n";
        pos += length;
    }
    return out;
}

std::string KpatDumpPrimitives()
{
    const KpatPrimitiveBuffer& b = KpatPrimitiveBuffer::Shared();
    // Shared() gives the calling thread's own buffer, so modes living on other threads don't show
    // up here.
    if (b.LiveModes() == 0)
        return {};
    return KpatDumpStream(b.Words(), b.Cursor());
}
