// Packing of vertex records: see klay_vertex_packing.h.
#include "model/layout/klay_vertex_packing.h"

#include "objectdb/pk_swap.h"

namespace {

// Packs vertex records into 32-bit words and rebuilds them. The packer sorts records into groups:
// runs of points under one counted header, arcs of three records, fillets and others, whose header
// bits tell which words are left out. A left-out value is zero or equals a running value, so
// packer and unpacker must update their Running at the same steps and use the same mode. When
// unpacking, Measure sizes each group from its header before Unpacker, which checks no bounds,
// reads it.
constexpr std::uint32_t kRun = 0x40000000;
constexpr std::uint32_t kNoWidths = 0x20000000;
constexpr std::uint32_t kPointHeader = 0x08000000;
constexpr std::uint32_t kPointRunNoWidth = kPointHeader | kNoWidths;
constexpr std::uint32_t kNoRadius = 0x00002000;
// The bits from here on overlap: kNoX with kNoY equals kArcStartEnd, and kNoEndX equals
// kFilletBit. What a bit means therefore depends on the group and the mode, and the arc bit must
// be tested before the fillet bit.
constexpr std::uint32_t kNoX = 0x00020000;
constexpr std::uint32_t kNoY = 0x00040000;
constexpr std::uint32_t kNoEndX = 0x00080000;
constexpr std::uint32_t kNoEndY = 0x00100000;
constexpr std::uint32_t kArcBit = 0x00010000;
constexpr std::uint32_t kArcStartEnd = 0x00060000;
constexpr std::uint32_t kFilletBit = 0x00080000;
// Headers the unpacker gives to an arc's start and end records. The packer stores neither record's
// header, so other values there do not survive.
constexpr std::uint32_t kStartHeader = 0x00030000;
constexpr std::uint32_t kEndHeader = 0x00050000;
// The count fills the low 16 bits of a run header.
constexpr std::uint32_t kMaxRun = 65535;
constexpr std::uint32_t kOutlineArcBits = kNoWidths | kNoEndY | kNoEndX | kNoY | kNoX | kNoRadius;

std::uint32_t U(std::int32_t v)
{
    return static_cast<std::uint32_t>(v);
}

std::int32_t S(std::uint32_t v)
{
    return static_cast<std::int32_t>(v);
}

// The running values shared by the writer and the reader.
struct Running {
    // Zero at the start on both sides, so even a first outline arc can leave out a radius or
    // coordinate that is 0.
    std::int32_t radius = 0;
    // Holds the start of an outline arc and then its end, so an arc that begins where the last one
    // ended leaves out its start.
    std::int32_t arcX = 0;
    std::int32_t arcY = 0;
    // Shared by points, fillets and path arcs, so a width set by one kind can be left out by the
    // next.
    std::int32_t width = 0;        // path packing
    std::int32_t filletX = 0;
    std::int32_t filletY = 0;
    std::int32_t otherWidth = 0;
};

enum class Group { Arc, Point, Fillet, Other };

class Packer {
public:
    Packer(std::vector<std::uint32_t>& words, KlayPackMode mode) : m_words(words), m_path(mode == KlayPackMode::Path) {}

    void Pack(const KpatVertex* records, int count)
    {
        m_words.clear();
        // Four words a record is the upper bound: a run of n points takes at most 1 + 3n words,
        // and an arc at most 10 for its three records.
        m_words.reserve(std::size_t(count) * 4);
        for (int i = 0; i < count;) {
            const KpatVertex& r = records[i];
            switch (Classify(r, count - i)) {
            case Group::Arc:
                // The points of a run must lie together behind its header, so any other group ends
                // the run first.
                CloseRun();
                m_path ? PathArc(r, records[i + 1], records[i + 2]) : OutlineArc(r, records[i + 1], records[i + 2]);
                i += 3;
                continue;
            case Group::Point: Point(r); break;
            case Group::Fillet: CloseRun(); Fillet(r); break;
            case Group::Other: CloseRun(); Other(r); break;
            }
            ++i;
        }
        // Without this a run that ends the figure would keep a count of 0, which Measure refuses.
        CloseRun();
    }

private:
    Group Classify(const KpatVertex& r, int left) const
    {
        const std::uint32_t h = U(r.header);
        // An arc needs its start and end records behind it. A start or end record on its own, or
        // an arc header with fewer than three records left, is packed as a single record.
        if (h & kArcBit)
            return (h & kArcStartEnd) == 0 && left >= 3 ? Group::Arc : Group::Other;
        // The match is exact because a run restores this one header for all its points; a further
        // bit would be lost.
        if ((h & ~kRun) == kPointHeader)
            return Group::Point;
        if (m_path && (h & kFilletBit))
            return Group::Fillet;
        return Group::Other;
    }

