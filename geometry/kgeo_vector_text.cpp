// The vector text: its string, the layout of its box from the glyph advances of its font, the placement
// of its first line and its outline polygon, through which containment and distances are answered.
#include "geometry/kgeo_vector_text.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "foundation/k_config.h"
#include "foundation/k_mb_convert.h"
#include "foundation/k_string.h"
#include "foundation/kgeo_round.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_figure_store.h"
#include "geometry/kgeo_font_table.h"
#include "geometry/kgeo_polygon.h"

namespace {

constexpr std::uint8_t kMirrorX = 1;
constexpr std::uint8_t kMirrorY = 2;
constexpr std::uint8_t kFrameMargin1 = 1;
constexpr std::uint8_t kFrameMargin12 = 2;
constexpr int kTextRefBaseUnread = -1;

// Relaxed order is enough because the flag guards no other data. Threads that find it unread at
// the same time each look the setting up and store their own answer.
std::atomic<int> g_textRefBase{kTextRefBaseUnread};   // KSYS_TEXT_REF_BASE is "on": read once per process, from any thread

bool textRefBaseIsOn()
{
    int on = g_textRefBase.load(std::memory_order_relaxed);
    if (on == kTextRefBaseUnread) {
        const char* value = KGetConfigVar("KSYS_TEXT_REF_BASE");
        on = (value && KStrCaseCmp(value, "on") == 0) ? 1 : 0;
        g_textRefBase.store(on, std::memory_order_relaxed);
    }
    return on == 1;
}

// A Japanese wide font (or the device's default) is the only one whose strings are converted.
bool convertsWideFont(std::uint16_t number)
{
    // Only the last three digits pick the category: 2150 gives 150 and converts, 1000 gives 0 and
    // does not, since the default is the whole number 0.
    const int category = number % 1000;
    return number == 0 || (category >= 100 && category <= 199);
}

KgeoPoint rotated(KgeoPoint v, double angle)
{
    v.Rotate(angle);
    return v;
}

// -v, with -INT32_MIN saturated to INT32_MAX.
std::int32_t negated(std::int32_t v)
{
    // The value is widened before the sign changes, as negating INT32_MIN in 32 bits overflows.
    return KgeoClamp32(-std::int64_t{v});
}

}  // namespace

void KgeoResetTextRefBaseCache()
{
    // The next call of textRefBaseIsOn finds the unread mark and looks the setting up again.
    g_textRefBase = kTextRefBaseUnread;
}

KgeoVectorText::KgeoVectorText(const KgeoPoint& origin, const char* string, std::int32_t characterWidth,
                               std::int32_t characterHeight, std::int32_t spacing, std::int32_t penWidth,
                               std::uint8_t alignment, std::uint8_t reverse, std::int32_t lineGap,
                               std::uint8_t frameFlags, std::int32_t margin1, std::int32_t margin2,
                               std::uint16_t fontNumber, std::uint16_t wideFontNumber)
    : KgeoText(origin, characterWidth, characterHeight, spacing, penWidth, alignment, reverse, lineGap, frameFlags,
               margin1, margin2),
      fontNumber(fontNumber), wideFontNumber(wideFontNumber)
{
    // While this constructor runs, the allocation hooks resolve to this class, so a derived
    // class's heap does not hold this string.
    m_string = DupString(string, nullptr);
}

KgeoVectorText::KgeoVectorText(const KgeoText& other) : KgeoText(other)
{
    // A text of another class has no string or font numbers to give: the string then stays null
    // and both numbers stay 0.
    if (const auto* text = dynamic_cast<const KgeoVectorText*>(&other)) {
        m_string = DupString(text->m_string, nullptr);
        fontNumber = text->fontNumber;
        wideFontNumber = text->wideFontNumber;
    }
}

// The cast selects the constructor above, whose dynamic_cast finds the vector text again and
// copies its string and fonts.
KgeoVectorText::KgeoVectorText(const KgeoVectorText& other) : KgeoVectorText(static_cast<const KgeoText&>(other)) {}

