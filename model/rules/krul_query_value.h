// The values that the rule queries (krul_rule_queries.h) collect: one value of one rule setting with the
// object that supplied it and that object's rule level, and the growing list of them.
//
//   level  source class          level  source class
//   0      KrulPin               6      KrulEnetBus
//   1      KrulPinpair           7      KrulEnetPair
//   2      KrulEnetPinpair       8      KrulNetclass
//   3      KrulNetRule           9      KrulEnetNetclass
//   4      KrulElectricalNet     10     KrulDsnRule
//   5      KrulEnetPath          11     any other class, or none
//
// A text value points into its source object (valid while the source is loaded).
#pragma once

#include <cstdint>
#include <memory>

class PkObject;

enum KrulQueryType : std::int32_t {
    KrulQueryNone = 0,
    KrulQueryInteger = 1,
    KrulQueryReal = 2,
    KrulQueryText = 3,
    KrulQueryObject = 4,
};

inline constexpr std::int32_t KrulLevelNone = 11;

struct KrulQueryValue {
    std::int32_t type = KrulQueryNone;
    std::int32_t level = KrulLevelNone;
    std::int32_t integer = 0;
    float real = 0.0f;
    const char* text = nullptr;
    PkObject* object = nullptr;
    PkObject* source = nullptr;

    void Reset() { *this = KrulQueryValue(); }
    void SetInteger(std::int32_t value, PkObject* from);
    void SetReal(float value, PkObject* from);
    void SetText(const char* value, PkObject* from);
    void SetObject(PkObject* value, PkObject* from);
    // Whether the value passes a test kind:
    //   0  integer not 0, real not 0.0, other types pass    3  a text of at least one character
    //   1  integer > 0, real > 0.0, other types pass         4  an object
    //   2  integer >= 0, real >= 0.0, other types pass       5, 6  the integer field not 0
    //   any other: passes. A real that is not a number passes tests 0 to 2.
    int Passes(std::int32_t test) const;
};

// The rule level of a source object by its class.
std::int32_t KrulLevelOf(const PkObject* source);

class KrulQueryValueList {
public:
    // The value at an index (a negative index counts as 0), growing the list: past the capacity the
    // capacity becomes the index plus the smaller of the old capacity (at least 1) and 256; past the count
    // the count becomes index + 1.
    KrulQueryValue& At(std::int32_t index);
    std::int32_t Count() const { return m_count; }
    std::int32_t Capacity() const { return m_capacity; }
    void SetCount(std::int32_t count) { m_count = count; }
    const KrulQueryValue& operator[](std::int32_t i) const { return m_values[i]; }

private:
    std::int32_t m_count = 0;
    std::int32_t m_capacity = 0;
    std::unique_ptr<KrulQueryValue[]> m_values;
};
