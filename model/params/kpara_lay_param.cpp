// The layout parameter table: see kpara_lay_param.h.
#include "model/params/kpara_lay_param.h"

#include "foundation/k_error_stack.h"
#include "model/layout/klay_messages.h"
#include "objectdb/pk_archive.h"

// Loads, stores, copies and releases a table made of three plain arrays and up to 114 typed
// entries. The constructor and Write must go through the members in the same order, because the
// stream carries no member names. KindOf derives an entry's type from its index alone and is
// handed to m_entries as its kind function, so changing a range there changes how stored tables
// are read.
KparaLayParam::KparaLayParam(PkArchive& archive) : KparaParaBase(archive)
{
    KparaReadWordArray(archive, m_words);
    KparaReadPairArray(archive, m_pairs);
    KparaReadStringArray(archive, m_texts);
    m_entries.Read(archive, kEntryCount);
}

void KparaLayParam::Write(PkArchive& archive)
{
    KparaParaBase::Write(archive);
    KparaWriteWordArray(archive, m_words);
    KparaWritePairArray(archive, m_pairs);
    KparaWriteStringArray(archive, m_texts);
    m_entries.Write(archive);
}

void KparaLayParam::ReleaseMembers()
{
    KparaParaBase::ReleaseMembers();
    m_words.Free();
    m_pairs.Free();
    m_texts.Free();
    m_entries.Free();
}

KparaEntryKind KparaLayParam::KindOf(std::int32_t index)
{
    // Between 20 and 88 the entries come in threes, a word entry and two text entries, with 74-76 all texts.
    if ((index >= 20 && index <= 73) || (index >= 77 && index <= 88)) {
        // Index 24 gives (24 - 20) % 3 = 1, texts; index 80 gives (80 - 77) % 3 = 0, words.
        const std::int32_t base = index <= 73 ? 20 : 77;
        return (index - base) % 3 == 0 ? KparaEntryKind::Words : KparaEntryKind::Texts;
    }
    if (index == 11)
        return KparaEntryKind::Pairs;
    // There is no bounds check here: 114 and above give texts and a negative index falls through
    // to words, so the range is checked beforehand, as GetEntry does.
    if (index == 2 || index == 8 || (index >= 16 && index <= 19) || (index >= 74 && index <= 76) || index >= 112)
        return KparaEntryKind::Texts;
    return KparaEntryKind::Words;
}

KparaTypedEntry* KparaLayParam::GetEntry(std::int32_t index)
{
    if (index < 0 || index >= kEntryCount) {
        KReportError(KlayMsgBadArgument);
        return nullptr;
    }
    return m_entries.ObtainFor(*this, index);
}

int KparaLayParam::CopyFrom(KparaParaBase* other)
{
    auto* source = KparaCopySource(this, other);
    // Copying a table onto itself counts as success and leaves the arrays alone; a null source
    // gives 0.
    if (!source || source == this)
        return source ? 1 : 0;
    m_words.CopyFrom(source->m_words);
    m_pairs.CopyFrom(source->m_pairs);
    m_texts.CopyFrom(source->m_texts);
    for (std::int32_t i = 0; i < kEntryCount; ++i) {
        if (const KparaTypedEntry* entry = source->FindEntry(i))
            m_entries.CopyEntry(i, *entry);
    }
    return 1;
}
