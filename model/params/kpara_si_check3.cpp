// The third SI-check parameters: see kpara_si_check3.h.
#include "model/params/kpara_si_check3.h"

#include "objectdb/pk_archive.h"

// Loads, upgrades, writes and copies three arrays of fixed length. The constructor reads them in
// the order in which Write puts them out, then Upgrade fills in the items that an older object
// lacks and brings the three arrays to their sizes.
KparaSICheck3::KparaSICheck3(PkArchive& archive) : KparaParaBase(archive)
{
    KparaReadWordArray(archive, m_checks);
    KparaReadPairArray(archive, m_pairs);
    KparaReadStringArray(archive, m_texts);
    Upgrade();
}

void KparaSICheck3::Upgrade()
{
    if (m_checks.Count() < kCheckCount) {
        SetModified();
        m_checks.Resize(kCheckCount);
        m_checks.SetValueAt(47, 0);
        SetFlagBit0(0);
        m_checks.SetValueAt(43, 1000000);
        m_checks.SetValueAt(44, 50000);
        m_checks.SetValueAt(45, 1);
        // With 20 texts stored, two are appended and text 21 is then cleared; with 30, text 21 is
        // cleared and the cut below drops texts 22 to 29.
        if (m_texts.Count() <= kTextCount - 1)
            m_texts.AppendEmpty(kTextCount - m_texts.Count());
        if (m_texts.Count() >= kTextCount)
            m_texts[kTextCount - 1].Clear();
        SetFlagBit1(1);
        SetFlagBit2(0);
    }
    m_checks.Resize(kCheckCount);
    m_pairs.Resize(kPairCount, true);
    m_texts.Resize(kTextCount);
}

void KparaSICheck3::SetFlagBit(int bit, std::int32_t value)
{
    // Marked before the item is looked up, so also when the bit already has the wanted value.
    SetModified();
    KlayWord* item = m_checks.ElementAt(kFlagItem);
    if (!item)
        return;
    const auto mask = std::uint32_t(1) << bit;
    const auto word = static_cast<std::uint32_t>(*item);
    *item = KlayWordArray::FromValue(static_cast<std::int32_t>(value != 0 ? word | mask : word & ~mask));
}

void KparaSICheck3::Write(PkArchive& archive)
{
    KparaParaBase::Write(archive);
    KparaWriteWordArray(archive, m_checks);
    KparaWritePairArray(archive, m_pairs);
    KparaWriteStringArray(archive, m_texts);
}

void KparaSICheck3::ReleaseMembers()
{
    KparaParaBase::ReleaseMembers();
    m_checks.Free();
    m_pairs.Free();
    m_texts.Free();
}

int KparaSICheck3::CopyFrom(KparaParaBase* other)
{
    auto* source = KparaCopySource(this, other);
    if (!source)
        return 0;
    // Copying from itself skips the arrays and still counts as success.
    if (source != this) {
        m_checks.CopyFrom(source->m_checks);
        m_pairs.CopyFrom(source->m_pairs);
        m_texts.CopyFrom(source->m_texts);
    }
    return 1;
}
