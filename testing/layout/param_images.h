// Stored images of the design-parameter classes, composed from values in the byte forms of the classes'
// readers, for tests, fuzz seeds and the demo designs: the flat records by their member layout, and the
// classes whose stored layout depends on the version an object was written with (the layout tool
// parameters and their records, both wiring command parameter classes, the placement parameters, the
// hole-text entries) at any version. The design-database builder places an image with its version
// (DesignDbBuilder::PlaceImage), so each object carries the version its image stands for.
//
//   BeBytes b;
//   TstAppendParaBase(b);                         // empty properties, no owner, no neighbours
//   TstAppendTexts(b, {"A", std::nullopt});       // u32 2; 00 02 'A' 00; 00 00
//   builder.PlaceImage(KparaClassVFontTable, 1201, b);
#pragma once

#include "model/params/kpara_typed_table.h"
#include "model/params/kpara_wir2_cmpr.h"
#include "testing/be_bytes.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using TstBytes = std::vector<std::uint8_t>;
// A string member: std::nullopt for a null member (stored 00 00), "" for an empty text (00 01 00).
using TstText = std::optional<std::string>;

void TstAppendText(BeBytes& b, const TstText& text);
// Arrays: u32 count, then the items (8-byte units big-endian as one unit; references as identifiers).
void TstAppendWords(BeBytes& b, const std::vector<std::int32_t>& words);
void TstAppendTexts(BeBytes& b, const std::vector<TstText>& texts);
void TstAppendUnits(BeBytes& b, const std::vector<std::uint64_t>& units);
// The KparaParaBase part: an empty property list and the links owner, previous, next.
void TstAppendParaBase(BeBytes& b, std::int32_t owner = -1, std::int32_t previous = -1, std::int32_t next = -1);
std::uint64_t TstUnitOf(double value);

// An entry of a typed table: the array of the entry's kind is used.
struct TstTypedEntry {
    std::vector<std::int32_t> words;
    std::vector<TstText> texts;
    std::vector<std::uint64_t> units;
};
using TstTypedTable = std::vector<std::optional<TstTypedEntry>>;
void TstAppendTypedTable(BeBytes& b, const TstTypedTable& table, KparaEntryKindOf kindOf);

// The members of a flat record by kind, in layout order (kpara_fields.h); members not given are 0, null,
// -1 (references) or empty.
struct TstFlatValues {
    std::vector<std::int32_t> ints;
    std::vector<std::int16_t> shorts;
    std::vector<std::uint8_t> bytes;
    std::vector<double> reals;
    std::vector<TstText> texts;
    std::vector<std::int32_t> refs;
    std::vector<std::vector<std::int32_t>> wordLists;
    std::vector<std::vector<TstText>> textLists;
};
TstBytes TstFlatImage(std::string_view layout, const TstFlatValues& values);
// Distinct values for every member of a layout, different for each seed (references stay -1).
TstFlatValues TstSampleFlatValues(std::string_view layout, int seed);

// Layout tool parameters.
struct TstLayerAttr {
    std::int32_t first = 0, second = 1;
    std::int16_t third = 1, fourth = 100;
    std::int32_t fifth = 45, sixth = 5;
    std::vector<std::pair<std::int32_t, std::int32_t>> nouns;   // stored only by versions 800 to 803
};
struct TstDisplaySet {
    std::uint32_t flags = 0;
    std::array<std::vector<std::int32_t>, 4> groups;
};
struct TstLayToolsImage {
    std::uint32_t flags = 0;
    std::array<std::int32_t, 3> refs{-1, -1, -1};
    std::optional<std::array<std::vector<TstLayerAttr>, 4>> attrs;
    std::vector<TstDisplaySet> displays;
    std::array<std::array<std::int32_t, 4>, 4> boxes{};
    std::int32_t number = 0;
    std::array<std::int16_t, 16> shorts{};
    std::array<std::int16_t, 2> shorts2{};
    std::array<std::uint8_t, 2> byteFlags{};
    std::array<std::int32_t, 3> numbers{};
    std::vector<std::int32_t> options;
    std::vector<std::uint64_t> units;
    std::vector<TstText> texts;
    std::array<std::optional<std::array<std::int32_t, 8>>, 4> grids;   // pairs 1-4, pair 4 from version 803
    std::array<std::uint8_t, 4> bytes{};
    std::uint64_t unit = 0;
    std::vector<std::array<std::int32_t, 4>> boxArray;
    std::array<std::int16_t, 2> tail{};
};
TstBytes TstLayToolsBytes(const TstLayToolsImage& image, std::int32_t version);

// Wiring command parameters (the layout of every version is the same; the 1100 layout has 124 values).
struct TstWirImage {
    std::vector<std::int32_t> values;
    std::vector<std::uint64_t> units;
    std::vector<TstText> texts;
    TstTypedTable entries;
};
TstBytes TstWirBytes(const TstWirImage& image);

// Second wiring command parameters; the record array is stored from version 802 on.
struct TstWir2Image {
    std::vector<std::int32_t> ints;
    std::vector<double> reals;
    std::vector<TstText> texts;
    TstTypedTable entries;
    std::vector<KparaWir2Record> records;
};
TstBytes TstWir2Bytes(const TstWir2Image& image, std::int32_t version);

// Placement parameters; the tagged lists are stored from version 1100 on.
struct TstPlaceSlot {
    std::vector<TstText> texts;                           // a slot other than 11
    std::vector<std::vector<std::int32_t>> infoLists;     // slot 11: identifiers of component-info objects
};
struct TstPlaceParamImage {
    std::vector<std::int32_t> numbers;
    std::vector<std::uint64_t> units;
    std::vector<TstText> texts;
    std::vector<std::optional<TstPlaceSlot>> slots;
    std::vector<std::pair<std::int32_t, std::vector<TstText>>> tagged;
};
TstBytes TstPlaceParamBytes(const TstPlaceParamImage& image, std::int32_t version);

// A hole-text entry: members 1 to 12 by the layout of KparaHoleText, members 13 to 15 from version 1201 on.
TstBytes TstHoleTextBytes(const TstFlatValues& values, const std::array<TstText, 3>& tail, std::int32_t version);
