// Docking records in the registry: saving, loading, removal of one bar and of the whole layout.
#include "toolkit/qt/ktk_map_dock_state.h"

#include "platform/registry/reg_key.h"

#include <algorithm>

namespace {

// Keeps the layout of bars in the current user's registry, as numbered bar sections and one
// summary with their count and the screen size. Loading reads the summary first and then as many
// sections as it names; saving writes the sections first, numbers them without gaps and records
// the count last. Deletion depends on that unbroken numbering, as it climbs from 0 until a section
// cannot be deleted. Removing a single bar combines these: load, edit the records in memory,
// delete the stored layout and save the rest.
std::string section(const std::string& base, const char* prefix, const char* suffix)
{
    return base + "\\" + prefix + suffix;
}

// With the base "Software\App\Main", the prefix CTRLBAR and index 2 this gives
// "Software\App\Main\CTRLBAR-Bar2".
std::string barSection(const std::string& base, const char* prefix, int index)
{
    return section(base, prefix, ("-Bar" + std::to_string(index)).c_str());
}

void setDword(const std::string& key, const std::string& name, std::uint32_t value)
{
    RegSetValue(RegHive::CurrentUser, key, name, RegValue::Dword(value));
}

// A value of another kind is treated like a missing one and gives the fallback.
std::uint32_t dword(const RegKey& key, const std::string& name, std::uint32_t fallback)
{
    auto value = key.QueryValue(name);
    return value && value->kind == RegKind::Dword ? value->dword : fallback;
}

// A missing value gives an empty string, so callers cannot tell it from a stored empty name.
std::string text(const RegKey& key, const std::string& name)
{
    auto value = key.QueryValue(name);
    return value && value->kind != RegKind::Dword ? value->text : std::string();
}

// Row breaks (0 entries) between the first and the last entry go: the bars are saved as one row.
void dropInnerRowBreaks(std::vector<std::uint32_t>& bars)
{
    // With fewer than three entries there is nothing between the first and the last.
    if (bars.size() < 3)
        return;
    // The outer entries stay whatever they are: 0, 5, 0, 7, 0 becomes 0, 5, 7, 0.
    std::vector<std::uint32_t> kept{bars.front()};
    for (std::size_t i = 1; i + 1 < bars.size(); ++i) {
        if (bars[i] != 0)
            kept.push_back(bars[i]);
    }
    kept.push_back(bars.back());
    bars = std::move(kept);
}

}  // namespace

bool KtkMapBarInfo::Save(const std::string& base, const char* prefix, int index, const KtkMapBarNamer& nameOf) const
{
    // A dock bar whose entries are all 0 holds nothing and is not written. The false result tells
    // the caller that this index is still free.
    const bool holdsBars = std::any_of(bars.begin(), bars.end(), [](std::uint32_t id) { return id != 0; });
    if (IsDockBar() && !holdsBars)
        return false;
    const std::string key = barSection(base, prefix, index);
    // The old section goes first; otherwise entries of a longer earlier list, or an old name,
    // would survive beside the new values.
    RegDeleteKey(RegHive::CurrentUser, key);
    setDword(key, "BarID", barId);
    setDword(key, "Visible", visible);
    setDword(key, "Horz", horizontal);
    setDword(key, "Floating", floating);
    setDword(key, "Docking", docking);
    setDword(key, "MRUWidth", static_cast<std::uint32_t>(mruWidth));
    setDword(key, "XPos", static_cast<std::uint32_t>(position.x));
    setDword(key, "YPos", static_cast<std::uint32_t>(position.y));
    if (!docking) {
        setDword(key, "Bars", static_cast<std::uint32_t>(bars.size()));
        for (std::size_t i = 0; i < bars.size(); ++i)
            setDword(key, "Bar#" + std::to_string(i), bars[i]);
    }
    // A name already in the record wins, and nameOf is not asked.
    if (!barName.empty()) {
        RegSetValue(RegHive::CurrentUser, key, "BarName", RegValue::String(barName));
        return true;
    }
    if (floating) {
        // The bar floating in this dock bar: the last position before the trailing empty entries.
        std::size_t count = bars.size();
        // For 0, 5, 0 the count drops from 3 to 2, which leaves position 1 with bar 5 as the last
        // one looked at.
        while (count > 0 && (bars[count - 1] == 0 || bars[count - 1] == kKtkMapFloatingMark))
            --count;
        // Each pass overwrites the same value, so the last identifier up to 0xFFFF decides: with
        // 0, 5, 7, 0 the name of 7 remains. If that one has no name, the value is removed again.
        for (std::size_t i = 1; i < count; ++i) {
            if (bars[i] > 0xFFFF)
                continue;
            const char* name = nameOf ? nameOf(bars[i]) : nullptr;
            if (name)
                RegSetValue(RegHive::CurrentUser, key, "BarName", RegValue::String(name));
            else
                RegDeleteValue(RegHive::CurrentUser, key, "BarName");
        }
    } else if (bars.size() > 1) {
        // The name carries the position of its bar in the list, so row breaks leave gaps in the
        // numbering. Only the low 16 bits of an entry are used for the lookup.
        for (std::size_t j = 0; j < bars.size(); ++j) {
            const char* name = nameOf && bars[j] != 0 ? nameOf(bars[j] & 0xFFFF) : nullptr;
            if (name)
                RegSetValue(RegHive::CurrentUser, key, "BarName#" + std::to_string(j), RegValue::String(name));
        }
    }
    return true;
}

