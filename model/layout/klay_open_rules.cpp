// Open rules of layout databases: see klay_open_rules.h. The version check of the open
// (KlayDatabase::CheckVersion) is here with the version rules it applies.
#include "model/layout/klay_open_rules.h"

#include "foundation/k_config.h"
#include "foundation/k_string.h"
#include "model/layout/klay_database.h"
#include "model/layout/klay_header.h"

namespace {

// Decides whether a stored database may open, from switches kept in these variables and from
// configuration variables. The version check reads the switches at the moment of the open and may
// raise the version in the header, so they must be set beforehand. The precision and pin checks
// use configuration and their arguments only.
bool g_acceptOlder = false;
bool g_versionUpMode = false;
bool g_versionUpConfirmed = false;
int (*g_confirm)() = nullptr;

bool ConfigEquals(const char* name, const char* value)
{
    const char* set = KGetConfigVar(name);
    return set && KStrCaseCmp(set, value) == 0;
}

}  // namespace

std::int32_t KlayFormatVersionOfKind(std::int32_t kind)
{
    return kind >= 0 && kind <= 9 ? KlayFormatVersion : 0;
}

void KlaySetVersionAutoAccept(bool on)
{
    g_acceptOlder = on;
}

bool KlayVersionAutoAccept()
{
    return g_acceptOlder;
}

void KlaySetVersionUpMode(bool on)
{
    g_versionUpMode = on;
    if (!on)
        g_versionUpConfirmed = false;
}

void KlaySetVersionUpConfirmed(bool on)
{
    g_versionUpConfirmed = on;
}

void KlaySetVersionUpCallback(int (*callback)())
{
    g_confirm = callback;
}

bool KlayDatabase::CheckVersion(KlayHeader& header, std::int32_t expected)
{
    const std::int32_t stored = header.GetVersion();
    // A newer format is refused whatever the switches say: stored 1202 against expected 1201
    // fails.
    if (stored > expected)
        return false;
    if (stored == expected)
        return true;
    // Accept-older is tested first, so it needs neither the configuration variable nor a callback.
    if (g_acceptOlder) {
        header.SetVersion(expected);
        return true;
    }
    if (!g_versionUpMode || !ConfigEquals("KMTDB_VERSIONUP", "Auto") || !g_confirm)
        return false;
    // A yes is remembered and covers later databases without asking; a no is not, so the next
    // older database asks again.
    if (!g_versionUpConfirmed) {
        g_versionUpConfirmed = g_confirm() != 0;
        if (!g_versionUpConfirmed)
            return false;
    }
    header.SetVersion(expected);
    return true;
}

bool KlayCheckPrecision(std::uint8_t storedFlag, bool check, std::int32_t* precision)
{
    *precision = 0;
    if (!check)
        return true;
    if (ConfigEquals("KUE_HIGH_PRECISION", "on")) {
        *precision = 1;
        // With checking on, a flag other than 0 or 1 fails in both branches.
        return storedFlag == 1;
    }
    return storedFlag == 0;
}

std::uint32_t KlayPinLimitFor(const char* pinExpand)
{
    return pinExpand && KStrCaseCmp(pinExpand, "true") == 0 ? 1000000u : 65534u;
}

int KlayPinCountOk(std::uint32_t count)
{
    // The static is set once, so later changes to the variable have no effect. By default 65534
    // pins pass and 65535 fail.
    static const std::uint32_t limit = KlayPinLimitFor(KGetConfigVar("KUE_PINEXPAND"));
    return count <= limit ? 1 : 0;
}
