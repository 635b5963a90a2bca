// Stored images of the design-parameter classes: see param_images.h.
#include "testing/layout/param_images.h"

#include "model/params/kpara_fields.h"
#include "model/params/kpara_hole_text.h"
#include "model/params/kpara_layer_attrs.h"
#include "model/params/kpara_grid_set.h"
#include "model/params/kpara_place_param.h"
#include "model/params/kpara_wir_cmpr.h"

#include <cstring>

// The stored length counts the closing zero, which is what keeps an empty text (length 1) apart
// from a null one (length 0). The length has 16 bits, so a text may have at most 65534 characters.
void TstAppendText(BeBytes& b, const TstText& text)
{
    if (!text) {
        b.U16(0);
        return;
    }
    b.U16(static_cast<std::uint16_t>(text->size() + 1));
    for (const char c : *text)
        b.U8(static_cast<std::uint8_t>(c));
    b.U8(0);
}

void TstAppendWords(BeBytes& b, const std::vector<std::int32_t>& words)
{
    b.U32(static_cast<std::uint32_t>(words.size()));
    for (const std::int32_t word : words)
        b.I32(word);
}

void TstAppendTexts(BeBytes& b, const std::vector<TstText>& texts)
{
    b.U32(static_cast<std::uint32_t>(texts.size()));
    for (const TstText& text : texts)
        TstAppendText(b, text);
}

// Each unit goes out as two 32-bit halves, high half first, so the bit pattern of 1.0,
// 0x3FF0000000000000, is written as 3FF00000 and then 00000000.
void TstAppendUnits(BeBytes& b, const std::vector<std::uint64_t>& units)
{
    b.U32(static_cast<std::uint32_t>(units.size()));
    for (const std::uint64_t unit : units)
        b.U32(static_cast<std::uint32_t>(unit >> 32)).U32(static_cast<std::uint32_t>(unit));
}

// Writes 14 bytes: a 16-bit property count of 0 and three 32-bit links. Whatever the class itself
// stores must be appended after this.
void TstAppendParaBase(BeBytes& b, std::int32_t owner, std::int32_t previous, std::int32_t next)
{
    b.U16(0).I32(owner).I32(previous).I32(next);
}