KgeoVectorText& KgeoVectorText::operator=(const KgeoVectorText& other)
{
    // Assigning to itself must stop here: ReplaceString would resize the very block it is about to
    // copy from, and Realloc may move it.
    if (this != &other) {
        CopyTextFields(other);
        ReplaceString(other.m_string);
        fontNumber = other.fontNumber;
        wideFontNumber = other.wideFontNumber;
    }
    return *this;
}

KgeoVectorText::KgeoVectorText(const KgeoVectorText& other, KgeoFigureStore& store)
    : KgeoText(other), fontNumber(other.fontNumber), wideFontNumber(other.wideFontNumber)
{
    if (other.m_string == nullptr)
        return;
    const std::size_t size = std::strlen(other.m_string) + 1;
    m_string = static_cast<char*>(std::memcpy(store.Allocate(size), other.m_string, size));
    // The flag keeps FreeString and ReplaceString from handing store memory to Free or Realloc.
    // The store has to outlive this copy's use of the string.
    m_stringInStore = true;
}

KgeoFigure* KgeoVectorText::CopyInto(KgeoFigureStore& store) const
{
    // Object and string both lie in store memory, so the copy must not be passed to delete.
    return new (store.Allocate(sizeof(KgeoVectorText))) KgeoVectorText(*this, store);
}

KgeoVectorText::~KgeoVectorText()
{
    FreeString();
}

char* KgeoVectorText::DupString(const char* source, char* oldBlock) const
{
    // An empty source becomes null, which keeps the rule that m_string is either null or holds at
    // least one character.
    if (!source || !*source) {
        if (oldBlock)
            Free(oldBlock);
        return nullptr;
    }
    const std::size_t size = std::strlen(source) + 1;
    char* block = static_cast<char*>(oldBlock ? Realloc(oldBlock, size) : Alloc(size));
    // Without an old block this answers null, the same as for an empty source, so a caller that
    // must tell the two apart has to look at the source, as ReplaceString does.
    if (!block)
        return oldBlock;   // out of memory: the old string stays
    std::memmove(block, source, size);
    return block;
}

void KgeoVectorText::ReplaceString(const char* source)
{
    if (!m_stringInStore) {
        m_string = DupString(source, m_string);
        return;
    }
    // The null old block makes DupString allocate afresh and leaves the bytes in the store alone.
    char* block = DupString(source, nullptr);
    // A null block is a valid result only for an empty source. For a non-empty one it means the
    // allocation failed, and the text keeps its store string and the flag.
    if (block != nullptr || source == nullptr || *source == '\0') {
        m_string = block;
        m_stringInStore = false;
    }
}

int KgeoVectorText::SetString(const char* text)
{
    ReplaceString(text);
    return 1;
}

void KgeoVectorText::FreeString()
{
    // Clearing the pointer and flag afterwards makes a second call harmless, as happens when a
    // derived destructor has already called this before the base destructor runs.
    if (m_string && !m_stringInStore)
        Free(m_string);
    m_string = nullptr;
    m_stringInStore = false;
}

int KgeoVectorText::ConvertString(Converter converter)
{
    if (!m_string || !convertsWideFont(wideFontNumber))
        return StringLength();
    // Room for every byte to become two, plus the NUL: 3 bytes get a buffer of 7.
    const int size = 2 * StringLength() + 1;
    char* buffer = static_cast<char*>(Alloc(static_cast<std::size_t>(size)));
    if (!buffer)
        return StringLength();
    // A failed conversion leaves the string as it was. ReplaceString takes its own copy, so the
    // buffer is freed either way.
    if (converter(m_string, buffer, size) >= 0)
        ReplaceString(buffer);
    Free(buffer);
    return StringLength();
}

int KgeoVectorText::ToEuc() { return ConvertString(KMbSjisToEucString); }
int KgeoVectorText::ToSjis() { return ConvertString(KMbEucToSjisString); }