bool KtkMapBarInfo::Load(const std::string& base, const char* prefix, int index)
{
    // Without a section the record stays as it was.
    auto key = RegKey::Open(RegHive::CurrentUser, barSection(base, prefix, index));
    if (!key)
        return false;
    barId = dword(*key, "BarID", 0);
    visible = dword(*key, "Visible", 1) != 0;
    horizontal = dword(*key, "Horz", 1) != 0;
    floating = dword(*key, "Floating", 0) != 0;
    docking = dword(*key, "Docking", 0) != 0;
    mruWidth = static_cast<int>(dword(*key, "MRUWidth", 32767));
    // The fallback 0xFFFFFFFF turns into -1 as a signed number, so a missing position reads as -1,
    // -1.
    position = {static_cast<int>(dword(*key, "XPos", 0xFFFFFFFF)), static_cast<int>(dword(*key, "YPos", 0xFFFFFFFF))};
    bars.clear();
    barNames.clear();
    barName = text(*key, "BarName");
    if (!docking) {
        // A count past what any frame holds is damage: the list stops at the values present.
        const std::uint32_t count = dword(*key, "Bars", 0);
        for (std::uint32_t i = 0; i < count && i < 4096; ++i) {
            auto value = key->QueryValue("Bar#" + std::to_string(i));
            if (!value || value->kind != RegKind::Dword)
                break;
            bars.push_back(value->dword);
        }
        if (!floating) {
            // A position without a stored name adds an empty string, so that barNames[j] still
            // belongs to bars[j].
            for (std::uint32_t j = 0; j < count && j < 4096; ++j)
                barNames.push_back(text(*key, "BarName#" + std::to_string(j)));
        }
    }
    // An identifier of 0 reports failure, though the other fields have been filled by then.
    return barId != 0;
}

// App and Main give "Software\App\Main". A null part counts as empty, but its separator stays.
std::string KtkMapDockState::BasePath(const char* registryKey, const char* profile)
{
    return std::string("Software\\") + (registryKey ? registryKey : "") + "\\" + (profile ? profile : "");
}

// The comparison is exact, including case; a null name is never found.
bool KtkMapDockState::HasFloatingRecord(const char* name) const
{
    return name && std::any_of(records_.begin(), records_.end(),
                               [name](const KtkMapBarInfo& r) { return r.floating && r.barName == name; });
}

void KtkMapDockState::Load(const std::string& base, const char* prefix)
{
    // Old records go even when no summary exists, so a failed load leaves an empty list, while
    // screenSize keeps its value.
    records_.clear();
    auto summary = RegKey::Open(RegHive::CurrentUser, section(base, prefix, "-Summary"));
    if (!summary)
        return;
    const std::uint32_t count = dword(*summary, "Bars", 0);
    screenSize = {static_cast<int>(dword(*summary, "ScreenCX", 0)), static_cast<int>(dword(*summary, "ScreenCY", 0))};
    for (std::uint32_t i = 0; i < count && i < 4096; ++i) {
        KtkMapBarInfo record;
        // The record is added whether or not its section could be read, so record i still stands
        // for section i.
        record.Load(base, prefix, static_cast<int>(i));
        records_.push_back(std::move(record));
    }
}

