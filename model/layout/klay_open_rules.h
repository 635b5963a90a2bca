// The process-wide rules that decide whether a layout database may open: the format version of its kind,
// the version check with its upgrade switches, the precision check, and the pin limit. Unguarded process
// state, used from the thread that opens databases.
#pragma once

#include <cstdint>

// 1201 for database kinds 0 to 9, else 0.
std::int32_t KlayFormatVersionOfKind(std::int32_t kind);

// Accept-older: an older stored version is raised to the expected one in memory and accepted (the viewer's
// read command sets it before it opens a design).
void KlaySetVersionAutoAccept(bool on);
bool KlayVersionAutoAccept();
// Version-up mode: an older version may be upgraded after confirmation, when KMTDB_VERSIONUP is "Auto" and
// a confirmation callback is installed. Turning the mode off also clears the confirmed flag.
void KlaySetVersionUpMode(bool on);
void KlaySetVersionUpConfirmed(bool on);
// The confirmation callback (none by default): non-zero allows the upgrade.
void KlaySetVersionUpCallback(int (*callback)());

// Without check: accepted, precision 0. Otherwise a stored flag of 1 is accepted only when
// KUE_HIGH_PRECISION is "on" (precision 1), a flag of 0 only when it is not (precision 0).
bool KlayCheckPrecision(std::uint8_t storedFlag, bool check, std::int32_t* precision);

// 1 when count (unsigned) is within the pin limit: 1000000 when KUE_PINEXPAND is "true", else 65534,
// settled on the first call for the process.
int KlayPinCountOk(std::uint32_t count);
// The pin limit that a KUE_PINEXPAND value gives.
std::uint32_t KlayPinLimitFor(const char* pinExpand);
