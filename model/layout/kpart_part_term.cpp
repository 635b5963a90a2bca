// Part terminals: see kpart_part_term.h.
#include "model/layout/kpart_part_term.h"

#include "model/layout/klay_roots.h"
#include "model/layout/klay_string_tbl.h"
#include "model/layout/kpart_pin_assign.h"
#include "objectdb/pk_archive.h"
#include "objectdb/pk_mem_heap.h"

namespace {

// Stores a part's terminals and finds their pad names. The pad data comes from one of two sources,
// chosen by the FromPin flag: two words of the terminal's own in the database heap, or a pin
// reached through the bound assignment and index. BindToPin moves a terminal from the first source
// to the second, and PadName goes through PadNameNumber, so it need not know which one applies.
std::int32_t* NewPadData(const PkObject* owner)
{
    return static_cast<std::int32_t*>(PkMemHeap::Of(owner)->Alloc(2 * sizeof(std::int32_t)));
}

}  // namespace

KpartPartTerm::KpartPartTerm(std::int32_t padNameNumber, std::int32_t secondValue) : m_ownPad(NewPadData(this))
{
    if (m_ownPad) {
        m_ownPad[0] = padNameNumber;
        m_ownPad[1] = secondValue;
    }
}

KpartPartTerm::KpartPartTerm(PkArchive& archive) : KlayPropOwner(archive, false)
{
    m_flags = archive.ReadBe<std::uint8_t>();
    secondByte = archive.ReadBe<std::uint8_t>();
    // The width depends on the archive's version: 1099 has two bytes here, 1100 four. Write always
    // uses four.
    value = archive.Version() >= kWideValueVersion ? archive.ReadBe<std::int32_t>() : archive.ReadBe<std::uint16_t>();
    if (m_flags & (FromPin | NoPadData)) {
        // NoPadData exists only in the stored form; in memory a null m_ownPad says the same, and
        // Write derives the bit again.
        m_flags &= ~NoPadData;
    } else {
        // Both words are read before the allocation, so a failing read has no memory to give back.
        const std::int32_t first = archive.ReadBe<std::int32_t>();
        const std::int32_t second = archive.ReadBe<std::int32_t>();
        if (!(m_ownPad = NewPadData(this)))
            archive.Corrupt();
        m_ownPad[0] = first;
        m_ownPad[1] = second;
    }
    try {
        if (archive.Version() >= kLastWordVersion)
            lastWord = archive.ReadBe<std::int32_t>();
    } catch (...) {
        // The destructor will not run after a throw from this constructor, so the pad data is
        // freed here.
        PkMemHeap::Of(this)->Free(m_ownPad);
        throw;
    }
}

KpartPartTerm::~KpartPartTerm()
{
    if (m_ownPad)
        PkMemHeap::Of(this)->Free(m_ownPad);
}

void KpartPartTerm::Write(PkArchive& archive)
{
    KlayPropOwner::Write(archive);
    // The bit is set in a copy, leaving m_flags as it is: a terminal with flags 0 and no pad data
    // is stored with 0x02.
    std::uint8_t flags = m_flags;
    if (!(flags & FromPin) && !m_ownPad)
        flags |= NoPadData;
    archive.WriteBe<std::uint8_t>(flags);
    archive.WriteBe<std::uint8_t>(secondByte);
    archive.WriteBe<std::int32_t>(value);
    if (!(flags & (FromPin | NoPadData))) {
        archive.WriteBe<std::int32_t>(m_ownPad[0]);
        archive.WriteBe<std::int32_t>(m_ownPad[1]);
    }
    archive.WriteBe<std::int32_t>(lastWord);
}

const KpartPin* KpartPartTerm::BoundPin() const
{
    const auto* assign = m_boundPin >= 0 ? dynamic_cast<KpartPinAssign*>(m_boundAssign.Get()) : nullptr;
    return assign ? assign->PinAt(m_boundPin) : nullptr;
}

std::int32_t KpartPartTerm::PadNameNumber() const
{
    if (m_flags & FromPin) {
        // A terminal flagged FromPin but not yet bound has no pin and gives 0, which PadName turns
        // into null.
        const KpartPin* pin = BoundPin();
        return pin ? pin->padNameNumber : 0;
    }
    return m_ownPad ? m_ownPad[0] : 0;
}

const char* KpartPartTerm::PadName() const
{
    const std::int32_t number = PadNameNumber();
    auto* table = dynamic_cast<KlayStringTbl*>(KlayFindRootObject(GetDatabase(), KlayRootPadNames));
    // Numbers start at 1, so Count itself is still valid and 0 is not.
    return table && number >= 1 && number <= table->Count() ? table->GetText(number) : nullptr;
}

void KpartPartTerm::BindToPin(KpartPinAssign* assign, std::int32_t index)
{
    SetModified();
    if (m_ownPad)
        PkMemHeap::Of(this)->Free(m_ownPad);
    // Cleared so that the destructor does not free the words a second time.
    m_ownPad = nullptr;
    m_flags |= FromPin;
    m_boundAssign.Assign(assign);
    m_boundPin = index;
}
