// Associations and dictionaries: a KAssoc pairs a key pointer with a pointer-sized value; a KAssocSet is
// a KSet whose elements are associations that hash and compare themselves; a KDictionary finds them by
// key, and a KStrDictionary by name. Sets do not own their associations: KSet::DeleteAll (or
// KStrDictionary::DeleteAll) deletes them, destroying a dictionary does not.
#pragma once

#include "foundation/k_set.h"
#include "foundation/k_string.h"

#include <cstdint>

class KAssoc {
public:
    KAssoc(const void* key, std::intptr_t value) : m_key(key), m_value(value) {}
    virtual ~KAssoc() = default;

    // Hash of the key (here the key pointer's value).
    virtual std::uint32_t Hash() const;
    // A copy when CanClone allows it, else null.
    virtual KAssoc* Clone() const;
    virtual int CanClone() const { return m_key != nullptr; }
    // 1 when other has the same key (here the same key pointer).
    virtual int IsEqual(const KAssoc& other) const { return m_key == other.m_key; }
    virtual int HasKey(const void* key) const { return m_key == key; }

    const void* Key() const { return m_key; }
    std::intptr_t Value() const { return m_value; }
    void SetValue(std::intptr_t value) { m_value = value; }

protected:
    const void* m_key;
    std::intptr_t m_value;
};

// An association keyed by its own name, compared as text.
class KStrAssoc : public KAssoc {
public:
    KStrAssoc(const char* name, std::intptr_t value) : KAssoc(&m_name, value), m_name(name) {}

    std::uint32_t Hash() const override { return m_name.Hash(); }
    KAssoc* Clone() const override;
    int IsEqual(const KAssoc& other) const override;
    int HasKey(const void*) const override { return 0; }

    const KString& Name() const { return m_name; }

private:
    KString m_name;
};

class KAssocSet : public KSet {
public:
    int IsSame(const void* a, const void* b) const override;
    std::uint32_t HashPointer(const void* e) const override;
    void DeleteElement(void* e) override;
};

class KDictionary : public KAssocSet {
public:
    // The association whose key equals key, or null.
    KAssoc* FindKey(const void* key) const;
};

class KStrDictionary : public KDictionary {
public:
    // Adds (name, value) and returns value; 0 and no change when the name is present.
    std::intptr_t Insert(const char* name, std::intptr_t value);
    // The value stored for name, or 0.
    std::intptr_t Lookup(const char* name) const;
    KStrAssoc* FindName(const char* name) const;
    // Removes and deletes every association.
    void DeleteAll() { KSet::DeleteAll(); }
};

class KDictionaryIterator {
public:
    explicit KDictionaryIterator(const KDictionary& dictionary) : m_iterator(dictionary) {}

    KAssoc* First() { return static_cast<KAssoc*>(m_iterator.First()); }
    KAssoc* Next() { return static_cast<KAssoc*>(m_iterator.Next()); }
    KAssoc* Current() const { return static_cast<KAssoc*>(m_iterator.Current()); }

private:
    KSetIterator m_iterator;
};
