// Parts: see kpart_part.h.
#include "model/layout/kpart_part.h"

#include "foundation/k_error_stack.h"
#include "model/layout/klay_fault.h"
#include "model/layout/kpart_container.h"
#include "model/layout/kpart_part_term.h"
#include "model/layout/kpart_pin_assign.h"
#include "model/layout/kpart_stock_info.h"
#include "objectdb/pk_archive.h"

namespace {

// Reads, writes and destroys parts, and keeps a part in step with its pin assignment, terminals
// and stock information. The links run both ways: the part stores identifiers, while the pin
// assignment counts its uses and a stock information names its part, so each change here has to
// update both sides. Terminals get their pins lazily, when GetTermAt first needs them. The reading
// constructor and Write must handle the fields in the same order.
constexpr std::int32_t kMsgStockInfoOfOtherPart = 20304;   // no text

}  // namespace

KpartPart::KpartPart(const char* name) : KpartCodedObject(name)
{
    // Without a database the lists would answer null for every item; a part read from an archive
    // gets this binding from Read and ReadIds instead.
    for (KpartIdList* list : {&m_stockInfo, &m_terms, &m_owned})
        list->Bind(GetDatabase());
}

KpartPart::KpartPart(PkArchive& archive) : KpartCodedObject(archive)
{
    try {
        m_pinAssignId = archive.ReadBe<std::int32_t>();
        m_stockInfo.Read(archive);
        firstWord = archive.ReadBe<std::int32_t>();
        m_layoutFlags = archive.ReadBe<std::uint32_t>();
        m_codes = archive.ReadBe<std::uint32_t>();
        std::uint32_t terms = 0;
        std::uint32_t owned = 0;
        // ShortCountsAnyway overrides LongCounts, so two separate words are read only when the
        // first flag is clear and the second is set.
        if ((m_layoutFlags & LongCounts) && !(m_layoutFlags & ShortCountsAnyway)) {
            terms = archive.ReadBe<std::uint32_t>();
            owned = archive.ReadBe<std::uint32_t>();
        } else {
            const std::uint32_t counts = archive.ReadBe<std::uint32_t>();
            // Terminals are in the low half: 0x00020003 means 3 terminals and 2 owned objects.
            terms = counts & 0xFFFF;
            owned = counts >> 16;
        }
        // The sum is taken in 64 bits, because 0xFFFFFFFF + 1 would wrap to 0 in 32 bits and pass
        // the test. Each identifier takes 4 bytes, and the test comes before the lists are sized
        // from these counts.
        if ((std::uint64_t{terms} + owned) * 4 > archive.Remaining())
            archive.Corrupt();
        m_terms.ReadIds(archive, static_cast<std::int32_t>(terms));
        m_owned.ReadIds(archive, static_cast<std::int32_t>(owned));
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the arrays filled
        // so far are given back here.
        FreeMembers();
        throw;
    }
}

KpartPart::~KpartPart()
{
    // Looking up the linked objects can load them and fail, and an exception must not leave a
    // destructor. FreeMembers stands after the handler so that the arrays are freed in either
    // case.
    try {
        m_terms.DeleteAll();
        m_owned.DeleteAll();
        if (KpartPinAssign* assign = GetPinAssign())
            assign->ReleaseUse();
        for (std::int32_t i = 0; i < m_stockInfo.Count(); ++i)
            if (auto* info = dynamic_cast<KpartStockInfo*>(m_stockInfo.GetAt(i)))
                info->SetPart(nullptr);
        m_stockInfo.Ids().RemoveAll();
    } catch (const PkException&) {
        // A damaged object stays; the store is marked damaged and writes nothing more.
    }
    FreeMembers();
}

void KpartPart::FreeMembers()
{
    m_stockInfo.Free();
    m_terms.Free();
    m_owned.Free();
}

