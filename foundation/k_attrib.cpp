// Attribute values and sets (k_attrib.h).
#include "foundation/k_attrib.h"

#include <cstdint>

// Stores one tagged value at a time and builds the hash rules for named values on top of it.
// Setters call Clear first or, for text, just after copying, so the old payload is released
// exactly once before the new kind is written. Getters compare the stored kind with the requested
// one through Answer, and the As forms run the same getters with a throwaway ok word. In a set, an
// entry refers to its name by pointer, so the name string has to outlive the entry.
void KAttribValue::Clear()
{
    if (m_kind == KindObject && m_payload.object.pointer != nullptr && m_payload.object.dispose != nullptr)
        m_payload.object.dispose(m_payload.object.pointer);
    if ((m_kind == KindString || m_kind == KindOtherString) && m_payload.text != nullptr)
        delete m_payload.text;
    m_payload = {};
    // With the kind back to none, a further Clear releases nothing; the destructor relies on this
    // after an explicit Clear.
    m_kind = KindNone;
}

void KAttribValue::SetBool(std::int32_t flag)
{
    Clear();
    m_kind = KindBool;
    m_payload.integer = flag;
}

void KAttribValue::SetInt(std::int32_t value)
{
    Clear();
    m_kind = KindInt;
    m_payload.integer = value;
}

void KAttribValue::SetReal(double value)
{
    Clear();
    m_kind = KindReal;
    m_payload.real = value;
}

void KAttribValue::SetIntPair(KIntPair pair)
{
    Clear();
    m_kind = KindIntPair;
    m_payload.pair = pair;
}

void KAttribValue::SetText(Kind kind, const char* text)
{
    // The copy is made before Clear because text may point into the string this value already
    // holds, which Clear deletes.
    KString* copy = new KString(text);   // from the string heap; null when it is exhausted
    Clear();
    m_kind = kind;
    m_payload.text = copy;
}

void KAttribValue::SetString(const char* text)
{
    SetText(KindString, text);
}

void KAttribValue::SetOtherString(const char* text)
{
    SetText(KindOtherString, text);
}

void KAttribValue::SetObject(void* object, Disposal dispose)
{
    Clear();
    m_kind = KindObject;
    m_payload.object.pointer = object;
    m_payload.object.dispose = dispose;
}

void KAttribValue::Assign(const KAttribValue& other)
{
    // Without this test, assigning an owned object to itself would dispose of it and then store
    // the dead pointer.
    if (&other == this)
        return;
    switch (other.m_kind) {
    case KindString:
    case KindOtherString:
        SetText(other.m_kind, other.m_payload.text != nullptr ? other.m_payload.text->Text() : nullptr);
        break;
    case KindObject:
        // The copy stays valid only as long as the source keeps the object alive, since clearing
        // the source may dispose of it.
        SetObject(other.m_payload.object.pointer, nullptr);
        break;
    // The remaining kinds own nothing, so copying the payload as it stands is enough; an empty
    // source leaves this value empty.
    default:
        Clear();
        m_kind = other.m_kind;
        m_payload = other.m_payload;
        break;
    }
}

bool KAttribValue::Answer(bool matches, std::uint32_t& ok)
{
    // Only bit 0 changes and the caller's other bits survive: an ok of 6 becomes 7 on a match, and
    // 7 becomes 6 on a mismatch.
    ok = matches ? (ok | 1u) : (ok & ~1u);
    return matches;
}

std::int32_t KAttribValue::GetBool(std::uint32_t& ok) const
{
    // The absent result 0 equals a stored false, so only ok tells the two apart.
    return Answer(m_kind == KindBool, ok) ? m_payload.integer : 0;
}

std::int32_t KAttribValue::GetInt(std::uint32_t& ok) const
{
    return Answer(m_kind == KindInt, ok) ? m_payload.integer : kAbsentInt;
}

double KAttribValue::GetReal(std::uint32_t& ok) const
{
    return Answer(m_kind == KindReal, ok) ? m_payload.real : kAbsentReal;
}

KIntPair KAttribValue::GetIntPair(std::uint32_t& ok) const
{
    return Answer(m_kind == KindIntPair, ok) ? m_payload.pair : KIntPair{kAbsentInt, kAbsentInt};
}

const KString* KAttribValue::TextOf(Kind kind, std::uint32_t& ok) const
{
    return Answer(m_kind == kind, ok) ? m_payload.text : nullptr;
}

const KString* KAttribValue::GetString(std::uint32_t& ok) const
{
    return TextOf(KindString, ok);
}

const KString* KAttribValue::GetOtherString(std::uint32_t& ok) const
{
    return TextOf(KindOtherString, ok);
}

void* KAttribValue::GetObject(std::uint32_t& ok) const
{
    return Answer(m_kind == KindObject, ok) ? m_payload.object.pointer : nullptr;
}

namespace {

template <typename Getter>
auto Without(Getter get)
{
    // The word starts at zero and is dropped after the call, so callers of the As forms see a
    // mismatch only as the absent marker.
    std::uint32_t ok = 0;
    return get(ok);
}

} // namespace

std::int32_t KAttribValue::AsBool() const
{
    return Without([this](std::uint32_t& ok) { return GetBool(ok); });
}

std::int32_t KAttribValue::AsInt() const
{
    return Without([this](std::uint32_t& ok) { return GetInt(ok); });
}

double KAttribValue::AsReal() const
{
    return Without([this](std::uint32_t& ok) { return GetReal(ok); });
}

std::int32_t KAttribValue::AsFirst() const
{
    return Without([this](std::uint32_t& ok) { return GetFirst(ok); });
}

std::int32_t KAttribValue::AsSecond() const
{
    return Without([this](std::uint32_t& ok) { return GetSecond(ok); });
}

const KString* KAttribValue::AsString() const
{
    return Without([this](std::uint32_t& ok) { return GetString(ok); });
}

const KString* KAttribValue::AsOtherString() const
{
    return Without([this](std::uint32_t& ok) { return GetOtherString(ok); });
}

void* KAttribValue::AsObject() const
{
    return Without([this](std::uint32_t& ok) { return GetObject(ok); });
}

int KAttribSet::NameSet::IsSame(const void* a, const void* b) const
{
    return static_cast<const KString*>(a)->IsEqual(*static_cast<const KString*>(b));
}

std::uint32_t KAttribSet::NameSet::HashPointer(const void* e) const
{
    return static_cast<const KString*>(e)->Hash();
}

void KAttribSet::NameSet::DeleteElement(void* e)
{
    delete static_cast<KString*>(e);
}

int KAttribSet::ValueSet::IsSame(const void* a, const void* b) const
{
    // Compares addresses, not text: a probe entry must carry the pointer interned in names, as an
    // equal string elsewhere does not match.
    return static_cast<const KAttribEntry*>(a)->name == static_cast<const KAttribEntry*>(b)->name;
}

std::uint32_t KAttribSet::ValueSet::HashPointer(const void* e) const
{
    // Keeps the low 32 bits of the pointer; names that collide there are still told apart by
    // IsSame, which compares whole pointers.
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(static_cast<const KAttribEntry*>(e)->name));
}

void KAttribSet::ValueSet::DeleteElement(void* e)
{
    auto* entry = static_cast<KAttribEntry*>(e);
    entry->value.Clear();
    // The virtual destructor lets entries of derived types be deleted through the base pointer.
    delete entry;
}

KAttribSet::~KAttribSet()
{
    // Entries go before the strings, so none is left pointing at a freed name.
    values.DeleteAll();
    names.DeleteAll();
}
