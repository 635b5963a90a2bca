// Registration and look-up of the tool bars, bitmaps, icons and dialogs of resource modules.
#include "platform/res/res_ui.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Registered tables, newest last. Used from the UI thread only.
std::vector<const ResUiTables*>& registered()
{
    // Built on first use, so tables can register during static initialization whatever the order
    // of the source files.
    static std::vector<const ResUiTables*> tables;
    return tables;
}

template <typename Resource>
const Resource* findById(const Resource* items, std::size_t count, std::uint32_t id)
{
    // The binary search needs items in ascending id order. An empty table gives end at once and so
    // null.
    const Resource* end = items + count;
    const Resource* found =
        std::lower_bound(items, end, id, [](const Resource& r, std::uint32_t value) { return r.id < value; });
    return (found != end && found->id == id) ? found : nullptr;
}

} // namespace

void ResRegisterUiTables(const ResUiTables* tables)
{
    if (tables)
        registered().push_back(tables);
}

void ResUnregisterUiTables(const ResUiTables* tables)
{
    // Removes every entry with this address, so tables registered twice disappear in one call; an
    // address not in the list changes nothing.
    std::erase(registered(), tables);
}

const ResUiTables* ResUiTablesOf(const ResModule* module)
{
    if (!module)
        return nullptr;
    const std::vector<const ResUiTables*>& all = registered();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        // Matches by name, with case, and not by module address, so two modules of one name share
        // the newest tables.
        if (std::strcmp((*it)->moduleName, module->Name()) == 0)
            return *it;
    }
    return nullptr;
}

const ResToolBar* ResFindToolBar(const ResModule* module, std::uint32_t id)
{
    const ResUiTables* tables = ResUiTablesOf(module);
    // Only the newest tables of the name are searched; an id missing there is not looked for in
    // the tables they hide.
    return tables ? findById(tables->toolBars, tables->toolBarCount, id) : nullptr;
}

const ResBlob* ResFindBitmap(const ResModule* module, std::uint32_t id)
{
    const ResUiTables* tables = ResUiTablesOf(module);
    // Bitmaps and icons have separate arrays, so one number can stand for one of each.
    return tables ? findById(tables->bitmaps, tables->bitmapCount, id) : nullptr;
}

const ResBlob* ResFindIcon(const ResModule* module, std::uint32_t id)
{
    const ResUiTables* tables = ResUiTablesOf(module);
    return tables ? findById(tables->icons, tables->iconCount, id) : nullptr;
}

const ResDialog* ResFindDialog(const ResModule* module, std::uint32_t id)
{
    const ResUiTables* tables = ResUiTablesOf(module);
    return tables ? findById(tables->dialogs, tables->dialogCount, id) : nullptr;
}