int KgeoVectorText::StringLength() const
{
    return m_string ? static_cast<int>(std::strlen(m_string)) : 0;
}

int KgeoVectorText::LineStats(int* lines, int* longest) const
{
    *lines = 0;
    *longest = 0;
    if (!m_string)
        return 0;
    int length = 0;
    *lines = 1;
    for (const char* p = m_string; *p; ++p) {
        // Newlines are not part of a line's length, and a final one opens an empty last line:
        // "ab\ncde" gives 2 lines and longest 3, "ab\n" gives 2 and 2.
        if (*p == '\n') {
            ++*lines;
            length = 0;
        } else {
            *longest = std::max(*longest, ++length);
        }
    }
    return 1;
}

int KgeoVectorText::LineCount() const
{
    int lines = 0, longest = 0;
    LineStats(&lines, &longest);
    return lines;
}

int KgeoVectorText::MaxLineChars() const
{
    int lines = 0, longest = 0;
    LineStats(&lines, &longest);
    return longest;
}

std::int32_t KgeoVectorText::Height() const
{
    return HeightOfLines(LineCount());
}

std::int32_t KgeoVectorText::HeightOfLines(int lines) const
{
    // The gap counts only between lines: 3 lines of height 100 with gap 20 give 3 * 120 - 20 =
    // 340. The 64-bit product is clamped at the end.
    return KgeoClamp32(std::int64_t(lines) * (std::int64_t(characterHeight) + lineGap) - lineGap);
}

int KgeoVectorText::Extent(std::int32_t* width, std::int32_t* height) const
{
    KgeoFont* font = KgeoFontTable::Instance().Font(fontNumber);
    const std::int32_t fixed = font ? font->FixedAdvance() : 0;
    // Requiring a positive fixed advance also protects the division by it below.
    const bool advances = font && fixed > 0 && (font->FormatFlags() & KgeoVectorFontData::kPackedFlag);
    std::int64_t line = 0, widest = 0;
    // The lines are counted as LineCount counts them: every newline byte, a trail byte's too.
    int lines = m_string ? 1 : 0;
    for (const char* p = m_string; p && *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '\n') {
            // Each line's sum still includes the spacing after its last character. It is taken off
            // once, from the widest line: two cells of 100 with spacing 10 sum to 220 and give
            // width 210.
            widest = std::max(widest, line);
            line = 0;
            ++lines;
        } else if (c & 0x80) {
            // The trail byte is stepped over so that it is not measured as a character. A lead
            // byte right before the NUL does not move p past the end, yet still takes two cells. A
            // newline as trail byte adds a line but does not restart the width.
            if (p[1] && *++p == '\n')   // the trail byte, whatever it is
                ++lines;
            line += spacing + 2 * std::int64_t(characterWidth);
        } else {
            int advance = 0;
            if (advances)
                font->PackedGlyph(c, &advance);
            // The advance is scaled from font units to the character width: advance 20 of a fixed
            // 50 at width 100 gives 40, plus spacing. An advance below 1, as when the font has no
            // packed advances, falls back to the full cell.
            line += spacing + (advance < 1 ? characterWidth : std::int64_t(advance) * characterWidth / fixed);
        }
    }
    *width = KgeoClamp32(std::max(widest, line) - spacing);
    *height = HeightOfLines(lines);   // -lineGap without a string
    // Both results are written even when the answer is 0.
    return m_string ? 1 : 0;
}

std::int32_t KgeoVectorText::Width() const
{
    // Extent would give -spacing here, so a missing string is answered separately as 0.
    if (!m_string)
        return 0;
    std::int32_t width = 0, height = 0;
    Extent(&width, &height);
    return width;
}

