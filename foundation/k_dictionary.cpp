// Associations and dictionaries (k_dictionary.h).
#include "foundation/k_dictionary.h"

#include <new>

// Lets associations define their own hash and equality, which KAssocSet forwards to from the set's
// hooks. Lookups build a temporary association on the stack as a probe and pass it to Find, so key
// and name searches share one path.
std::uint32_t KAssoc::Hash() const
{
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(m_key));
}

KAssoc* KAssoc::Clone() const
{
    return CanClone() ? new (std::nothrow) KAssoc(m_key, m_value) : nullptr;
}

KAssoc* KStrAssoc::Clone() const
{
    // Passing the text gives the clone its own string, whose address becomes its key.
    return new (std::nothrow) KStrAssoc(m_name.Text(), m_value);
}

int KStrAssoc::IsEqual(const KAssoc& other) const
{
    // An association without a name yields null here and so never equals a named one.
    const auto* named = dynamic_cast<const KStrAssoc*>(&other);
    return named != nullptr && m_name.IsEqual(named->m_name);
}

int KAssocSet::IsSame(const void* a, const void* b) const
{
    return static_cast<const KAssoc*>(b)->IsEqual(*static_cast<const KAssoc*>(a));
}

std::uint32_t KAssocSet::HashPointer(const void* e) const
{
    return static_cast<const KAssoc*>(e)->Hash();
}

void KAssocSet::DeleteElement(void* e)
{
    delete static_cast<KAssoc*>(e);
}

KAssoc* KDictionary::FindKey(const void* key) const
{
    const KAssoc probe(key, 0);
    return static_cast<KAssoc*>(Find(&probe));
}

KStrAssoc* KStrDictionary::FindName(const char* name) const
{
    const KStrAssoc probe(name, 0);
    return static_cast<KStrAssoc*>(Find(&probe));
}

std::intptr_t KStrDictionary::Insert(const char* name, std::intptr_t value)
{
    if (FindName(name) != nullptr)
        return 0;
    auto* assoc = new (std::nothrow) KStrAssoc(name, value);
    if (assoc == nullptr)
        return 0;
    Add(assoc);
    return value;
}

std::intptr_t KStrDictionary::Lookup(const char* name) const
{
    const KStrAssoc* assoc = FindName(name);
    // A stored 0 looks the same as a missing name; FindName distinguishes them.
    return assoc != nullptr ? assoc->Value() : 0;
}