    // From zero running values, centre (10, 0), radius 5, start (5, 0), end (15, 0) and no widths
    // pack into six words: header, 10, 0, 5, 5, 15. Both y values equal the running 0 and are left
    // out.
    void OutlineArc(const KpatVertex& c, const KpatVertex& s, const KpatVertex& e)
    {
        // The record's own copies of these bits are cleared, since the reader would take them for
        // left-out words or a run.
        std::uint32_t h = U(c.header) & ~(kRun | kOutlineArcBits);
        // One bit covers both widths, so a single non-zero width makes both be written.
        if (s.width == 0 && e.width == 0)
            h |= kNoWidths;
        if (c.width == m_last.radius)
            h |= kNoRadius;
        if (s.x == m_last.arcX)
            h |= kNoX;
        if (s.y == m_last.arcY)
            h |= kNoY;
        // Compared with this arc's own start, since that is what the running value holds when the
        // reader reaches the end point.
        if (e.x == s.x)
            h |= kNoEndX;
        if (e.y == s.y)
            h |= kNoEndY;
        Put(h, c.x, c.y);
        if (!(h & kNoRadius))
            Put(U(m_last.radius = c.width));
        if (!(h & kNoX))
            Put(U(m_last.arcX = s.x));
        if (!(h & kNoY))
            Put(U(m_last.arcY = s.y));
        if (!(h & kNoWidths))
            Put(U(s.width));
        if (!(h & kNoEndX))
            Put(U(m_last.arcX = e.x));
        if (!(h & kNoEndY))
            Put(U(m_last.arcY = e.y));
        if (!(h & kNoWidths))
            Put(U(e.width));
        m_previous = h;
    }

    void PathArc(const KpatVertex& c, const KpatVertex& s, const KpatVertex& e)
    {
        std::uint32_t h = U(c.header) & ~(kRun | kNoWidths);
        // Both widths must equal the running one to be left out. With 10 running, a start of 10
        // and an end of 20 are both written, and 20 becomes the running width.
        if (s.width == m_last.width && e.width == m_last.width)
            h |= kNoWidths;
        Put(h, c.x, c.y);
        Put(U(c.width), U(s.x), U(s.y));
        if (!(h & kNoWidths))
            Put(U(s.width));
        Put(U(e.x), U(e.y));
        if (!(h & kNoWidths))
            Put(U(m_last.width = e.width));
        m_previous = h;
    }

    void Point(const KpatVertex& r)
    {
        // In a path, widths 0, 0, 10, 10 after a running 0 give three runs: two points without
        // widths, one with, one without, in 5 + 4 + 3 = 12 words.
        const bool omit = m_path ? r.width == m_last.width : r.width == 0;
        const std::uint32_t kind = omit ? kPointRunNoWidth : kPointHeader;
        if (!m_runOpen || kind != m_previous || m_runCount >= kMaxRun) {
            CloseRun();
            // The count is not known yet, so the header's index is kept for CloseRun to fill in.
            m_runHeader = m_words.size();
            m_words.push_back(kind | kRun);
            m_runOpen = true;
        }
        Put(U(r.x), U(r.y));
        if (!omit) {
            Put(U(r.width));
            if (m_path)
                m_last.width = r.width;
        }
        ++m_runCount;
        m_previous = kind;
    }

    void Fillet(const KpatVertex& r)
    {
        // Coordinates are compared with the last fillet, not the last point. A fillet that repeats
        // all three values shrinks to its header alone.
        std::uint32_t h = U(r.header) & ~(kRun | kNoWidths | kNoX | kNoY);
        if (r.x == m_last.filletX)
            h |= kNoX;
        if (r.y == m_last.filletY)
            h |= kNoY;
        if (r.width == m_last.width)
            h |= kNoWidths;
        m_words.push_back(h);
        if (!(h & kNoX))
            Put(U(m_last.filletX = r.x));
        if (!(h & kNoY))
            Put(U(m_last.filletY = r.y));
        if (!(h & kNoWidths))
            Put(U(m_last.width = r.width));
        m_previous = h;
    }

    void Other(const KpatVertex& r)
    {
        // The arc bit must go, or the reader would expect a group of three records.
        std::uint32_t h = U(r.header) & ~(kRun | kNoWidths | kArcBit);
        if (r.width == m_last.otherWidth)
            h |= kNoWidths;
        Put(h, U(r.x), U(r.y));
        if (!(h & kNoWidths))
            Put(U(m_last.otherWidth = r.width));
        m_previous = h;
    }

