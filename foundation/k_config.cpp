// The configuration-variable table and its lookup order.
//
// Table: 134 entries of {name, subkey below "Software\KORAL\", cached value, skip environment}:
//   40 runtime names with subkey "MT-6400 Runtime\12.0", the same 40 with "...\11.0", then "...\10.0";
//   4 names with an empty subkey (values directly in "Software\KORAL\");
//   10 debugging names with subkey "MT-6400 Runtime\Debug".
// Only DISPLAY skips the environment, so its runtime keys win over $DISPLAY; for every other runtime
// name the environment wins and 12.0 wins over 11.0 and 10.0.
#include "foundation/k_config.h"

#include "platform/registry/reg_key.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr const char* kMakerKey = "Software\\KORAL\\";

constexpr const char* kRuntimeNames[] = {
    "RMXROOT", "MT6SYSPATH", "MTHOME", "MTLOCAL", "DISPLAY", "HOME", "T6WM", "TMPDIR", "KCHPPATH", "KCSROOT",
    "KDOROOT", "KDSROOT", "KDSTPLROOT", "KFONT_PATH", "KGROUP", "KHELPROOT", "KLANG", "KLOCALROOT", "KMSGCAT",
    "KPLATFORM", "KPLSROOT", "KVTXROOT", "KSYSPATH", "KSYSROOT", "KTLROOT", "KUEROOT", "KUESVRROOT", "KUSER",
    "KuiMapStdout", "LOGNAME", "UseSocket", "KADROOT", "KLDROOT", "MT6BIN", "MT6LIB", "KTRROOT",
    "MT6_PROJECT_ROOT", "MT6ROOT", "KADMROOT", "KBINROOT",
};
constexpr const char* kRuntimeSubkeys[] = {
    "MT-6400 Runtime\\12.0", "MT-6400 Runtime\\11.0", "MT-6400 Runtime\\10.0",
};
constexpr const char* kMakerNames[] = {"KDGROOT", "KANAROOT", "KHDLROOT", "KDGSYSENV"};
constexpr const char* kDebugNames[] = {
    "RMXSERVINFO", "RMX_DIAGNOTICS", "KGR_SAVEDL", "KDEBUG", "KDEBUG_DEBUGGER", "KDEBUG_ON",
    "KSYS_DEVELOP_CONFIG", "KDS_SYSTEMLOG", "KDS_PROPSPEC", "KCHPDEBUG",
};

struct ConfigEntry {
    const char* name;
    const char* subkey;
    KString cached{-1};       // null text until a value is found
    bool skipEnvironment;
};

std::mutex& configLock()
{
    static std::mutex lock;
    return lock;
}

std::vector<ConfigEntry>& configTable()
{
    static std::vector<ConfigEntry> table = [] {
        std::vector<ConfigEntry> entries;
        for (const char* subkey : kRuntimeSubkeys) {
            for (const char* name : kRuntimeNames)
                entries.push_back({name, subkey, KString(-1), std::strcmp(name, "DISPLAY") == 0});
        }
        for (const char* name : kMakerNames)
            entries.push_back({name, "", KString(-1), false});
        for (const char* name : kDebugNames)
            entries.push_back({name, "MT-6400 Runtime\\Debug", KString(-1), false});
        return entries;
    }();
    return table;
}

// Values handed out outside the table are kept here so that every returned pointer stays valid for the
// life of the process; the set grows only by distinct values.
const char* keptForever(const std::string& value)
{
    static std::set<std::string> kept;
    return kept.insert(value).first->c_str();
}

bool isAcceptableLength(const char* value)
{
    return std::strlen(value) <= static_cast<std::size_t>(KConfigValueMax);
}

// A string value of the machine hive, expanded when it is an expandable string; nullopt for a missing
// key or value, another kind, or an overlong value.
std::optional<std::string> registryText(const std::string& keyPath, const char* valueName)
{
    const std::optional<RegKey> key = RegKey::Open(RegHive::LocalMachine, keyPath);
    if (!key)
        return std::nullopt;
    const std::optional<RegValue> value = key->QueryValue(valueName);
    if (!value || value->kind == RegKind::Dword || !isAcceptableLength(value->text.c_str()))
        return std::nullopt;
    if (value->kind == RegKind::String)
        return value->text;
    KString expanded(-1);
    if (!KExpandEnvironment(&expanded, value->text.c_str()))
        return std::nullopt;
    return std::string(expanded.Text());
}

const char* lookUpTableEntry(ConfigEntry& entry)
{
    if (entry.cached.Text())
        return entry.cached.Text();
    if (!entry.skipEnvironment) {
        const char* environment = std::getenv(entry.name);
        if (environment && isAcceptableLength(environment) && KExpandEnvironment(&entry.cached, environment))
            return entry.cached.Text();
    }
    const std::optional<std::string> text = registryText(std::string(kMakerKey) + entry.subkey, entry.name);
    if (text && entry.cached.Assign(text->c_str()))
        return entry.cached.Text();
    return nullptr;
}

// "A\B\Name" reads value Name of key "Software\KORAL\A\B"; a plain name reads "Software\KORAL" itself.
const char* lookUpMakerKey(const char* name)
{
    const char* lastBackslash = std::strrchr(name, '\\');
    std::string keyPath = kMakerKey;
    const char* valueName = name;
    if (lastBackslash) {
        keyPath.append(name, static_cast<std::size_t>(lastBackslash - name));
        valueName = lastBackslash + 1;
    }
    const std::optional<std::string> text = registryText(keyPath, valueName);
    return text ? keptForever(*text) : nullptr;
}

} // namespace

const char* KExpandEnvironment(KString* holder, const char* text)
{
    static KString shared(-1);
    KString& out = holder ? *holder : shared;
    if (!text)
        return nullptr;
    std::string result;
    for (const char* p = text; *p;) {
        const char* close = *p == '%' ? std::strchr(p + 1, '%') : nullptr;
        if (!close) {
            result += *p++;
            continue;
        }
        const std::string name(p + 1, close);
        const char* value = name.empty() ? nullptr : std::getenv(name.c_str());
        if (value) {
            result += value;
            p = close + 1;
        } else {
            result.append(p, close);   // kept as written; the closing "%" may open the next reference
            p = close;
        }
        if (result.size() > static_cast<std::size_t>(KConfigValueMax))
            return nullptr;
    }
    if (result.size() > static_cast<std::size_t>(KConfigValueMax) || !out.Assign(result.c_str()))
        return nullptr;
    return out.Text();
}

const char* KGetConfigVar(const char* name)
{
    if (!name)
        return nullptr;
    // Values are read and cached on first use, from whichever thread asks first.
    const std::lock_guard<std::mutex> reading(configLock());
    for (ConfigEntry& entry : configTable()) {
        if (std::strcmp(entry.name, name) != 0)
            continue;
        if (const char* value = lookUpTableEntry(entry))
            return value;
    }
    const char* environment = std::getenv(name);
    if (environment) {
        KString expanded(-1);
        if (!isAcceptableLength(environment) || !KExpandEnvironment(&expanded, environment))
            return nullptr;
        return keptForever(expanded.Text());
    }
    return lookUpMakerKey(name);
}

const char* KGetenv(const char* name)
{
    return KGetConfigVar(name);
}

void KResetConfigVarCache()
{
    const std::lock_guard<std::mutex> reading(configLock());
    for (ConfigEntry& entry : configTable())
        entry.cached = KString(-1);
}
