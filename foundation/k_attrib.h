// KAttribValue: a small variant carrying one typed value (flag, integer, real, integer pair, one of two
// text kinds, or an object with the function that disposes of it): the payload of events and messages
// and the value of named attributes. Asking for the wrong kind is not an error: it gives the kind's
// absent marker (0x7fffffff for integers and pairs, the largest double for reals, 0 or null otherwise)
// and clears bit 0 of the caller's ok word.
//
// KAttribSet: named values in two hash sets; `names` interns the name strings (equal texts are one
// string), `values` holds the entries keyed by the interned name pointer.
#pragma once

#include "foundation/k_set.h"
#include "foundation/k_string.h"

#include <cfloat>
#include <cstdint>

struct KIntPair {
    std::int32_t first;
    std::int32_t second;
};

class KAttribValue {
public:
    enum Kind : std::int32_t {
        KindNone = 0,
        KindBool = 1,
        KindInt = 2,
        KindReal = 3,
        KindIntPair = 4,
        KindString = 5,
        KindOtherString = 6,
        KindObject = 7,
    };
    static constexpr std::int32_t kAbsentInt = 0x7fffffff;
    static constexpr double kAbsentReal = DBL_MAX;
    using Disposal = void (*)(void* object);

    KAttribValue() = default;
    KAttribValue(const KAttribValue& other) { Assign(other); }
    KAttribValue& operator=(const KAttribValue& other)
    {
        Assign(other);
        return *this;
    }
    ~KAttribValue() { Clear(); }

    Kind GetKind() const { return m_kind; }

    // Each setter releases the previous payload first.
    void SetBool(std::int32_t flag);
    void SetInt(std::int32_t value);
    void SetReal(double value);
    void SetIntPair(KIntPair pair);
    void SetInts(std::int32_t first, std::int32_t second) { SetIntPair({first, second}); }
    void SetString(const char* text);        // a copy of text
    void SetOtherString(const char* text);
    // Owns object when dispose is given: dispose(object) runs when the value is cleared.
    void SetObject(void* object, Disposal dispose);

    // Releases the payload (disposes of an owned object, frees a text); kind 0.
    void Clear();
    // Copies other: texts are copied, an object is shared without its disposal function, so that only
    // the source disposes of it.
    void Assign(const KAttribValue& other);

    std::int32_t GetBool(std::uint32_t& ok) const;
    std::int32_t GetInt(std::uint32_t& ok) const;
    double GetReal(std::uint32_t& ok) const;
    KIntPair GetIntPair(std::uint32_t& ok) const;
    std::int32_t GetFirst(std::uint32_t& ok) const { return GetIntPair(ok).first; }
    std::int32_t GetSecond(std::uint32_t& ok) const { return GetIntPair(ok).second; }
    const KString* GetString(std::uint32_t& ok) const;
    const KString* GetOtherString(std::uint32_t& ok) const;
    void* GetObject(std::uint32_t& ok) const;

    std::int32_t AsBool() const;
    std::int32_t AsInt() const;
    double AsReal() const;
    std::int32_t AsFirst() const;
    std::int32_t AsSecond() const;
    const KString* AsString() const;
    const KString* AsOtherString() const;
    void* AsObject() const;

private:
    void SetText(Kind kind, const char* text);
    const KString* TextOf(Kind kind, std::uint32_t& ok) const;
    static bool Answer(bool matches, std::uint32_t& ok);

    Kind m_kind = KindNone;
    union {
        std::int32_t integer;
        double real;
        KIntPair pair;
        KString* text;
        struct {
            void* pointer;
            Disposal dispose;
        } object;
    } m_payload{};
};

// An entry of an attribute set; users may derive entries with fields of their own.
struct KAttribEntry {
    explicit KAttribEntry(const KString* name) : name(name) {}
    virtual ~KAttribEntry() = default;

    const KString* name;   // interned in the set's `names`
    KAttribValue value;
};

class KAttribSet {
public:
    // Name strings, equal when their texts are; disposal deletes the string.
    class NameSet : public KSet {
    public:
        int IsSame(const void* a, const void* b) const override;
        std::uint32_t HashPointer(const void* e) const override;
        void DeleteElement(void* e) override;
    };
    // Entries, equal when their name pointers are; disposal clears the value and deletes the entry.
    class ValueSet : public KSet {
    public:
        int IsSame(const void* a, const void* b) const override;
        std::uint32_t HashPointer(const void* e) const override;
        void DeleteElement(void* e) override;
    };

    KAttribSet() = default;
    KAttribSet(const KAttribSet&) = delete;
    KAttribSet& operator=(const KAttribSet&) = delete;
    ~KAttribSet();

    NameSet names;
    ValueSet values;
};