    void CloseRun()
    {
        if (m_runOpen)
            m_words[m_runHeader] |= m_runCount;
        m_runOpen = false;
        m_runCount = 0;
    }

    void Put(std::uint32_t a) { m_words.push_back(a); }
    void Put(std::uint32_t a, std::uint32_t b) { Put(a), Put(b); }
    void Put(std::uint32_t a, std::int32_t b, std::int32_t c) { Put(a), Put(U(b)), Put(U(c)); }
    void Put(std::uint32_t a, std::uint32_t b, std::uint32_t c) { Put(a), Put(b), Put(c); }

    std::vector<std::uint32_t>& m_words;
    const bool m_path;
    Running m_last;
    std::uint32_t m_previous = 0;
    bool m_runOpen = false;
    std::uint32_t m_runCount = 0;
    std::size_t m_runHeader = 0;
};

bool IsRun(std::uint32_t h)
{
    return (h & kRun) != 0;
}

std::uint32_t RunCount(std::uint32_t h)
{
    // Bits above the 16 of the count are kept on purpose of the range check: with one of them set
    // the result exceeds 65535 and Measure refuses the run.
    return h & ~(kRun | kPointHeader | kNoWidths);
}

int Bit(std::uint32_t h, std::uint32_t bit)
{
    return (h & bit) ? 1 : 0;
}

// Words of the group whose header is h, and the records it gives; false for a run count out of range.
// Inline: the reader measures every group of every figure once before it unpacks them.
inline __attribute__((always_inline)) bool Measure(std::uint32_t h, bool path, std::size_t* wordCount, std::size_t* recordCount)
{
    const bool noWidths = (h & kNoWidths) != 0;
    if (IsRun(h)) {
        const std::uint32_t n = RunCount(h);
        if (n == 0 || n > kMaxRun)
            return false;
        *recordCount = n;
        *wordCount = 1 + std::size_t(n) * (noWidths ? 2 : 3);
    } else if (h & kArcBit) {
        *recordCount = 3;
        *wordCount = noWidths ? 8 : 10;
        // A full arc is a header and three words for each of its three records, 10 in all, or 8
        // without widths. Only outline arcs leave out more, down to 3 words; in a path these bits
        // are ordinary header bits.
        if (!path)
            *wordCount -= Bit(h, kNoRadius) + Bit(h, kNoX) + Bit(h, kNoY) + Bit(h, kNoEndX) + Bit(h, kNoEndY);
    } else if (path && (h & kFilletBit)) {
        *recordCount = 1;
        *wordCount = (noWidths ? 3 : 4) - Bit(h, kNoX) - Bit(h, kNoY);
    } else {
        *recordCount = 1;
        *wordCount = noWidths ? 3 : 4;
    }
    return true;
}

// Words as stored (big-endian bytes, at any alignment): a reader unpacks them straight from the image
// without a converted copy.
struct StoredWords {
    // Borrowed, so the stored bytes must outlive the unpacker.
    const std::uint8_t* at;
    std::uint32_t operator[](std::size_t i) const { return PkReadBe32(at + 4 * i); }
};

// Reads forward only, one group at a time, and the running values carry over between groups, so
// reading cannot begin in the middle of a figure.
class Unpacker {
public:
    Unpacker(StoredWords words, bool path) : m_words(words), m_path(path) {}

    std::size_t Position() const { return m_at; }
    std::uint32_t Header() const { return m_words[m_at]; }
    // Rebuilds the group at m_at, whose header is h, into out; returns past the records written.
    KpatVertex* Group(std::uint32_t h, KpatVertex* out)
    {
        ++m_at;
        // The tests stand in the same order as in Measure; otherwise a group could be read with
        // another length than the one checked.
        if (IsRun(h))
            return Run(h, out);
        if (h & kArcBit)
            return m_path ? PathArc(h, out) : OutlineArc(h, out);
        if (m_path && (h & kFilletBit))
            return Fillet(h, out);
        return Other(h, out);
    }

private:
    std::uint32_t Next() { return m_words[m_at++]; }
    std::int32_t Value() { return S(Next()); }
    std::int32_t ValueOr(std::uint32_t h, std::uint32_t bit, std::int32_t& last)
    {
        if (!(h & bit))
            last = Value();
        return last;
    }

