// The vertex-record codec: kinds, writers and readers of points and arc triples, translation, comparison
// and the big-endian stored form. The corner and fillet figures of records are kpat_vertex_corner.cpp.
#include "pattern/kpat_vertex.h"

#include <functional>

#include "foundation/kgeo_round.h"
#include "geometry/kgeo_arc.h"
#include "pattern/kpat_arc.h"
#include "pattern/kpat_vertex_triple.h"

namespace {

// Turns points and arcs into vertex records and back, and records into bytes. Arc writers lay down
// centre, start and end in that order, and the readers depend on it: TripleOf steps back from
// whichever third it is given to the centre, then checks that the end lies within the span. The
// flag half of the header decides how a record is read, so the setters test it before they change
// anything.
constexpr std::uint32_t kRoundedHeader = 0x08800000u;
constexpr std::uint32_t kFilletHeader = 0x00080000u;

std::int32_t AddSaturated(std::int32_t a, std::int32_t b)
{
    // Adds in 64 bits so that a move past the coordinate range stops at the limit and does not
    // wrap to the other side.
    return KgeoClamp32(std::int64_t{a} + b);
}

void StoreWord(std::uint8_t* out, std::int32_t v)
{
    const auto u = static_cast<std::uint32_t>(v);
    out[0] = static_cast<std::uint8_t>(u >> 24);
    out[1] = static_cast<std::uint8_t>(u >> 16);
    out[2] = static_cast<std::uint8_t>(u >> 8);
    out[3] = static_cast<std::uint8_t>(u);
}

std::int32_t LoadWord(const std::uint8_t* in)
{
    // Each byte is widened to unsigned before its shift, so a top byte of 0x80 or more reaches the
    // sign bit without signed arithmetic.
    return static_cast<std::int32_t>((std::uint32_t{in[0]} << 24) | (std::uint32_t{in[1]} << 16) |
                                     (std::uint32_t{in[2]} << 8) | std::uint32_t{in[3]});
}

// Writes the triple of an arc's fields with the given widths into three consecutive records.
void WriteTripleOf(KpatVertex* v, const KgeoPoint& start, const KgeoEVector& toCentre, const KgeoPoint& end,
                   std::int32_t radius, std::uint16_t flags, std::int32_t startWidth, std::int32_t endWidth,
                   bool tapered)
{
    // Only the centre record carries the taper bit. The end width is stored either way, but
    // GetPatArc ignores it without that bit.
    const std::uint16_t centreFlags = tapered ? KpatVertexArc | KpatVertexTapered : KpatVertexArc;
    v[0] = {KpatVertexHeader(centreFlags, flags), toCentre.x, toCentre.y, radius};
    v[1] = {KpatVertexHeader(KpatVertexArc | KpatVertexArcStart), start.x, start.y, startWidth};
    v[2] = {KpatVertexHeader(KpatVertexArc | KpatVertexArcEnd), end.x, end.y, endWidth};
}

void WriteTriple(KpatVertex* v, const KgeoArc& arc, std::int32_t startWidth, std::int32_t endWidth, bool tapered)
{
    WriteTripleOf(v, arc.start, arc.toCentre, arc.end, arc.radius, arc.flags, startWidth, endWidth, tapered);
}

}  // namespace

void KpatVertex::SetFlagHalf(std::uint16_t flags)
{
    // Keeps the value half, which holds an arc's flag word or a fillet's side.
    header = KpatVertexHeader(flags, ValueHalf());
}

int KpatVertex::Kind() const
{
    const std::uint16_t f = FlagHalf();
    if (f == 0)
        return KpatKindEmpty;
    if (f & KpatVertexPoint)
        return KpatKindPoint;
    if (f & KpatVertexArc)
        return KpatKindArc;
    if (f & KpatVertexFillet)
        return KpatKindFillet;
    if (f & KpatVertexAux)
        return KpatKindAux;
    // Option bits alone, such as 0x0200, end here as empty although IsEmpty answers false for
    // them.
    return KpatKindEmpty;
}

int KpatVertex::CopyTo(KpatVertex& to) const
{
    to = *this;
    return 1;
}

void KpatVertex::SetPointWidth(const KgeoPoint& p, std::int32_t radius)
{
    *this = {static_cast<std::int32_t>(kRoundedHeader), p.x, p.y, radius};
}

void KpatVertex::SetArc(const KgeoArc& arc)
{
    WriteTriple(this, arc, 0, 0, false);
}

void KpatVertex::SetPatArc(const KpatArc& arc)
{
    WriteTriple(this, arc, arc.startWidth, arc.endWidth, arc.startWidth != arc.endWidth);
}

void KpatVertex::SetFilletLength(std::int32_t length)
{
    if (IsEmpty())
        header = static_cast<std::int32_t>(kFilletHeader);
    else if (IsFilletRecord())
        y = length;
}

void KpatVertex::SetTangentArc(int on)
{
    if (!IsPoint())
        return;
    // Switching off clears the omitted bit as well (0x0C80 becomes 0x0800); left set, it would
    // take effect again at the next switch on. The radius in width stays.
    if (on == 1)
        SetFlagHalf(FlagHalf() | KpatVertexRounded);
    else
        SetFlagHalf(FlagHalf() & ~(KpatVertexRounded | KpatVertexOmitted));
}