KgeoPoint* KgeoVectorText::BoxOrigin(KgeoPoint* out) const
{
    std::int32_t w = 0, h = 0;
    Extent(&w, &h);
    const KgeoPoint corner = AlignedOrigin(w, h);
    if (angle == 0 && mirrorFlags == 0) {
        *out = corner;
        return out;
    }
    // Mirroring and turning act on the offset from the origin, which itself stays fixed. Mirroring
    // comes first, as in OutlinePolygon; turning first would give a different place for most
    // angles.
    KgeoPoint v = corner - origin;
    if (mirrorFlags & kMirrorX)
        v.x = negated(v.x);
    if (mirrorFlags & kMirrorY)
        v.y = negated(v.y);
    if (angle != 0)
        v.Rotate(angle);
    *out = origin + v;
    return out;
}

KgeoPoint KgeoVectorText::AlignmentOffset() const
{
    std::int32_t w = 0, h = 0;
    Extent(&w, &h);
    KgeoPoint v = AlignedOrigin(w, h) - origin;
    // These bits choose the vertical placement, replacing the box's y with that of the first
    // line's lower edge. For a box 340 high and characters of 100, case 0 gives 240 (box above the
    // origin), case 4 gives 170 - 100 = 70 (box centred on it) and case 8 gives -100 (box below
    // it). Other values keep the y of AlignedOrigin.
    switch (alignment & 0x0c) {
    case 0: v.y = KgeoClamp32(std::int64_t{h} - characterHeight); break;
    case 4: v.y = KgeoClamp32(std::int64_t{h / 2} - characterHeight); break;
    case 8: v.y = negated(characterHeight); break;
    default: break;
    }
    if (mirrorFlags & kMirrorX)
        v.x = negated(v.x);
    if (mirrorFlags & kMirrorY)
        v.y = negated(v.y);
    // The result is a position, with the origin already added, not a bare offset.
    return origin + rotated(v, angle);
}

namespace {

// The text's outline box before it is mirrored and turned: its extent (w, h, as Extent answers it for a
// string) at the aligned origin, grown by the frame's margins or half the pen, and lowered to the font's
// base line where that is asked for.
KgeoBox UnturnedBox(const KgeoVectorText& text, std::int32_t w, std::int32_t h)
{
    KgeoPoint c = text.AlignedOrigin(w, h);
    // Grow the lower-left corner by grow and the size by extra, in 64 bits: margins and pens read from a
    // file may be as large as 32 bits allow.
    std::int64_t grow = 0, extra = 0;
    // A frame takes the place of the pen width rather than adding to it, and the flag for both
    // margins wins when both flags are set.
    if (text.frameFlags & (kFrameMargin1 | kFrameMargin12)) {
        grow = (text.frameFlags & kFrameMargin12) ? std::int64_t(text.margin1) + text.margin2 : text.margin1;
        extra = 2 * grow;
    } else {
        // Pen 5 moves the lower-left corner out by 3 and adds 5 to the size, so the upper-right
        // corner moves out by 2.
        grow = (std::int64_t(text.penWidth) + 1) >> 1;   // an odd pen grows the lower-left side one unit more
        extra = text.penWidth;
    }
    if (grow != 0) {
        c = KgeoPoint{KgeoClamp32(c.x - grow), KgeoClamp32(c.y - grow)};
        w = KgeoClamp32(w + extra);
        h = KgeoClamp32(h + extra);
    }
    if (textRefBaseIsOn()) {
        KgeoFont* font = KgeoFontTable::Instance().Font(text.fontNumber);
        // The zero test protects the division below.
        if (font && (font->FormatFlags() & KgeoVectorFontData::kBaselineFlag) && font->HeaderMetric24() != 0) {
            // With metrics 10 and 50 and character height 100 this is 20. The corner drops by 20
            // and the height grows by 20, so the top edge stays where it was.
            const std::int32_t below = KgeoClamp32(std::int64_t(font->HeaderMetric28()) * text.characterHeight
                                                   / font->HeaderMetric24());
            c.y = KgeoClamp32(std::int64_t(c.y) - below);
            h = KgeoClamp32(std::int64_t(h) + below);
        }
    }
    return KgeoBox(c, KgeoPoint{KgeoClamp32(std::int64_t(c.x) + w), KgeoClamp32(std::int64_t(c.y) + h)});
}

// UnturnedBox of the text's extent; false without a string.
bool UnturnedOutline(const KgeoVectorText& text, KgeoBox* box)
{
    std::int32_t w = 0, h = 0;
    if (!text.Extent(&w, &h))
        return false;
    *box = UnturnedBox(text, w, h);
    return true;
}

}  // namespace