// This also changes the records in memory, since the inner row breaks are taken out of them for
// good.
void KtkMapDockState::Save(const std::string& base, const char* prefix, const KtkMapBarNamer& nameOf)
{
    int n = 0;
    for (KtkMapBarInfo& record : records_) {
        if (record.IsDockBar())
            dropInnerRowBreaks(record.bars);
        // The number moves on only after a section was written: if the second of three records is
        // skipped, the others become Bar0 and Bar1 and the summary counts 2.
        if (record.Save(base, prefix, n, nameOf))
            ++n;
    }
    const std::string key = section(base, prefix, "-Summary");
    setDword(key, "Bars", static_cast<std::uint32_t>(n));
    setDword(key, "ScreenCX", static_cast<std::uint32_t>(screenSize.x));
    setDword(key, "ScreenCY", static_cast<std::uint32_t>(screenSize.y));
}

bool KtkMapDeleteBarState(const char* registryKey, const char* profile)
{
    const std::string base = KtkMapDockState::BasePath(registryKey, profile);
    // The summary decides whether a layout exists: if it cannot be deleted, the bar sections are
    // left alone.
    if (!RegDeleteKey(RegHive::CurrentUser, section(base, "CTRLBAR", "-Summary")))
        return false;
    // The work is done in the condition, which ends the loop at the first number that cannot be
    // deleted.
    for (int i = 0; RegDeleteKey(RegHive::CurrentUser, barSection(base, "CTRLBAR", i)); ++i) {
    }
    return true;
}

void KtkMapRemoveBarState(const char* dockName, const char* registryKey, const char* profile, KtkWidgetBase*)
{
    const std::string base = KtkMapDockState::BasePath(registryKey, profile);
    const std::string name = dockName ? dockName : "";
    KtkMapDockState state;
    state.Load(base, "CTRLBAR");
    // The identifiers are those of the saved run: the names stand in for the bars that are gone.
    std::vector<std::pair<std::uint32_t, std::string>> savedNames;
    bool found = false;
    std::uint32_t removedId = 0;
    auto& records = state.Records();
    for (auto it = records.begin(); it != records.end();) {
        // Noted before a possible erase, so the list covers the removed bar too.
        if (!it->barName.empty())
            savedNames.emplace_back(it->barId, it->barName);
        if (it->barName == name) {
            // Every record of this name is dropped, but only a docking one supplies the identifier
            // to look for in the dock bars.
            if (it->docking) {
                removedId = it->barId;
                found = true;
            }
            it = records.erase(it);
        } else {
            ++it;
        }
    }
    // Without such a docking record the registry stays untouched, even if other records were
    // dropped in memory.
    if (!found)
        return;
    for (KtkMapBarInfo& record : records) {
        if (!record.IsDockBar())
            continue;
        // Only the low 16 bits are compared, so an entry 0x1E805 matches the identifier 0xE805.
        auto entry = std::find_if(record.bars.begin(), record.bars.end(),
                                  [removedId](std::uint32_t id) { return (id & 0xFFFF) == (removedId & 0xFFFF); });
        if (entry == record.bars.end())
            continue;
        record.bars.erase(entry);
        // The name list has to lose its entry as well, or the names behind it would no longer line
        // up with the bars.
        auto named = std::find(record.barNames.begin(), record.barNames.end(), name);
        if (named != record.barNames.end())
            record.barNames.erase(named);
        // Only the first dock bar that holds the bar is changed.
        break;
    }
    // The new layout can have fewer sections than the old one, so all are deleted first; otherwise
    // the highest numbers would stay behind.
    KtkMapDeleteBarState(registryKey, profile);
    // The pointers handed out point into savedNames, which does not change while Save runs, so
    // they stay valid for as long as Save uses them.
    state.Save(base, "CTRLBAR", [&savedNames](std::uint32_t id) -> const char* {
        for (const auto& [savedId, savedName] : savedNames)
            if (savedId == id)
                return savedName.c_str();
        return nullptr;
    });
}
