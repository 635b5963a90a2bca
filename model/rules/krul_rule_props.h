// Rule properties: user properties of rule objects (net rules, net classes, electrical nets and their
// classes) read as numbers, texts or codes by the rule queries. A property entry has a kind (low two bits:
// 1 text, 2 integer word, 3 number), a signed exponent byte and a 32-bit value; a number is its value read
// as a single-precision mantissa times ten to the exponent, computed in single precision. A property of
// the wrong kind counts as missing, except for the five read by built-in id, which take the raw 32 bits as
// a single-precision value whatever the kind.
#pragma once

#include <cstdint>

class KlayObject;
class KlayPropEntry;

inline constexpr const char* KrulPropNameMaxParallelLength = "netMaxParallelLeng";

bool KrulIsNumber(const KlayPropEntry& entry);
// The number of a number entry.
float KrulNumberOf(const KlayPropEntry& entry);

// The number of a named property; 0.0 when it is missing or not a number.
float KrulPropNumber(KlayObject* object, const char* name);
float KrulPropCrosstalkIntensity(KlayObject* object);
// A number property ("voltage", "highpeakvtg", "lowpeakvtg") into *value: 1; 0 (value unchanged) when it
// is missing or not a number.
int KrulPropVoltage(KlayObject* object, float* value);
int KrulPropHighPeakVoltage(KlayObject* object, float* value);
int KrulPropLowPeakVoltage(KlayObject* object, float* value);
// Text properties "phase" and "ePotentialGrp"; null when missing or not text.
const char* KrulPropPhase(KlayObject* object);
const char* KrulPropPotentialGroup(KlayObject* object);
// Built-in properties 17 to 21 ("period", "duty", "riseTime", "voltAmplitude", "maxNoise"): the raw value
// as a single-precision real; 0.0 when missing.
float KrulPropPeriod(KlayObject* object);
float KrulPropDuty(KlayObject* object);
float KrulPropRiseTime(KlayObject* object);
float KrulPropVoltAmplitude(KlayObject* object);
float KrulPropMaxNoise(KlayObject* object);
// "netMaxParallelLeng" as an integer word (a length in database units); 0 when missing or of another kind.
std::int32_t KrulPropMaxParallelLength(KlayObject* object);
// 1 when "gndProhibit" is the text "YES" (exactly), else 0.
std::int32_t KrulPropGroundProhibit(KlayObject* object);
// The crosstalk role from the integer words "crsTkDriverGrp" (d) and "crsTkReceiverGrp" (r), each -1 when
// missing: 0 none, 1 both groups 0, 2 driver only, 3 receiver, 4 driver and receiver (see the table in
// the source).
std::int32_t KrulPropCrosstalkRole(KlayObject* object);
// The shield direction code 0-3 from an object's shield flag and its text property "shieldZDir".
std::int32_t KrulShieldZDir(KlayObject* object, bool shieldFlag);
