// KplotLayerEntry and KplotLayerArray (see kplot_layer.h).
#include "plot/kplot_layer.h"

#include "foundation/k_config.h"
#include "foundation/k_path_search.h"

#include <cstring>

// Layer entries start with their font paths set from configuration. The path setters replace one
// only after a check, and the array hands out entries by index, growing on demand, or inserts
// copies between them.
KplotLayerEntry::KplotLayerEntry()
{
    figures.SetSize(1024);   // room for a layer of figures, reserved once
    figures.SetSize(0);
    const char* root = KGetConfigVar("KLOCALROOT");
    if (root != nullptr && root[0] != '\0') {
        const std::string font = std::string(root) + "/ksys/font/eng/_kafont0.vec";
        const std::string wide = std::string(root) + "/ksys/font/jpn/kkfont.vec";
        // Both defaults are taken or neither, so one overlong path leaves both empty.
        if (font.size() < kPathSize && wide.size() < kPathSize) {
            m_fontPath = font;
            m_wideFontPath = wide;
        }
    }
}

int KplotLayerEntry::SetPath(std::string& member, const char* path)
{
    if (path == nullptr || std::strlen(path) >= kPathSize || !KFileAccessible(path, 4))
        return 0;
    member = path;
    return 1;
}

KplotLayerEntry& KplotLayerArray::ElementAt(int index)
{
    if (index < 0)
        index = 0;
    // Growing may move the entries, so references obtained earlier must not be used after this
    // call.
    if (index >= Count())
        m_entries.resize(static_cast<std::size_t>(index) + 1);
    return m_entries[static_cast<std::size_t>(index)];
}

int KplotLayerArray::InsertAfter(int index, const KplotLayerEntry& entry)
{
    if (index < 0 || index >= Count())
        return 0;
    const KplotLayerEntry copy = entry;   // entry may live in this array, which the insertion moves
    // Inserting after the last index appends.
    m_entries.insert(m_entries.begin() + index + 1, copy);
    return 1;
}
