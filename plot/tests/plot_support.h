// Test support of the plot output: the bytes a post wrote, readers of the two binary plot formats (record
// lists to compare with the formats' tables), the integer decoding of the LIPS vector mode, and a post
// that records the calls it receives.
#pragma once

#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_polygon.h"
#include "geometry/kgeo_polyline.h"
#include "geometry/kgeo_rectangle.h"
#include "pattern/kpat_polygon.h"
#include "plot/kplot_base_post.h"
#include "testing/temp_dir.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

inline Bytes ReadBytes(const std::string& path)
{
    return TstReadFile(path);
}

inline std::string Text(const Bytes& b)
{
    return std::string(b.begin(), b.end());
}

inline std::uint32_t Be32(const Bytes& b, std::size_t at)
{
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}

inline std::uint16_t Be16(const Bytes& b, std::size_t at)
{
    return static_cast<std::uint16_t>((b[at] << 8) | b[at + 1]);
}

inline float BeFloat(const Bytes& b, std::size_t at)
{
    const std::uint32_t bits = Be32(b, at);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// One record of a binary plot file.
struct PlotRecord {
    std::int32_t id;
    Bytes payload;
    std::int32_t Int(std::size_t i) const { return static_cast<std::int32_t>(Be32(payload, 4 * i)); }
};

// The records of an MT6400 file (32-bit identifier and length); stops at a record that runs past the end.
inline std::vector<PlotRecord> Mt6Records(const Bytes& b)
{
    std::vector<PlotRecord> out;
    for (std::size_t at = 0; at + 8 <= b.size();) {
        const std::uint32_t length = Be32(b, at + 4);
        if (at + 8 + length > b.size())
            break;
        out.push_back({static_cast<std::int32_t>(Be32(b, at)), Bytes(b.begin() + at + 8, b.begin() + at + 8 + length)});
        at += 8 + length;
    }
    return out;
}

// The records of an MT4300 file (16-bit kind and length).
inline std::vector<PlotRecord> Mt4Records(const Bytes& b)
{
    std::vector<PlotRecord> out;
    for (std::size_t at = 0; at + 4 <= b.size();) {
        const std::uint16_t length = Be16(b, at + 2);
        if (at + 4 + length > b.size())
            break;
        out.push_back({Be16(b, at), Bytes(b.begin() + at + 4, b.begin() + at + 4 + length)});
        at += 4 + length;
    }
    return out;
}

// The record identifiers in order, "1 50 10 999".
template <typename Records>
std::string Ids(const Records& records)
{
    std::string out;
    for (const auto& r : records)
        out += (out.empty() ? "" : " ") + std::to_string(r.id);
    return out;
}

// Decodes one integer of the LIPS vector mode at text[at] (bytes 0x40-0x7F carry six higher bits each,
// a byte 0x20-0x3F ends the number: bit 0x10 set for not negative, the low four bits). Advances at.
inline bool DecodeLipsInteger(const std::string& text, std::size_t& at, long& value)
{
    long high = 0;
    while (at < text.size()) {
        const unsigned char ch = static_cast<unsigned char>(text[at++]);
        if (ch >= 0x40 && ch <= 0x7f) {
            high = (high << 6) | (ch - 0x40);
        } else if (ch >= 0x20 && ch <= 0x3f) {
            const long magnitude = high * 16 + (ch & 0x0f);
            value = (ch & 0x10) ? magnitude : -magnitude;
            return true;
        } else {
            return false;
        }
    }
    return false;
}

// All integers from text[at] up to the end or a byte that is no part of a number.
inline std::vector<long> DecodeLipsIntegers(const std::string& text, std::size_t at)
{
    std::vector<long> out;
    long v = 0;
    while (at < text.size() && DecodeLipsInteger(text, at, v))
        out.push_back(v);
    return out;
}

// A post that writes every call it receives as a line: "Name args".
class RecordingPost : public KplotBasePost {
public:
    std::vector<std::string> calls;
    std::vector<KpatPolygon> figures;   // the polygons of PlotFigure
    // Every stroke handed over, as points: the outlines' flattened chains and the flattened polygons of
    // the figures (as the stroke posts split them).
    std::vector<std::vector<KgeoPoint>> strokes;

    int Open(const KplotPaper& p) override { return Log("Open " + S(p.width) + " " + S(p.height)); }
    int Close() override { return Log("Close"); }
    int NewPage(const KplotPaper& p) override { return Log("NewPage " + S(p.width) + " " + S(p.height)); }
    int SetLineMode(std::int32_t v) override { return Log("SetLineMode " + S(v)); }
    int SetDataWindow(const KgeoBox& b) override { return Log("SetDataWindow " + Box(b)); }
    int SetClipWindow(const KgeoBox& b) override { return Log("SetClipWindow " + Box(b)); }
    int SetMirror(std::int32_t v) override { return Log("SetMirror " + S(v)); }
    int SetRotation(std::int32_t v) override { return Log("SetRotation " + S(v)); }
    int SetScale(float v) override { return Log("SetScale " + std::to_string(v)); }
    int SetOffset(const KgeoPoint& p) override { return Log("SetOffset " + S(p.x) + " " + S(p.y)); }
    int SetPen(std::int32_t v) override { return Log("SetPen " + S(v)); }
    int SetLineType(std::int32_t v) override { return Log("SetLineType " + S(v)); }
    int SetFillPattern(std::int32_t v) override { return Log("SetFillPattern " + S(v)); }
    int SetFillStyle(KpatDsmBase*) override { return Log("SetFillStyle"); }
    int PlotFigure(const KpatPolygon& p) override
    {
        figures.push_back(p);
        KObjArray<KgeoFigure> pieces;
        SplitIntoPolygons(p, pieces);
        for (int i = 0; i < pieces.Count(); ++i) {
            const KgeoFigure& piece = *pieces.Items()[i];
            strokes.emplace_back(piece.Points(), piece.Points() + piece.PointCount());
        }
        pieces.DeleteAll();
        KgeoBoxRep box;
        p.BoundingBox(&box);
        return Log("PlotFigure " + Box(KgeoBox(box.x1, box.y1, box.x2, box.y2)));
    }
    int PlotOutline(const KgeoFigure& f) override
    {
        KgeoPolyline flat;
        FlattenPolyline(f, flat);
        strokes.emplace_back(flat.Points(), flat.Points() + flat.PointCount());
        KgeoBoxRep box;
        f.BoundingBox(&box);
        return Log("PlotOutline " + Box(KgeoBox(box.x1, box.y1, box.x2, box.y2)));
    }

    // The calls whose names begin with prefix.
    std::vector<std::string> Calls(const std::string& prefix) const
    {
        std::vector<std::string> out;
        for (const std::string& c : calls) {
            if (c.rfind(prefix, 0) == 0)
                out.push_back(c);
        }
        return out;
    }

private:
    static std::string S(std::int64_t v) { return std::to_string(v); }
    static std::string Box(const KgeoBox& b) { return S(b.x1) + "," + S(b.y1) + "," + S(b.x2) + "," + S(b.y2); }
    int Log(const std::string& line)
    {
        calls.push_back(line);
        return 1;
    }
};
