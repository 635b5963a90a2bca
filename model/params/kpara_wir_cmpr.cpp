// The wiring command parameters: see kpara_wir_cmpr.h.
#include "model/params/kpara_wir_cmpr.h"

#include "foundation/k_error_stack.h"
#include "model/layout/klay_messages.h"
#include "objectdb/pk_archive.h"

Kpara_WIR_CmPr::Kpara_WIR_CmPr(PkArchive& archive) : PkObject(archive)
{
    KparaReadWordArray(archive, m_values);
    KparaReadPairArray(archive, m_pairs);
    KparaReadStringArray(archive, m_texts);
    m_entries.Read(archive);
    Upgrade();
}

// Brings the tables to their sizes and gives an object of an older version the defaults of the versions
// after it. It does not mark the object modified.
void Kpara_WIR_CmPr::Upgrade()
{
    if (!m_values.Resize(kItemCount) || !m_pairs.Resize(kPairCount, true) || !m_entries.SetCount(kItemCount))
        return;   // a heap without room: the store reports it on the next write
    const std::int32_t version = GetVersion();
    auto clear = [&](std::int32_t item, std::uint32_t bits) {
        const auto word = static_cast<std::uint32_t>(m_values.ValueAt(item));
        m_values.SetValueAt(item, static_cast<std::int32_t>(word & ~bits));
    };
    if (version < 1000) {
        clear(106, 0xFF8);   // bits 3 to 11
        for (std::int32_t item = 107; item <= 122; ++item)
            m_values.SetValueAt(item, (item - 107) % 4 == 3 ? 4 : 0);
        clear(20, 0x1000);
    }
    if (version < 1100) {
        clear(19, 0x3000);
        m_values.SetValueAt(123, 200000);
    }
    if (version < 1200)
        m_values.SetValueAt(125, 0);
}

void Kpara_WIR_CmPr::Write(PkArchive& archive)
{
    if (GetVersion() == kOldVersion) {
        archive.WriteBe<std::int32_t>(kOldItemCount);
        for (std::int32_t i = 0; i < kOldItemCount; ++i)
            archive.WriteBe<std::int32_t>(i < m_values.Count() ? m_values.ValueAt(i) : 0);
    } else {
        KparaWriteWordArray(archive, m_values);
    }
    KparaWritePairArray(archive, m_pairs);
    KparaWriteStringArray(archive, m_texts);
    m_entries.Write(archive);
}

void Kpara_WIR_CmPr::ReleaseMembers()
{
    m_values.Free();
    m_pairs.Free();
    m_texts.Free();
    m_entries.Free();
}

KparaEntryKind Kpara_WIR_CmPr::KindOf(std::int32_t item)
{
    const bool text = (item >= 3 && item <= 5) || (item >= 48 && item <= 68) || item == 93 || item == 96 ||
                      item == 100 || item == 103 || item == 106 || item == 109 || item == 111 || item >= kItemCount;
    return text ? KparaEntryKind::Texts : KparaEntryKind::Words;
}

int Kpara_WIR_CmPr::GetFlag20() const
{
    return m_values.Count() > 20 ? m_values.ValueAt(20) & 1 : 0;
}

KparaTypedEntry* Kpara_WIR_CmPr::GetEntryArray(std::int32_t item)
{
    // Items beyond the table have no accessor: loading cuts the entry table to the items, and a table grown
    // to an arbitrary item number would overflow or exhaust the heap.
    if (item < 0 || item >= kItemCount) {
        KReportError(KlayMsgBadArgument);
        return nullptr;
    }
    return m_entries.ObtainFor(*this, item);
}
