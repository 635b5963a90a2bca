// NC formats of a manufacturing library: how the NC program for one kind of machine is written.
// KmrlFormat (class 18021) is the format part, an entry of kind 4; KmrlFormatOf builds the two formats on
// it (kmrl_formats.h): its value records (kmrl_nc_records.h), then the members of the format's Values.
// Stored after the entry part (kmrl_lib_prim.h):
//
//   size    field
//   2       format kind: 0 photo, 1 drill
//   1, 1    flags a and b (0 when new; not interpreted)
//   2+L     description (u16 L counting the zero, 0 for none; L bytes)
//   then, in a photo or drill format: sequence numbers, coordinate format, code table, format words (their
//   stored forms), then the members of its Values in order
//
// The system writes no NC program from a format; templates are kept as text.
#pragma once

#include "model/mrl/kmrl_lib_object.h"
#include "model/mrl/kmrl_lib_prim.h"
#include "model/mrl/kmrl_members.h"
#include "model/mrl/kmrl_messages.h"
#include "model/mrl/kmrl_nc_records.h"

#include <cstdint>
#include <tuple>

// The record values that a new photo format and a new drill format share: sequence numbers "N", "0000",
// 1 to 9999 by 1, mode 0; coordinate mode 0 and options 1, 2, 1, 1, 0; codes 2 to 5 one blank; word 3 512.
// The coordinate digits and resolution and the end-of-block code are the format's own.
void KmrlSetNewFormatRecords(KmrlSeqNumber& numbers, KmrlCoordFormat& coords, KmrlCodeTable& codes,
                             KmrlFormatWords& words, const char* coordDigits, float resolution, const char* endOfBlock);
// The template list of a new format: 16 empty texts.
void KmrlSetNewTemplateList(KmrlStringArray& list);

class KmrlFormat : public KmrlLibPrim, public KmrlLibObject {
    PK_PERSISTENT_CLASS(KmrlFormat, KmrlClassFormat)

public:
    explicit KmrlFormat(PkArchive& archive);

    void Write(PkArchive& archive) override;
    // The name and the description.
    void ReleaseMembers() override;
    // The abstract base makes no copy.
    PkObject* CloneInto(const PkObject* target) const override;
    int DeleteDependants() override { return 1; }

    std::int16_t FormatKind() const { return m_formatKind; }
    const KlayString& Description() const { return m_description; }
    // Marks the format modified and stores the text as its description (null clears it). With convert set,
    // a text that is not empty is first converted to Shift-JIS when the process code set is a double-byte
    // one other than Shift-JIS; a text that does not convert is stored as given.
    void SetDescription(const char* text, bool convert);

protected:
    // A new format of a kind: an entry of kind 4 named by the text, flags 0, an empty description.
    KmrlFormat(std::int16_t formatKind, const char* name);

private:
    auto Members() { return std::tie(m_formatKind, m_flagA, m_flagB, m_description); }

    std::int16_t m_formatKind = 0;
    std::uint8_t m_flagA = 0;
    std::uint8_t m_flagB = 0;
    KlayString m_description;
};

// The format Self of a kind whose own members are a Values record V: V holds them, lists them in stored
// order around the flags c and d that a copy leaves alone (V::Head, V::Flags, V::Tail, each a listing of the
// record given) and sets the defaults of a new format (V::SetDefaults).
template <class Self, class V, std::int16_t Kind>
class KmrlFormatOf : public KmrlFormat {
public:
    using Values = V;

    explicit KmrlFormatOf(PkArchive& archive) : KmrlFormat(archive)
    {
        KmrlReadMembers(archive, Records());
        OwnRecords();
        KmrlReadMembers(archive, Listing(m_values));
    }

    void Write(PkArchive& archive) override
    {
        KmrlFormat::Write(archive);
        KmrlWriteMembers(archive, Records());
        KmrlWriteMembers(archive, Listing(m_values));
    }
    // The format part, the records and the members of V.
    void ReleaseMembers() override
    {
        KmrlFormat::ReleaseMembers();
        KmrlReleaseMembers(Records());
        KmrlReleaseMembers(Listing(m_values));
    }
    // A new format of the class in the target's database with this one's name and description (converted
    // as SetDescription does), then CopyFrom this one. Null when it cannot be allocated (Self::kNoCopyMessage
    // posted when the class has one).
    PkObject* CloneInto(const PkObject* target) const override
    {
        auto* copy = new (KmrlTargetDatabase(target)) Self(Name().Text());
        if (!copy) {
            if (Self::kNoCopyMessage != 0)
                KmrlPost(Self::kNoCopyMessage);
            return nullptr;
        }
        copy->SetDescription(Description().Text(), true);
        copy->CopyFrom(static_cast<const Self&>(*this));
        return copy;
    }
    // Takes every record and member of the other format but flags c and d (not the format or entry part)
    // and marks this format modified. 1.
    int CopyFrom(const Self& other)
    {
        KmrlCopyMembers(RecordsOf(*this), RecordsOf(static_cast<const KmrlFormatOf&>(other)));
        KmrlCopyMembers(V::Head(m_values), V::Head(other.m_values));
        KmrlCopyMembers(V::Tail(m_values), V::Tail(other.m_values));
        SetModified();
        return 1;
    }

    KmrlSeqNumber& SeqNumber() { return m_seqNumber; }
    KmrlCoordFormat& Coords() { return m_coords; }
    KmrlCodeTable& Codes() { return m_codes; }
    KmrlFormatWords& Words() { return m_words; }
    V& Get() { return m_values; }
    const V& Get() const { return m_values; }

protected:
    // A new format: the records with their own defaults and this format as their owner, V's members empty,
    // the description and the defaults of a new format of the class.
    KmrlFormatOf(const char* name, const char* description) : KmrlFormat(Kind, name)
    {
        OwnRecords();
        SetDescription(description, true);
        m_values.SetDefaults(m_seqNumber, m_coords, m_codes, m_words);
    }

private:
    auto Records() { return RecordsOf(*this); }
    static auto RecordsOf(auto& format)
    {
        return std::tie(format.m_seqNumber, format.m_coords, format.m_codes, format.m_words);
    }
    static auto Listing(V& values)
    {
        return std::tuple_cat(V::Head(values), V::Flags(values), V::Tail(values));
    }
    void OwnRecords()
    {
        m_seqNumber.SetOwner(this);
        m_coords.SetOwner(this);
        m_codes.SetOwner(this);
        m_words.SetOwner(this);
    }

    KmrlSeqNumber m_seqNumber;
    KmrlCoordFormat m_coords;
    KmrlCodeTable m_codes;
    KmrlFormatWords m_words;
    V m_values;
};
