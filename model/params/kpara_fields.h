// Member layouts of the flat parameter classes. Most parameter classes are records whose stored form is
// their members one after the other; a class states that order once as a layout string of runs, a count
// (default 1) and a kind letter, for example "21i 4b 2d" (21 integers, 4 bytes, 2 doubles):
//
//   letter  member                           stored form (big-endian)
//   i       i32                              4 bytes
//   h       i16                              2 bytes
//   b       u8                               1 byte
//   d       f64                              8 bytes, the IEEE double reversed as one unit
//   t       string member (KlayString)       u16 L counting the zero (0: null); L bytes
//   r       reference (KlayRef)              u32 object identifier, -1 for none
//   w       array of i32 (KlayWordArray)     u32 count n; n × 4 bytes
//   l       array of string members          u32 count n; n string members
//
// The members of each kind sit in a bank of their own, in layout order (KparaFieldBank): the k-th integer
// of the layout is ints[k] whichever runs stand between. Reading, writing, releasing and copying walk the
// layout once; every count and length is bounded by the image through the helpers of model/layout.
#pragma once

#include "model/layout/klay_ref.h"
#include "model/layout/klay_string.h"
#include "model/layout/klay_string_array.h"
#include "model/layout/klay_word_array.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

class PkArchive;

// How many members of each kind a layout has.
struct KparaFieldCounts {
    std::int32_t ints = 0, shorts = 0, bytes = 0, reals = 0, texts = 0, refs = 0, wordLists = 0, textLists = 0;
    constexpr bool operator==(const KparaFieldCounts&) const = default;
};

// Reached only for a malformed layout string, which makes the constant evaluation below fail to compile.
void KparaLayoutError();

// Calls run(kind letter, count) for each run of a layout, in order.
template <class Run>
constexpr void KparaForEachRun(std::string_view layout, Run run)
{
    std::int32_t count = 0;
    bool counted = false;
    for (const char c : layout) {
        if (c >= '0' && c <= '9') {
            count = count * 10 + (c - '0');
            counted = true;
        } else if (c == ' ') {
            if (counted)
                KparaLayoutError();
        } else {
            run(c, counted ? count : 1);
            count = 0;
            counted = false;
        }
    }
    if (counted)
        KparaLayoutError();
}

constexpr KparaFieldCounts KparaCountFields(std::string_view layout)
{
    KparaFieldCounts c;
    KparaForEachRun(layout, [&c](char kind, std::int32_t n) {
        switch (kind) {
        case 'i': c.ints += n; break;
        case 'h': c.shorts += n; break;
        case 'b': c.bytes += n; break;
        case 'd': c.reals += n; break;
        case 't': c.texts += n; break;
        case 'r': c.refs += n; break;
        case 'w': c.wordLists += n; break;
        case 'l': c.textLists += n; break;
        default: KparaLayoutError();
        }
    });
    return c;
}

// The stored size of a layout whose texts are null and whose arrays are empty.
constexpr std::size_t KparaEmptyImageSize(std::string_view layout)
{
    const KparaFieldCounts c = KparaCountFields(layout);
    return 4u * std::size_t(c.ints + c.refs + c.wordLists + c.textLists) + 2u * std::size_t(c.shorts + c.texts) +
           std::size_t(c.bytes) + 8u * std::size_t(c.reals);
}

// The banks of one object seen through its layout.
struct KparaFieldView {
    std::string_view layout;
    std::int32_t* ints;
    std::int16_t* shorts;
    std::uint8_t* bytes;
    double* reals;
    KlayString* texts;
    KlayRef* refs;
    KlayWordArray* wordLists;
    KlayStringArray* textLists;
};

// The members of a layout with counts C, zero or null or empty in a new record.
template <KparaFieldCounts C>
struct KparaFieldBank {
    std::array<std::int32_t, C.ints> ints{};
    std::array<std::int16_t, C.shorts> shorts{};
    std::array<std::uint8_t, C.bytes> bytes{};
    std::array<double, C.reals> reals{};
    std::array<KlayString, C.texts> texts;
    std::array<KlayRef, C.refs> refs;
    std::array<KlayWordArray, C.wordLists> wordLists;
    std::array<KlayStringArray, C.textLists> textLists;

    KparaFieldView View(std::string_view layout)
    {
        return {layout, ints.data(), shorts.data(), bytes.data(), reals.data(), texts.data(), refs.data(),
                wordLists.data(), textLists.data()};
    }
};

// Kinds that a copy leaves alone (KparaCopyFields).
enum : std::uint32_t {
    KparaKeepNone = 0,
    KparaKeepBytes = 1u << 0,
};

// Reads the members in layout order; texts and arrays go to the heap of the archive's database. A stored
// reference starts null and -1 keeps it null.
void KparaReadFields(PkArchive& archive, const KparaFieldView& fields);
void KparaWriteFields(PkArchive& archive, const KparaFieldView& fields);
// Clears the texts and frees the arrays; numbers and references stay.
void KparaReleaseFields(const KparaFieldView& fields);
// Copies every member of `from` (the same layout) into `to`, texts as text, except the kinds kept.
void KparaCopyFields(const KparaFieldView& to, const KparaFieldView& from, std::uint32_t keep = KparaKeepNone);
