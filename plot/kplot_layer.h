// KplotLayerEntry: one plot layer of the plot core: its figures and the attributes with which the
// conversion draws them (drawing mode, fill, pen, line type, placement, dashes, hatching, fonts and the
// layer number). The entry does not own its figures: the plot core deletes them after each page, so a
// copy of an entry shares them. KplotLayerArray: the plot core's layers in plotting order.
//
// The font paths are bounded: a path of 256 bytes or more, or one that names no readable file, is refused
// and the previous path stays. Without KLOCALROOT the default paths are empty.
#pragma once

#include "foundation/k_arrays.h"
#include "geometry/kgeo_figure.h"

#include <cstdint>
#include <string>
#include <vector>

struct KplotLayerEntry {
    static constexpr int kPathSize = 256;

    KplotLayerEntry();

    KObjArray<KgeoFigure> figures;
    std::int32_t drawingMode = 3;
    std::int32_t fill = 0;
    std::int32_t pen = 1;
    std::int32_t lineType = 1;
    std::int32_t placementOff = 0;
    double scale = 1.0;
    std::int32_t mirrorMode = 0;
    std::int32_t rotation = 0;
    std::int32_t offsetX = 0;
    std::int32_t offsetY = 0;
    std::int32_t lineWidth = 0;
    std::int32_t dashKind = 0;
    std::int32_t dashTable[8] = {10, 3, 20, 3, 3, 20, 3, 3};
    std::int32_t hatchWidth = 0;
    std::int32_t hatchAngle = 0;
    std::int32_t crossHatchAngle = 0;
    std::int32_t penWidth = 0;
    std::int32_t layerNumber = 0;

    const char* FontPath() const { return m_fontPath.c_str(); }
    const char* WideFontPath() const { return m_wideFontPath.c_str(); }
    // 1 when the path was taken, 0 when refused (too long, or not a readable file).
    int SetFontPath(const char* path) { return SetPath(m_fontPath, path); }
    int SetWideFontPath(const char* path) { return SetPath(m_wideFontPath, path); }
    // Deletes the figures and empties the list.
    void DeleteFigures() { figures.DeleteAll(); }

private:
    static int SetPath(std::string& member, const char* path);

    std::string m_fontPath;
    std::string m_wideFontPath;
};

class KplotLayerArray {
public:
    int Count() const { return static_cast<int>(m_entries.size()); }
    // The entry at index (a negative index counts as 0), the array growing to reach it.
    KplotLayerEntry& ElementAt(int index);
    KplotLayerEntry& operator[](int index) { return m_entries[static_cast<std::size_t>(index)]; }
    const KplotLayerEntry& operator[](int index) const { return m_entries[static_cast<std::size_t>(index)]; }
    // A copy of entry placed directly after index (0 to count - 1); 1, else 0.
    int InsertAfter(int index, const KplotLayerEntry& entry);
    void Clear() { m_entries.clear(); }

private:
    std::vector<KplotLayerEntry> m_entries;
};