void KpartPart::Write(PkArchive& archive)
{
    KlayIDObject::Write(archive);
    archive.WriteBe<std::int32_t>(m_pinAssignId);
    m_stockInfo.Write(archive);
    const bool shortForm = m_terms.Count() <= kShortCountLimit && m_owned.Count() <= kShortCountLimit;
    // The form is chosen anew from the present counts at each writing, so the flags must be
    // settled before they are written: the reader picks the form from them. With 65534 terminals
    // and no owned objects the short form is used, with 65535 the long one.
    m_layoutFlags &= ~(LongCounts | ShortCountsAnyway);
    if (!shortForm)
        m_layoutFlags |= LongCounts;
    archive.WriteBe<std::int32_t>(firstWord);
    archive.WriteBe<std::uint32_t>(m_layoutFlags);
    archive.WriteBe<std::uint32_t>(m_codes);
    if (shortForm) {
        archive.WriteBe<std::uint32_t>(static_cast<std::uint32_t>(m_terms.Count()) |
                                       (static_cast<std::uint32_t>(m_owned.Count()) << 16));
    } else {
        archive.WriteBe<std::int32_t>(m_terms.Count());
        archive.WriteBe<std::int32_t>(m_owned.Count());
    }
    m_terms.WriteIds(archive);
    m_owned.WriteIds(archive);
}

// Frees only the arrays. Unlike the destructor it deletes no terminals, gives back no use and
// leaves the stock information linked.
void KpartPart::ReleaseMembers()
{
    KlayIDObject::ReleaseMembers();
    FreeMembers();
}

KlayDictionary* KpartPart::GetDictionary()
{
    return KpartDictionaryOf(this, KpartPartDict);
}

KpartPinAssign* KpartPart::GetPinAssign() const
{
    return KlayExpectClass<KpartPinAssign>(KpartObjectOfId(GetDatabase(), m_pinAssignId), this);
}

void KpartPart::SetPinAssign(KpartPinAssign* assign)
{
    SetModified();
    // The former use is given back while m_pinAssignId still names the old assignment; setting the
    // same assignment again leaves its count unchanged.
    if (KpartPinAssign* old = GetPinAssign())
        old->ReleaseUse();
    m_pinAssignId = assign ? assign->GetId() : -1;
    if (assign)
        assign->AddUse();
}

KpartPartTerm* KpartPart::GetTermAt(std::int32_t index)
{
    BindTermsToPins();
    return KlayExpectClass<KpartPartTerm>(m_terms.GetAt(index), this);
}

void KpartPart::BindTermsToPins()
{
    if (m_terms.Count() == 0)
        return;
    const KpartPartTerm* first = KlayExpectClass<KpartPartTerm>(m_terms.GetAt(0), this);
    // The first terminal decides for the whole list: once it is bound it has pad data, so later
    // lookups stop here and do not mark the terminals modified again.
    if (!first || !(first->Flags() & KpartPartTerm::FromPin) || first->HasPadData())
        return;
    KpartPinAssign* assign = GetPinAssign();
    if (!assign || assign->PinCount() == 0)
        return;
    for (std::int32_t i = 0; i < m_terms.Count(); ++i) {
        // Terminal i takes pin i, and missing pins are appended: with 2 pins and 3 terminals, i =
        // 2 asks for 3 pins and adds one. An assignment without pins was turned away above.
        if (!assign->EnsurePins(i + 1))
            return;
        if (auto* term = KlayExpectClass<KpartPartTerm>(m_terms.GetAt(i), this))
            term->BindToPin(assign, i);
    }
}

bool KpartPart::AddStockInfo(KpartStockInfo* info)
{
    SetModified();
    if (!m_stockInfo.Append(info))
        return false;
    info->SetPart(this);
    return true;
}

int KpartPart::RemoveStockInfo(KpartStockInfo* info)
{
    if (info->GetPart() != this)
        return KReportError(kMsgStockInfoOfOtherPart);
    SetModified();
    KlayWordArray& ids = m_stockInfo.Ids();
    const std::int32_t id = info->GetId();
    for (std::int32_t i = 0; i < ids.Count(); ++i) {
        if (ids.ValueAt(i) != id)
            continue;
        // Later identifiers move down one place to keep their order: taking 7 from {5, 7, 9} gives
        // {5, 9, 9}, and the resize cuts it to {5, 9}. Only the first match is removed.
        for (std::int32_t j = i + 1; j < ids.Count(); ++j)
            ids[j - 1] = ids[j];
        ids.Resize(ids.Count() - 1);
        break;
    }
    info->SetPart(nullptr);
    return 1;
}
