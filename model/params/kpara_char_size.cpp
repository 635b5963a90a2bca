// The character sizes: see kpara_char_size.h.
#include "model/params/kpara_char_size.h"

#include <string>

// Sets up, names and resizes character sizes and copies them between tables. SetSize and CopyFrom
// both grow through AppendNew, which leaves names unset: SetSize then names entries by position,
// while CopyFrom takes the names of the source's entries.
KparaCharSize::KparaCharSize()
{
    Values().ints = {100000, 100000, 0, 0, 10000};
}

int KparaCharSize::SetName(const char* text)
{
    if (Name().Compare(text) == 0)
        return 0;
    Values().texts[0].AssignText(text);
    SetModified();
    return 1;
}

void KparaCharSizeTable::AppendNew(std::int32_t n)
{
    PkDatabase* database = GetDatabase();
    MutableEntries().Reserve(n);
    // Without a database null entries are appended, so the loops below test each entry.
    while (Count() < n)
        AppendEntry(database ? new (database) KparaCharSize() : nullptr);
}

void KparaCharSizeTable::SetSize(std::int32_t n)
{
    SetModified();
    const std::int32_t old = Count();
    if (old < n)
        AppendNew(n);
    else if (n >= kKeptEntries && n < old)
        CutEntries(n);
    // After a cut, old is above Count() and nothing is renamed; growing from 10 to 12 names "11"
    // and "12".
    for (std::int32_t i = old; i < Count(); ++i) {
        if (KparaCharSize* entry = EntryAt(i))
            entry->SetName(std::to_string(i + 1).c_str());
    }
}

int KparaCharSizeTable::CopyFrom(KparaParaBase* other)
{
    auto* source = KparaCopySource(this, other);
    if (!source || source == this)
        return source ? 1 : 0;
    if (Count() < source->Count())
        AppendNew(source->Count());
    for (std::int32_t i = 0; i < source->Count(); ++i) {
        KparaCharSize* mine = EntryAt(i);
        KparaCharSize* theirs = source->EntryAt(i);
        if (!mine || !theirs)
            continue;
        mine->SetModified();
        KparaCopyFields(mine->Fields(), theirs->Fields());
    }
    if (Count() > kKeptEntries)
        SetSize(kKeptEntries);
    return 1;
}
