// Configuration variables: the one lookup through which every root directory, search path and switch of
// the design system reaches the program. A variable of the fixed table (k_config.cpp) is looked up in its
// cached value, then the process environment, then the runtime keys that the design system's installer
// writes below "Software\KORAL\" in the machine hive of the registry (newest runtime first); a found value
// is cached for the life of the process. Other names come from the environment, then directly from the
// registry below "Software\KORAL\" ("Sub\Key\Name" selects a key and value). Environment values and
// expandable registry strings have their %NAME% references expanded.
// Values longer than KConfigValueMax bytes (before or after expansion) are refused as if unset.
// Unlocked process-wide state: used from the UI thread only.
#pragma once

#include "foundation/k_string.h"

constexpr int KConfigValueMax = 32767;

// The value of a configuration variable, or null when it is set nowhere. The text stays valid for the
// life of the process; the caller does not free it.
const char* KGetConfigVar(const char* name);
const char* KGetenv(const char* name);

// Expands the %NAME% references of text from the process environment (an unknown or unterminated
// reference stays as it is) into holder, or into a shared buffer replaced by the next such call when
// holder is null. Returns the expansion, or null when text is null or the result would exceed
// KConfigValueMax bytes.
const char* KExpandEnvironment(KString* holder, const char* text);

// Forgets every cached value, so that tests can change the environment and the registry between lookups.
void KResetConfigVarCache();
