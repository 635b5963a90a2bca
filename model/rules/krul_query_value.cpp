// Query values: see krul_query_value.h.
#include "model/rules/krul_query_value.h"

#include "model/rules/krul_class_ids.h"
#include "objectdb/pk_object.h"

#include <algorithm>

namespace {

// The comparisons of an ordered test on a real; a real that is not a number passes.
bool RealPasses(float real, std::int32_t test)
{
    // Only a not-a-number value differs from itself. Without this exit it would fail tests 1 and
    // 2, since its ordered comparisons are false.
    if (real != real)
        return true;
    switch (test) {
    case 0: return real != 0.0f;
    case 1: return real > 0.0f;
    default: return real >= 0.0f;
    }
}

bool IntegerPasses(std::int32_t integer, std::int32_t test)
{
    switch (test) {
    case 0: return integer != 0;
    case 1: return integer > 0;
    default: return integer >= 0;
    }
}

}  // namespace

// The exact class id decides, not the base class: a KrulEnetPinpair gives 2 although it derives
// from KrulPinpair.
std::int32_t KrulLevelOf(const PkObject* source)
{
    if (!source)
        return KrulLevelNone;
    switch (source->GetClassId()) {
    case KrulClassPin: return 0;
    case KrulClassPinpair: return 1;
    case KrulClassEnetPinpair: return 2;
    case KrulClassNetRule: return 3;
    case KrulClassElectricalNet: return 4;
    case KrulClassEnetPath: return 5;
    case KrulClassEnetBus: return 6;
    case KrulClassEnetPair: return 7;
    case KrulClassNetclass: return 8;
    case KrulClassEnetNetclass: return 9;
    case KrulClassDsnRule: return 10;
    default: return KrulLevelNone;
    }
}

void KrulQueryValue::SetInteger(std::int32_t value, PkObject* from)
{
    // Each setter fills only its own value field, and the others keep what they held until Reset.
    type = KrulQueryInteger;
    integer = value;
    source = from;
    level = KrulLevelOf(from);
}

void KrulQueryValue::SetReal(float value, PkObject* from)
{
    type = KrulQueryReal;
    real = value;
    source = from;
    level = KrulLevelOf(from);
}

void KrulQueryValue::SetText(const char* value, PkObject* from)
{
    type = KrulQueryText;
    text = value;
    source = from;
    level = KrulLevelOf(from);
}

void KrulQueryValue::SetObject(PkObject* value, PkObject* from)
{
    type = KrulQueryObject;
    object = value;
    source = from;
    level = KrulLevelOf(from);
}

int KrulQueryValue::Passes(std::int32_t test) const
{
    switch (test) {
    case 0:
    case 1:
    case 2:
        if (type == KrulQueryInteger)
            return IntegerPasses(integer, test) ? 1 : 0;
        if (type == KrulQueryReal)
            return RealPasses(real, test) ? 1 : 0;
        return 1;
    // Tests 3 to 6 read their field without looking at type, so a value of another type is judged
    // by what that field still holds, null or 0 by default.
    case 3: return text && *text ? 1 : 0;
    case 4: return object ? 1 : 0;
    case 5:
    case 6: return integer != 0 ? 1 : 0;
    default: return 1;
    }
}

KrulQueryValue& KrulQueryValueList::At(std::int32_t index)
{
    index = std::max(index, 0);
    if (index >= m_capacity) {
        // The growth is at least 1, so the index fits. From empty, At(0) gives capacity 1, At(1)
        // gives 2 and At(2) gives 4; with capacity 300, At(1000) gives 1256.
        const std::int32_t newCapacity = std::min(std::max(m_capacity, 1), 256) + index;
        auto values = std::make_unique<KrulQueryValue[]>(static_cast<std::size_t>(newCapacity));
        std::copy(m_values.get(), m_values.get() + m_count, values.get());
        // The old array is freed here, so references that At returned earlier no longer hold.
        m_values = std::move(values);
        m_capacity = newCapacity;
    }
    // Slots skipped by a jump are counted too. After SetCount lowers the count, a slot reached
    // again without growth still has its old contents, so reset it if that matters.
    if (index >= m_count)
        m_count = index + 1;
    return m_values[index];
}
