// The hole-text settings: see kpara_hole_text.h.
#include "model/params/kpara_hole_text.h"

#include "model/params/kpara_owned.h"
#include "objectdb/pk_archive.h"

// Keeps hole-text records whose flat members are followed by tail texts outside the layout,
// because storing those depends on the version. Each operation therefore handles the flat part
// first and the tail after it. The table copies another table by rebuilding its entries and
// filling them through CopyValues.
KparaHoleText::KparaHoleText()
{
    Bank& v = Values();
    v.ints = {6, -1, -1, 100000, 100000, 100000, 1, 0};
    v.bytes = {255, 0, 0, 0};
    v.shorts = {-1, -1};
    v.texts[0].AssignText("");
    for (KlayString& text : m_tail)
        text.AssignText("");
}

KparaHoleText::KparaHoleText(PkArchive& archive) : KparaFlatObject(archive)
{
    for (KlayString& text : m_tail) {
        // Older objects have no tail in the stream, so the texts become empty, as in a new object.
        if (archive.Version() >= kTailVersion)
            KparaReadString(archive, text);
        else
            text.AssignText("");
    }
}

void KparaHoleText::Write(PkArchive& archive)
{
    KparaFlatObject::Write(archive);
    if (GetVersion() == kOldVersion)
        return;
    for (const KlayString& text : m_tail)
        KparaWriteString(archive, text);
}

void KparaHoleText::ReleaseMembers()
{
    KparaFlatObject::ReleaseMembers();
    for (KlayString& text : m_tail)
        text.Clear();
}

void KparaHoleText::CopyValues(KparaHoleText& other)
{
    // Runs before the self test, so copying an object onto itself still marks it modified.
    SetModified();
    if (&other == this)
        return;
    KparaCopyFields(Fields(), other.Fields());
    for (std::size_t k = 0; k < m_tail.size(); ++k)
        m_tail[k].Assign(other.m_tail[k]);
}

int KparaHoleTextTable::CopyFrom(KparaParaBase* other)
{
    auto* source = KparaSameKind(this, other);
    if (!source)
        return 0;
    // Without this exit, a self copy would delete the entries it is about to read.
    if (source == this)
        return 1;
    {
        // The source is still read after the deletion, so it is held until this block ends.
        KparaKeepAlive keep(source);
        DeleteEntries();
    }
    MutableEntries().Reserve(source->Count());
    for (std::int32_t i = 0; i < source->Count(); ++i)
        AddEntry();
    for (std::int32_t i = 0; i < source->Count(); ++i) {
        KparaHoleText* mine = EntryAt(i);
        KparaHoleText* theirs = source->EntryAt(i);
        // Entries are matched by position; a missing one on either side is skipped.
        if (mine && theirs)
            mine->CopyValues(*theirs);
    }
    return 1;
}

KparaHoleText* KparaHoleTextTable::AddEntry()
{
    PkDatabase* database = GetDatabase();
    // Without a database no entry can be allocated, and null is appended and returned.
    auto* entry = database ? new (database) KparaHoleText() : nullptr;
    AppendEntry(entry);
    return entry;
}