void KpatVertex::SetTangentArcOmitted(int on)
{
    // The corner must be rounded first: SetTangentArc(1) gives 0x0880, and only then can this call
    // make it 0x0C80.
    if (!IsRoundedCorner())
        return;
    if (on == 1)
        SetFlagHalf(FlagHalf() | KpatVertexOmitted);
    else
        SetFlagHalf(FlagHalf() & ~KpatVertexOmitted);
}

int KpatVertex::GetPoint(KgeoPoint& out) const
{
    if (!IsPoint())
        return 0;
    out = {x, y};
    return 1;
}

const KpatVertex* KpatVertex::Neighbour(KpatVertexSpan records, std::ptrdiff_t offset) const
{
    const KpatVertex* first = records.data();
    const KpatVertex* end = first + records.size();
    // std::less orders pointers of different arrays too, where the built-in comparison gives no
    // dependable result; this record may lie outside the span.
    std::less<const KpatVertex*> before;
    if (before(this, first) || !before(this, end))
        return nullptr;
    // The bounds are tested on the index, so no pointer outside the array is formed.
    const std::ptrdiff_t index = (this - first) + offset;
    if (index < 0 || index >= static_cast<std::ptrdiff_t>(records.size()))
        return nullptr;
    return first + index;
}

namespace {

// The centre record of the triple that `v` belongs to, with its start and end records; null when `v` is
// no arc record or the triple runs past the records.
const KpatVertex* TripleOf(const KpatVertex& v, KpatVertexSpan records)
{
    if (!v.IsArcRecord())
        return nullptr;
    // An end record at index 5 steps back 2 to its centre at 3; a start record steps back 1.
    const std::ptrdiff_t back = v.Has(KpatVertexArcStart) ? 1 : v.Has(KpatVertexArcEnd) ? 2 : 0;
    const KpatVertex* centre = v.Neighbour(records, -back);
    // Tests both ends of the triple: an end record at index 1 has no centre, and a centre in the
    // last two places has no end.
    if (centre == nullptr || centre->Neighbour(records, 2) == nullptr)
        return nullptr;
    return centre;
}


}  // namespace

int KpatVertex::GetArc(KgeoArc& out, KpatVertexSpan records) const
{
    const KpatVertex* triple = TripleOf(*this, records);
    if (triple == nullptr)
        return 0;
    KpatReadArcTriple(triple, out);
    return 1;
}

int KpatVertex::GetPatArc(KpatArc& out, KpatVertexSpan records) const
{
    const KpatVertex* triple = TripleOf(*this, records);
    if (triple == nullptr)
        return 0;
    KpatReadArcTriple(triple, out);
    out.startWidth = triple[1].width;
    out.endWidth = triple[0].Has(KpatVertexTapered) ? triple[2].width : triple[1].width;
    return 1;
}

void KpatVertex::Move(const KgeoPoint& v, std::span<KpatVertex> records)
{
    if (IsPoint()) {
        x = AddSaturated(x, v.x);
        y = AddSaturated(y, v.y);
        return;
    }
    // Start and end records stop here, so a loop that calls Move on each record shifts an arc's
    // points once, through the centre.
    if (!IsArcCentre())
        return;
    for (std::ptrdiff_t k = 1; k <= 2; ++k) {
        if (Neighbour(records, k) == nullptr)
            return;
        // Neighbour answers a const record, so the writable one is reached through the span by
        // index.
        KpatVertex& r = records[static_cast<std::size_t>((this - records.data()) + k)];
        r.x = AddSaturated(r.x, v.x);
        r.y = AddSaturated(r.y, v.y);
    }
}

int KpatVertex::IsEqual(const KpatVertex& o, int valuesOnly) const
{
    // The mask keeps the arc bit and the two end bits: centres 0x0001 and 0x1001 give 1 and match,
    // while start 0x0003 and end 0x0005 go on to the header comparison, which leaves width out.
    if (valuesOnly || Has(KpatVertexRounded) || (FlagHalf() & 0x0007) == KpatVertexArc)
        return x == o.x && y == o.y && width == o.width ? 1 : 0;
    return header == o.header && x == o.x && y == o.y ? 1 : 0;
}

void KpatVertex::Store(std::uint8_t out[kStoredSize]) const
{
    StoreWord(out, header);
    StoreWord(out + 4, x);
    StoreWord(out + 8, y);
    StoreWord(out + 12, width);
}

KpatVertex KpatVertex::Load(const std::uint8_t in[kStoredSize])
{
    return {LoadWord(in), LoadWord(in + 4), LoadWord(in + 8), LoadWord(in + 12)};
}

int KpatLoadVertices(const std::uint8_t* bytes, std::size_t size, std::vector<KpatVertex>* out)
{
    // Checked before *out is touched: 40 bytes fail, 48 append three records, and 0 succeed with
    // none.
    if (size % KpatVertex::kStoredSize != 0)
        return 0;
    const std::size_t n = size / KpatVertex::kStoredSize;
    out->reserve(out->size() + n);
    for (std::size_t i = 0; i < n; ++i)
        out->push_back(KpatVertex::Load(bytes + i * KpatVertex::kStoredSize));
    return 1;
}

void KpatStoreVertices(KpatVertexSpan records, std::vector<std::uint8_t>* out)
{
    // Records go behind the bytes already there: with 8 present, two records grow the buffer to 40
    // and the second starts at 24. data() is read after the resize, which may move the buffer.
    const std::size_t at = out->size();
    out->resize(at + records.size() * KpatVertex::kStoredSize);
    for (std::size_t i = 0; i < records.size(); ++i)
        records[i].Store(out->data() + at + i * KpatVertex::kStoredSize);
}