    KpatVertex* OutlineArc(std::uint32_t h, KpatVertex* out)
    {
        KpatVertex& c = out[0];
        KpatVertex& s = out[1];
        KpatVertex& e = out[2];
        c.header = S(h & ~kOutlineArcBits);
        c.x = Value();
        c.y = Value();
        c.width = ValueOr(h, kNoRadius, m_last.radius);
        // The reads depend on their order: a braced list is evaluated from left to right, so x is
        // taken from the words before y.
        s = {S(kStartHeader), ValueOr(h, kNoX, m_last.arcX), ValueOr(h, kNoY, m_last.arcY), 0};
        if (!(h & kNoWidths))
            s.width = Value();
        e = {S(kEndHeader), ValueOr(h, kNoEndX, m_last.arcX), ValueOr(h, kNoEndY, m_last.arcY), 0};
        if (!(h & kNoWidths))
            e.width = Value();
        return out + 3;
    }

    KpatVertex* PathArc(std::uint32_t h, KpatVertex* out)
    {
        out[0].header = S(h & ~kNoWidths);
        out[0].x = Value();
        out[0].y = Value();
        out[0].width = Value();
        out[1] = {S(kStartHeader), Value(), Value(), m_last.width};
        if (!(h & kNoWidths))
            out[1].width = Value();
        out[2] = {S(kEndHeader), Value(), Value(), m_last.width};
        // Only the end width becomes the running one, as in the packer; the start width above is
        // not kept.
        if (!(h & kNoWidths))
            out[2].width = m_last.width = Value();
        return out + 3;
    }

    // The run's form is settled by its header, once for all its points: most tracks are one run of points
    // without widths.
    KpatVertex* Run(std::uint32_t h, KpatVertex* out)
    {
        KpatVertex* const end = out + RunCount(h);
        if (h & kNoWidths) {
            const std::int32_t width = m_path ? m_last.width : 0;
            for (; out != end; ++out)
                *out = {S(kPointHeader), Value(), Value(), width};
            return out;
        }
        for (; out != end; ++out)
            *out = {S(kPointHeader), Value(), Value(), Value()};
        // Each point's width was written, and the last is what the packer holds as running.
        // Measure has refused empty runs, so out[-1] is a record of this run.
        if (m_path)
            m_last.width = out[-1].width;
        return out;
    }

    KpatVertex* Fillet(std::uint32_t h, KpatVertex* out)
    {
        out->header = S(h & ~(kNoWidths | kNoX | kNoY));
        out->x = ValueOr(h, kNoX, m_last.filletX);
        out->y = ValueOr(h, kNoY, m_last.filletY);
        out->width = ValueOr(h, kNoWidths, m_last.width);
        return out + 1;
    }

    KpatVertex* Other(std::uint32_t h, KpatVertex* out)
    {
        out->header = S(h & ~kNoWidths);
        out->x = Value();
        out->y = Value();
        out->width = ValueOr(h, kNoWidths, m_last.otherWidth);
        return out + 1;
    }

    const StoredWords m_words;
    const bool m_path;
    std::size_t m_at = 0;
    Running m_last;
};

}  // namespace

std::size_t KlayPackVertices(const KpatVertex* records, int count, std::vector<std::uint32_t>& words, KlayPackMode mode)
{
    // A new Packer for each call starts from zero running values, so each packed figure can be
    // unpacked alone.
    Packer(words, mode).Pack(records, count);
    return words.size();
}

int KlayUnpackStoredWords(const std::uint8_t* storedWords, std::size_t wordCount, KlayPackMode mode,
                          KpatVertex* records)
{
    // No group gives more records than it has words, so this limit also keeps the returned count
    // within int, and room for wordCount records is enough for the output.
    if (wordCount > 0x7FFFFFFF)
        return -1;
    const bool path = mode == KlayPackMode::Path;
    Unpacker unpacker(StoredWords{storedWords}, path);
    KpatVertex* out = records;
    // Each group is measured before it is read: it must lie whole inside the words.
    while (unpacker.Position() < wordCount) {
        const std::uint32_t h = unpacker.Header();
        std::size_t groupWords = 0;
        std::size_t groupRecords = 0;
        // The loop condition keeps the position below wordCount, so the subtraction cannot wrap.
        // With 2 words left, a run of one point without width needs 3 and is refused; records
        // already written stay in the output.
        if (!Measure(h, path, &groupWords, &groupRecords) || groupWords > wordCount - unpacker.Position())
            return -1;
        out = unpacker.Group(h, out);
    }
    return static_cast<int>(out - records);
}