int KgeoVectorText::OutlinePolygon(KgeoPolygon* polygon) const
{
    KgeoBox box;
    if (!UnturnedOutline(*this, &box))
        return 0;
    *polygon = KgeoPolygon(box);
    // The mirrors come before the rotation and all turn about the origin. BoxAndExtent repeats
    // this order on bare corners, so a change here must be made there too.
    if (mirrorFlags & kMirrorY)
        polygon->MirrorY(origin);
    if (mirrorFlags & kMirrorX)
        polygon->MirrorX(origin);
    if (angle != 0)
        polygon->Rotate(angle, origin);
    return 1;
}

KgeoBoxRep* KgeoVectorText::BoundingBox(KgeoBoxRep* out) const
{
    std::int32_t w = 0, h = 0;
    // The answer can be ignored, since out is filled with or without a string.
    BoxAndExtent(out, &w, &h);
    return out;
}

// The box of the outline polygon, its four corners mirrored and turned in place as the polygon's are; the
// origin's point without a string.
int KgeoVectorText::BoxAndExtent(KgeoBoxRep* out, std::int32_t* width, std::int32_t* height) const
{
    if (!Extent(width, height)) {
        out->SetCorners(origin, origin);
        return 0;
    }
    const KgeoBox box = UnturnedBox(*this, *width, *height);
    KgeoPoint corners[4];
    box.Corners(corners);
    if (mirrorFlags & (kMirrorX | kMirrorY)) {
        if (mirrorFlags & kMirrorY)
            KgeoMirrorPoints(corners, 4, origin, false, true);
        if (mirrorFlags & kMirrorX)
            KgeoMirrorPoints(corners, 4, origin, true, false);
    }
    if (angle != 0)
        KgeoRotatePoints(corners, 4, angle, origin);
    // The box starts as the first corner alone and grows over the other three, because after a
    // turn any corner may be the outermost.
    out->SetCorners(corners[0], corners[0]);
    for (int i = 1; i < 4; ++i)
        out->IncludePoint(corners[i]);
    return 1;
}

int KgeoVectorText::ContainsPolyline(const KgeoPoint* points, int count) const
{
    KgeoPolygon outline;
    // The answer 0 covers both a text without a string and a polyline that is not contained.
    return OutlinePolygon(&outline) ? outline.ContainsPolyline(points, count) : 0;
}

int KgeoVectorText::ContainsPoint(const KgeoPoint& p) const
{
    KgeoPolygon outline;
    return OutlinePolygon(&outline) ? outline.ContainsPoint(p) : 0;
}

int KgeoVectorText::DistanceToPolyline(const KgeoPoint* points, int count) const
{
    // The pair is only scratch space for the call; the distance alone is answered.
    KgeoBoxRep pair;
    return NearestToPolyline(points, count, &pair);
}

int KgeoVectorText::DistanceToPoint(const KgeoPoint& p) const
{
    KgeoPoint nearest;
    return NearestToPoint(p, &nearest);
}

int KgeoVectorText::NearestToPolyline(const KgeoPoint* points, int count, KgeoBoxRep* pair) const
{
    KgeoPolygon outline;
    return OutlinePolygon(&outline) ? outline.NearestToPolyline(points, count, pair) : KgeoNoDistance;
}

int KgeoVectorText::NearestToPoint(const KgeoPoint& p, KgeoPoint* nearest) const
{
    KgeoPolygon outline;
    // Without a string there is no outline to measure to, and nearest is left unwritten.
    return OutlinePolygon(&outline) ? outline.NearestToPoint(p, nearest) : KgeoNoDistance;
}
