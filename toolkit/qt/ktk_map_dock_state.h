// The docking layout of an application window's bars, kept in the current user's registry between runs.
// One record per bar of the frame: the tool bars, and the frame's dock bars (one per side; their list of
// bar identifiers holds 0 at the start and between rows). Tool bar identifiers are handed out at run time
// and differ between runs, so every record also carries docking names: a tool bar's own name, and for a
// dock bar the names of the bars it holds, position by position. Applying a layout finds bars by name.
//
// Registry layout, under HKEY_CURRENT_USER\Software\<registry key>\<profile> (KtkMapSession's key):
//   CTRLBAR-Summary        Bars (DWORD: record sections written), ScreenCX, ScreenCY (DWORD)
//   CTRLBAR-Bar<n>         BarID, Visible, Horz, Floating, Docking, MRUWidth, XPos, YPos (DWORD);
//                          Bars (DWORD) and Bar#<i> (DWORD) for a dock bar's identifier list;
//                          BarName (string): a tool bar's name, or the bar floating in a floating dock bar;
//                          BarName#<i> (string): a docked dock bar's name at position i.
#pragma once

#include "foundation/kgeo_point.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class KtkWidgetBase;

// The identifiers of the frame's dock bars, by side (0 left, 1 right, 2 top, 3 bottom).
constexpr std::uint32_t KtkMapDockBarId(int side)
{
    constexpr std::uint32_t ids[4] = {0xE81C, 0xE81D, 0xE81B, 0xE81E};
    return side >= 0 && side < 4 ? ids[side] : 0;
}
// The mark added to a docked position of a bar that floats now.
constexpr std::uint32_t kKtkMapFloatingMark = 0x10000;

// Answers the docking name of the tool bar with an identifier, null when no tool bar has it.
using KtkMapBarNamer = std::function<const char*(std::uint32_t id)>;

struct KtkMapBarInfo {
    std::uint32_t barId = 0;
    bool visible = true;
    bool floating = false;
    bool horizontal = true;
    bool docking = false;           // a tool bar (it can be docked); a dock bar has neither flag
    KgeoPoint position{-1, -1};
    int mruWidth = 32767;
    std::vector<std::uint32_t> bars;   // a dock bar's identifiers, 0 between rows
    std::string barName;
    std::vector<std::string> barNames;

    bool IsDockBar() const { return !floating && !docking; }
    // Writes the record's section; false (nothing written) for a dock bar that holds no bar.
    bool Save(const std::string& base, const char* prefix, int index, const KtkMapBarNamer& nameOf) const;
    // Reads the record's section; false when it has no bar identifier.
    bool Load(const std::string& base, const char* prefix, int index);
};

class KtkMapDockState {
public:
    // The registry path of a key and profile: Software\<key>\<profile>.
    static std::string BasePath(const char* registryKey, const char* profile);

    void Clear() { records_.clear(); }
    void AddRecord(KtkMapBarInfo record) { records_.push_back(std::move(record)); }
    int GetRecordCount() const { return static_cast<int>(records_.size()); }
    KtkMapBarInfo& GetRecord(int i) { return records_[static_cast<std::size_t>(i)]; }
    std::vector<KtkMapBarInfo>& Records() { return records_; }
    bool HasFloatingRecord(const char* name) const;
    KgeoPoint screenSize{0, 0};

    // A missing summary gives an empty state; records that fail to load keep their defaults.
    void Load(const std::string& base, const char* prefix);
    // Dock bars lose the row breaks between their first and last entries (one row each).
    void Save(const std::string& base, const char* prefix, const KtkMapBarNamer& nameOf);

private:
    std::vector<KtkMapBarInfo> records_;
};

// Removes the saved layout ("CTRLBAR-Summary" and the record sections "CTRLBAR-Bar0", 1, ... up to the
// first missing one); false when there was no summary.
bool KtkMapDeleteBarState(const char* registryKey, const char* profile);
// Forgets one tool bar's saved place: its records go, and the first dock bar holding it drops it; the
// layout is written again. Nothing changes when no saved record has the name.
void KtkMapRemoveBarState(const char* dockName, const char* registryKey, const char* profile, KtkWidgetBase* window);