// Gives the bit pattern of a real, not its rounded value, so that reals can be put into the 8-byte
// unit arrays: 1.0 becomes 0x3FF0000000000000. Copying the bytes avoids reading a double through a
// pointer of another type.
std::uint64_t TstUnitOf(double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The position of an entry, not its content, decides which array is written: kindOf(i) picks it,
// and values put into the other two arrays of that entry are left out. The caller must pass the
// kindOf of the class the image is for.
void TstAppendTypedTable(BeBytes& b, const TstTypedTable& table, KparaEntryKindOf kindOf)
{
    b.U32(static_cast<std::uint32_t>(table.size()));
    for (std::size_t i = 0; i < table.size(); ++i) {
        // An absent entry still takes its presence word, so the entries after it keep their
        // positions and with them their kinds.
        b.U32(table[i] ? 1 : 0);
        if (!table[i])
            continue;
        switch (kindOf(static_cast<std::int32_t>(i))) {
        case KparaEntryKind::Words: TstAppendWords(b, table[i]->words); break;
        case KparaEntryKind::Texts: TstAppendTexts(b, table[i]->texts); break;
        case KparaEntryKind::Pairs: TstAppendUnits(b, table[i]->units); break;
        }
    }
}

namespace {

template <class T>
T At(const std::vector<T>& values, std::size_t i, T otherwise = T())
{
    return i < values.size() ? values[i] : otherwise;
}

}  // namespace

// Each kind has its own cursor, which runs on across the whole layout. With runs of two ints, one
// real and one int, the order is ints[0], ints[1], reals[0], ints[2]. Values beyond what the
// layout asks for are ignored.
TstBytes TstFlatImage(std::string_view layout, const TstFlatValues& v)
{
    BeBytes b;
    std::size_t i = 0, h = 0, y = 0, d = 0, t = 0, r = 0, w = 0, l = 0;
    KparaForEachRun(layout, [&](char kind, std::int32_t n) {
        for (std::int32_t k = 0; k < n; ++k) {
            switch (kind) {
            case 'i': b.I32(At(v.ints, i++)); break;
            case 'h': b.U16(static_cast<std::uint16_t>(At(v.shorts, h++))); break;
            case 'b': b.U8(At(v.bytes, y++)); break;
            case 'd': b.F64(At(v.reals, d++)); break;
            case 't': TstAppendText(b, At(v.texts, t++)); break;
            // References need their own fallback: the default of 0 would be an identifier, while
            // -1 stands for no reference.
            case 'r': b.I32(At(v.refs, r++, -1)); break;
            case 'w': TstAppendWords(b, At(v.wordLists, w++)); break;
            case 'l': TstAppendTexts(b, At(v.textLists, l++)); break;
            default: break;
            }
        }
    });
    return b.Bytes();
}

// Builds values from the seed and position alone, so a test can call it again to get the expected
// values. Seed 1 gives ints 993, 994, shorts -10, -11, bytes 0x81, 0x82 and reals 1.0, 1.125. No
// references are set, which makes TstFlatImage write -1 for them.
TstFlatValues TstSampleFlatValues(std::string_view layout, int seed)
{
    const KparaFieldCounts c = KparaCountFields(layout);
    TstFlatValues v;
    for (std::int32_t k = 0; k < c.ints; ++k)
        v.ints.push_back(seed * 1000 + k - 7);
    for (std::int32_t k = 0; k < c.shorts; ++k)
        v.shorts.push_back(static_cast<std::int16_t>(-seed * 10 - k));
    for (std::int32_t k = 0; k < c.bytes; ++k)
        v.bytes.push_back(static_cast<std::uint8_t>(0x80 + seed + k));
    // Steps of one eighth are exact in binary, so the values can be compared for equality after a
    // round trip.
    for (std::int32_t k = 0; k < c.reals; ++k)
        v.reals.push_back(seed + k / 8.0);
    // The texts repeat with a period of three: seed 1 gives "t1", "t1x", null and then "t1" again.
    for (std::int32_t k = 0; k < c.texts; ++k) {
        const std::string text = "t" + std::to_string(seed) + std::string(std::size_t(k % 3), 'x');
        v.texts.push_back(k % 3 == 2 ? TstText() : TstText(text));   // every third text null
    }
    for (std::int32_t k = 0; k < c.wordLists; ++k)
        v.wordLists.push_back({seed, -k, 0x7FFFFFFF});
    // Every list has a plain, a null and an empty text, so both short stored forms occur. These
    // lists do not vary with the seed.
    for (std::int32_t k = 0; k < c.textLists; ++k)
        v.textLists.push_back({TstText("l" + std::to_string(k)), TstText(), TstText("")});
    return v;
}

// The version changes the image in two places only: the noun lists of the layer attributes and the
// number of values in each grid set. All other parts are written in the same order for every
// version.
TstBytes TstLayToolsBytes(const TstLayToolsImage& m, std::int32_t version)
{
    BeBytes b;
    b.U32(m.flags);
    for (const std::int32_t ref : m.refs)
        b.I32(ref);
    b.U32(m.attrs ? 1 : 0);
    if (m.attrs) {
        // The sizes of all four groups come before the first attribute, so the records cannot be
        // written in the same pass as the sizes.
        for (const auto& group : *m.attrs)
            b.U16(static_cast<std::uint16_t>(group.size()));
        const bool nouns = version >= KparaLayerAttr::kFirstNounVersion && version <= KparaLayerAttr::kLastNounVersion;
        for (const auto& group : *m.attrs) {
            for (const TstLayerAttr& a : group) {
                b.I32(a.first).I32(a.second).U16(static_cast<std::uint16_t>(a.third));
                b.U16(static_cast<std::uint16_t>(a.fourth)).I32(a.fifth).I32(a.sixth);
                // Outside the noun versions even the count is left out and an attribute ends after
                // 20 bytes. Within them the count is written also when it is 0.
                if (!nouns)
                    continue;
                b.U32(static_cast<std::uint32_t>(a.nouns.size()));
                for (const auto& [first, second] : a.nouns)
                    b.I32(first).I32(second);
            }
        }
    }
    b.U16(static_cast<std::uint16_t>(m.displays.size()));
    for (const TstDisplaySet& set : m.displays) {
        b.U32(1).U32(set.flags);
        for (const auto& group : set.groups)
            b.U16(static_cast<std::uint16_t>(group.size()));
        // As with the attributes, the four group sizes precede all the values, hence the second
        // loop over the same groups.
        for (const auto& group : set.groups) {
            for (const std::int32_t value : group)
                b.I32(value);
        }
    }
    // These four boxes are a fixed part and have no count, unlike boxArray further down.
    for (const auto& box : m.boxes)
        b.I32(box[0]).I32(box[1]).I32(box[2]).I32(box[3]);
    b.I32(m.number);
    for (const std::int16_t value : m.shorts)
        b.U16(static_cast<std::uint16_t>(value));
    for (const std::int16_t value : m.shorts2)
        b.U16(static_cast<std::uint16_t>(value));
    b.U8(m.byteFlags[0]).U8(m.byteFlags[1]);
    for (const std::int32_t value : m.numbers)
        b.I32(value);
    TstAppendWords(b, m.options);
    TstAppendUnits(b, m.units);
    TstAppendTexts(b, m.texts);
    // Older versions get three pairs, 24 bytes, and the last two values of the array are dropped
    // without notice. From kPair4Version on all four pairs are written, 32 bytes.
    const int pairValues = version >= KparaGridSet::kPair4Version ? 8 : 6;
    for (const auto& grid : m.grids) {
        b.U32(grid ? 1 : 0);
        // Testing grid in the loop condition keeps an absent grid set from being dereferenced; it
        // contributes its presence word 0 and nothing else.
        for (int k = 0; grid && k < pairValues; ++k)
            b.I32((*grid)[static_cast<std::size_t>(k)]);
    }
    for (const std::uint8_t value : m.bytes)
        b.U8(value);
    b.U32(static_cast<std::uint32_t>(m.unit >> 32)).U32(static_cast<std::uint32_t>(m.unit));
    b.U32(static_cast<std::uint32_t>(m.boxArray.size()));
    for (const auto& box : m.boxArray)
        b.I32(box[0]).I32(box[1]).I32(box[2]).I32(box[3]);
    b.U16(static_cast<std::uint16_t>(m.tail[0])).U16(static_cast<std::uint16_t>(m.tail[1]));
    return b.Bytes();
}

TstBytes TstWirBytes(const TstWirImage& m)
{
    BeBytes b;
    TstAppendWords(b, m.values);
    TstAppendUnits(b, m.units);
    TstAppendTexts(b, m.texts);
    // The two wiring classes each have their own KindOf; using the other one here would write
    // entries in forms that this class does not expect.
    TstAppendTypedTable(b, m.entries, &Kpara_WIR_CmPr::KindOf);
    return b.Bytes();
}

TstBytes TstWir2Bytes(const TstWir2Image& m, std::int32_t version)
{
    BeBytes b;
    TstAppendWords(b, m.ints);
    b.U32(static_cast<std::uint32_t>(m.reals.size()));
    for (const double real : m.reals)
        b.F64(real);
    TstAppendTexts(b, m.texts);
    TstAppendTypedTable(b, m.entries, &Kpara_WIR2_CmPr::KindOf);
    // Before kRecordsVersion the image ends here, without even a record count; any records given
    // are ignored.
    if (version < Kpara_WIR2_CmPr::kRecordsVersion)
        return b.Bytes();
    b.U32(static_cast<std::uint32_t>(m.records.size()));
    for (const KparaWir2Record& r : m.records) {
        // The member widths are mixed: three 16-bit, three 32-bit and four 16-bit values, 26 bytes
        // a record with no padding.
        for (const std::int16_t v : {r.f1, r.f2, r.f3})
            b.U16(static_cast<std::uint16_t>(v));
        b.I32(r.f4).I32(r.f5).I32(r.f6);
        for (const std::int16_t v : {r.f7, r.f8, r.f9, r.f10})
            b.U16(static_cast<std::uint16_t>(v));
    }
    return b.Bytes();
}

TstBytes TstPlaceParamBytes(const TstPlaceParamImage& m, std::int32_t version)
{
    BeBytes b;
    TstAppendWords(b, m.numbers);
    TstAppendUnits(b, m.units);
    TstAppendTexts(b, m.texts);
    b.U32(static_cast<std::uint32_t>(m.slots.size()));
    for (std::size_t i = 0; i < m.slots.size(); ++i) {
        b.U32(m.slots[i] ? 1 : 0);
        if (!m.slots[i])
            continue;
        // Only the slot at kInfoSlot holds lists of identifiers; every other slot holds texts. The
        // position alone decides, so texts given for the info slot, or infoLists given for
        // another, are not written.
        if (i != std::size_t(KparaPlaceParam::kInfoSlot)) {
            TstAppendTexts(b, m.slots[i]->texts);
            continue;
        }
        b.U32(static_cast<std::uint32_t>(m.slots[i]->infoLists.size()));
        for (const auto& list : m.slots[i]->infoLists)
            TstAppendWords(b, list);
    }
    // Older images end after the slots, so the count must be left out together with the lists.
    if (version >= KparaPlaceParam::kTaggedVersion) {
        b.U32(static_cast<std::uint32_t>(m.tagged.size()));
        for (const auto& [tag, texts] : m.tagged) {
            b.I32(tag);
            TstAppendTexts(b, texts);
        }
    }
    return b.Bytes();
}

// The tail follows the flat members directly and has no count. Null texts still take two bytes
// each, so a tail of three nulls makes the image six bytes longer than one below kTailVersion.
TstBytes TstHoleTextBytes(const TstFlatValues& values, const std::array<TstText, 3>& tail, std::int32_t version)
{
    BeBytes b;
    b.Raw(TstFlatImage(KparaHoleText::kLayout, values));
    if (version >= KparaHoleText::kTailVersion) {
        for (const TstText& text : tail)
            TstAppendText(b, text);
    }
    return b.Bytes();
}
