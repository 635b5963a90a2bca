// Member layouts of the flat parameter classes: see kpara_fields.h.
#include "model/params/kpara_fields.h"

#include "objectdb/pk_archive.h"

#include <cassert>

// Carries out reading, writing, releasing and copying for the flat parameter classes from their
// layout strings. Each public function builds a small visitor and gives it to EachMember, which
// walks the runs and calls the visitor's overload for each member with that member's index in its
// bank. The order of the members is therefore decided in one place, and reading and writing cannot
// disagree on it. A new member kind needs a case in the walk, a counter in Cursor and an overload
// in each visitor.
void KparaLayoutError()
{
    assert(!"malformed member layout");   // layouts are constants checked when the class compiles
}

namespace {

// The position of the next member of each kind while a layout is walked.
struct Cursor {
    // One counter for each kind, all starting at 0 and kept for the whole walk, so that a later
    // run of a kind continues where the earlier one stopped.
    std::int32_t i = 0, h = 0, b = 0, d = 0, t = 0, r = 0, w = 0, l = 0;
};

// Walks the layout and hands each member to the visitor's overload for its kind, with its bank index.
template <class Visit>
void EachMember(std::string_view layout, Visit visit)
{
    Cursor at;
    KparaForEachRun(layout, [&](char kind, std::int32_t n) {
        // For "i 3t 2i" the calls are Int(0), Text(0) to Text(2), then Int(1) and Int(2). A run
        // with count 0 makes no call.
        for (std::int32_t k = 0; k < n; ++k) {
            switch (kind) {
            case 'i': visit.Int(at.i++); break;
            case 'h': visit.Short(at.h++); break;
            case 'b': visit.Byte(at.b++); break;
            case 'd': visit.Real(at.d++); break;
            case 't': visit.Text(at.t++); break;
            case 'r': visit.Ref(at.r++); break;
            case 'w': visit.Words(at.w++); break;
            case 'l': visit.Texts(at.l++); break;
            default: KparaLayoutError();
            }
        }
    });
}

// The view is const, but its bank pointers are not, so the overloads store straight into the
// object's members.
struct Reader {
    PkArchive& a;
    const KparaFieldView& f;
    void Int(std::int32_t k) { f.ints[k] = a.ReadBe<std::int32_t>(); }
    void Short(std::int32_t k) { f.shorts[k] = a.ReadBe<std::int16_t>(); }
    void Byte(std::int32_t k) { f.bytes[k] = a.ReadBe<std::uint8_t>(); }
    void Real(std::int32_t k) { f.reals[k] = a.ReadBe<double>(); }
    void Text(std::int32_t k) { KparaReadString(a, f.texts[k]); }
    void Ref(std::int32_t k) { KrulReadRef(a, f.refs[k]); }
    void Words(std::int32_t k) { KparaReadWordArray(a, f.wordLists[k]); }
    void Texts(std::int32_t k) { KparaReadStringArray(a, f.textLists[k]); }
};

struct Writer {
    PkArchive& a;
    const KparaFieldView& f;
    void Int(std::int32_t k) { a.WriteBe<std::int32_t>(f.ints[k]); }
    void Short(std::int32_t k) { a.WriteBe<std::int16_t>(f.shorts[k]); }
    void Byte(std::int32_t k) { a.WriteBe<std::uint8_t>(f.bytes[k]); }
    void Real(std::int32_t k) { a.WriteBe<double>(f.reals[k]); }
    void Text(std::int32_t k) { KparaWriteString(a, f.texts[k]); }
    void Ref(std::int32_t k) { KlayWriteRef(a, f.refs[k]); }
    void Words(std::int32_t k) { KparaWriteWordArray(a, f.wordLists[k]); }
    void Texts(std::int32_t k) { KparaWriteStringArray(a, f.textLists[k]); }
};

// The empty overloads are needed because EachMember is compiled with a call for every kind. Only
// texts and lists have something to give up here.
struct Releaser {
    const KparaFieldView& f;
    void Int(std::int32_t) {}
    void Short(std::int32_t) {}
    void Byte(std::int32_t) {}
    void Real(std::int32_t) {}
    void Text(std::int32_t k) { f.texts[k].Clear(); }
    void Ref(std::int32_t) {}
    void Words(std::int32_t k) { f.wordLists[k].Free(); }
    void Texts(std::int32_t k) { f.textLists[k].Free(); }
};

struct Copier {
    const KparaFieldView& to;
    const KparaFieldView& from;
    // A bit mask of KparaKeep values; the only bit tested is KparaKeepBytes.
    std::uint32_t keep;
    void Int(std::int32_t k) { to.ints[k] = from.ints[k]; }
    void Short(std::int32_t k) { to.shorts[k] = from.shorts[k]; }
    void Byte(std::int32_t k)
    {
        // Skipping the assignment does not shift later members, because the walk has already
        // advanced the byte index.
        if (!(keep & KparaKeepBytes))
            to.bytes[k] = from.bytes[k];
    }
    void Real(std::int32_t k) { to.reals[k] = from.reals[k]; }
    void Text(std::int32_t k) { to.texts[k].Assign(from.texts[k]); }
    void Ref(std::int32_t k) { to.refs[k] = from.refs[k]; }
    void Words(std::int32_t k) { to.wordLists[k].CopyFrom(from.wordLists[k]); }
    void Texts(std::int32_t k) { to.textLists[k].CopyFrom(from.textLists[k]); }
};

}  // namespace

void KparaReadFields(PkArchive& archive, const KparaFieldView& fields)
{
    // The visitor is passed by value but holds references, so its copy works on the same archive
    // and banks.
    EachMember(fields.layout, Reader{archive, fields});
}

void KparaWriteFields(PkArchive& archive, const KparaFieldView& fields)
{
    EachMember(fields.layout, Writer{archive, fields});
}

void KparaReleaseFields(const KparaFieldView& fields)
{
    EachMember(fields.layout, Releaser{fields});
}

void KparaCopyFields(const KparaFieldView& to, const KparaFieldView& from, std::uint32_t keep)
{
    // Only the target's layout is walked and its indices are used on both sides, so a source with
    // a different layout would be indexed wrongly.
    EachMember(to.layout, Copier{to, from, keep});
}
