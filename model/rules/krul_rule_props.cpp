// Rule properties: see krul_rule_props.h.
#include "model/rules/krul_rule_props.h"

#include "geometry/kgeo_numeric.h"
#include "model/layout/klay_object.h"

#include <bit>
#include <cstring>

namespace {

// Reads settings kept as properties on a rule object and turns them into numbers, texts or small
// codes. The readers by name share helpers that find the entry, test its kind and fall back to a
// default, while the readers by id skip the kind test. A null object reads like a missing property
// throughout. The last two readers derive a code from two inputs each.
enum : std::uint8_t { kKindText = 1, kKindWord = 2, kKindNumber = 3 };
enum : std::int32_t {
    kPropPeriod = 17,
    kPropDuty = 18,
    kPropRiseTime = 19,
    kPropVoltAmplitude = 20,
    kPropMaxNoise = 21,
};

std::uint8_t KindOf(const KlayPropEntry& entry)
{
    // The mask drops the higher bits, so a kind byte of 7 still counts as 3, a number.
    return entry.Kind() & 3;
}

const KlayPropEntry* Find(KlayObject* object, const char* name)
{
    return object ? object->FindPropByName(name) : nullptr;
}

// An integer-word property, or `missing`.
std::int32_t WordOf(KlayObject* object, const char* name, std::int32_t missing)
{
    const KlayPropEntry* entry = Find(object, name);
    return entry && KindOf(*entry) == kKindWord ? entry->Value() : missing;
}

const char* TextOf(KlayObject* object, const char* name)
{
    const KlayPropEntry* entry = Find(object, name);
    return entry && KindOf(*entry) == kKindText ? entry->Text() : nullptr;
}

int NumberInto(KlayObject* object, const char* name, float* value)
{
    const KlayPropEntry* entry = Find(object, name);
    // Leaving before the store keeps the caller's value, which KrulPropNumber relies on for its
    // 0.0 default.
    if (!entry || !KrulIsNumber(*entry))
        return 0;
    *value = KrulNumberOf(*entry);
    return 1;
}

float RawOf(KlayObject* object, std::int32_t id)
{
    const KlayPropEntry* entry = object ? object->FindPropById(id) : nullptr;
    // The bits are reinterpreted, not converted: the word 0x3F800000 reads as 1.0.
    return entry ? std::bit_cast<float>(entry->Value()) : 0.0f;
}

// The sign class of a group number: -1 below 0, 0, 1 above 0.
int SignOf(std::int32_t value)
{
    return value < 0 ? -1 : value > 0 ? 1 : 0;
}

}  // namespace

bool KrulIsNumber(const KlayPropEntry& entry)
{
    return KindOf(entry) == kKindNumber;
}

float KrulNumberOf(const KlayPropEntry& entry)
{
    const auto mantissa = std::bit_cast<float>(entry.Value());
    // The cast gives the exponent its sign: a byte of 0xFD is -3, so a mantissa of 2.5 yields
    // 0.0025. Read as 253, the power would be far beyond single precision.
    const auto exponent = static_cast<std::int8_t>(entry.Extra());
    return mantissa * static_cast<float>(KgeoPower(10.0, exponent));
}

float KrulPropNumber(KlayObject* object, const char* name)
{
    float value = 0.0f;
    NumberInto(object, name, &value);
    return value;
}

float KrulPropCrosstalkIntensity(KlayObject* object)
{
    return KrulPropNumber(object, "crsTkIntensity");
}

int KrulPropVoltage(KlayObject* object, float* value)
{
    return NumberInto(object, "voltage", value);
}

int KrulPropHighPeakVoltage(KlayObject* object, float* value)
{
    return NumberInto(object, "highpeakvtg", value);
}

int KrulPropLowPeakVoltage(KlayObject* object, float* value)
{
    return NumberInto(object, "lowpeakvtg", value);
}

const char* KrulPropPhase(KlayObject* object)
{
    return TextOf(object, "phase");
}

const char* KrulPropPotentialGroup(KlayObject* object)
{
    return TextOf(object, "ePotentialGrp");
}

float KrulPropPeriod(KlayObject* object)
{
    return RawOf(object, kPropPeriod);
}

float KrulPropDuty(KlayObject* object)
{
    return RawOf(object, kPropDuty);
}

float KrulPropRiseTime(KlayObject* object)
{
    return RawOf(object, kPropRiseTime);
}

float KrulPropVoltAmplitude(KlayObject* object)
{
    return RawOf(object, kPropVoltAmplitude);
}

float KrulPropMaxNoise(KlayObject* object)
{
    return RawOf(object, kPropMaxNoise);
}

std::int32_t KrulPropMaxParallelLength(KlayObject* object)
{
    return WordOf(object, KrulPropNameMaxParallelLength, 0);
}

std::int32_t KrulPropGroundProhibit(KlayObject* object)
{
    const char* text = TextOf(object, "gndProhibit");
    return text && std::strcmp(text, "YES") == 0 ? 1 : 0;
}

std::int32_t KrulPropCrosstalkRole(KlayObject* object)
{
    // Rows: the driver group below 0, 0, above 0; columns: the receiver group below 0, 0, above 0.
    static constexpr std::int32_t kRoles[3][3] = {{0, 0, 3}, {0, 1, 3}, {2, 2, 4}};
    // A missing group reads as -1 and so shares the row or column of the negative groups.
    const int d = SignOf(WordOf(object, "crsTkDriverGrp", -1));
    const int r = SignOf(WordOf(object, "crsTkReceiverGrp", -1));
    // Adding 1 turns the signs -1 to 1 into indexes 0 to 2. Driver 2 with no receiver is
    // kRoles[2][0], 2; driver 0 with receiver 5 is kRoles[1][2], 3; driver 0 with no receiver is
    // kRoles[1][0], 0.
    return kRoles[d + 1][r + 1];
}

std::int32_t KrulShieldZDir(KlayObject* object, bool shieldFlag)
{
    const char* text = TextOf(object, "shieldZDir");
    const bool yes = text && std::strcmp(text, "YES") == 0;
    // With the flag set the code is 2 for "YES" and 1 otherwise. Without it "YES" still gives 3,
    // so only a clear flag and no "YES" give 0.
    if (shieldFlag)
        return yes ? 2 : 1;
    return yes ? 3 : 0;
}
