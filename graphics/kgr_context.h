// KgrContext: what the drawing devices of one application share: the colour table, the registered devices,
// the tables of fonts, images (user fill patterns and markers) and grid sets, the view box of the data, and
// a cache of pens and brushes by colour index (KgrPenBrushSet) that the window device fills.
// The context owns its grid sets, fonts, images and the pen-brush set, and the colour table when it is
// told to; devices are registered, not owned.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "geometry/kgeo_box.h"
#include "graphics/kgr_handles.h"
#include "platform/gdi/gdi_objects.h"

class KgrColorResource;
class KgrDevice;
class KgrDisplayList;
class KgrFont;
class KgrGridSet;
class KgrImage;
class KgrXWinColor;

// The pen and brush of one colour index, made once by the window device.
struct KgrPenBrush {
    std::uint16_t colourIndex;
    GdiPen pen;
    GdiBrush brush;
};

// The pens and brushes of a context by colour index. Entries keep their address for the life of the set (a
// window device points at the pen and brush it selected); adding a colour index again, or a new colour
// table, changes the entry in place. The bands of one frame select colours on several threads at once, so
// every call holds the set's lock.
class KgrPenBrushSet {
public:
    KgrPenBrush* Find(std::uint16_t colourIndex);
    KgrPenBrush* Add(std::uint16_t colourIndex, GdiColor rgb);
    // The entry of the index, made with `rgb` when there is none (an entry found is left as it is).
    KgrPenBrush* FindOrAdd(std::uint16_t colourIndex, GdiColor rgb);
    // Every entry takes its index's colour in the table.
    void Recolour(const KgrXWinColor& table);

private:
    KgrPenBrush* AddHeld(std::uint16_t colourIndex, GdiColor rgb);

    std::mutex lock_;
    std::unordered_map<std::uint16_t, std::unique_ptr<KgrPenBrush>> entries_;
};

class KgrContext {
public:
    KgrContext();
    ~KgrContext();
    KgrContext(const KgrContext&) = delete;
    KgrContext& operator=(const KgrContext&) = delete;

    // Registers the device and links it to this context; answers its handle.
    std::uint16_t AddDevice(KgrDevice* device);
    int RemoveDevice(KgrDevice* device);

    // A table that is not a window table is refused (0). The table is realized with the context's colour
    // mode; owned when `owned` is 1. A table of fewer than 2 plane colours clears the link to the colour
    // resource (the resource that installs a table links itself again right after).
    int SetColorTable(KgrXWinColor* table, int owned = 0);
    KgrXWinColor* GetColorTable(int kind) const { return kind == 1 ? colourTable_ : nullptr; }
    KgrXWinColor* ColorTable() const { return colourTable_; }

    // The colour resource that installed the current table, or null (not owned).
    void SetColorResource(KgrColorResource* resource) { colourResource_ = resource; }
    KgrColorResource* ColorResource() const { return colourResource_; }
    // The allocation mode handed to colour tables, fonts and images.
    int SetColorMode(int mode)
    {
        colourMode_ = mode;
        return 1;
    }
    int ColorMode() const { return colourMode_; }

    const KgeoBox& GetViewBox() const { return viewBox_; }
    void SetViewBox(const KgeoBox& box) { viewBox_ = box; }

    // Fonts and images are owned from their registration, which sets their owner and realizes them;
    // 0xFFFF when refused (null, or one that does not realize).
    std::uint16_t AddFont(std::unique_ptr<KgrFont> font);
    std::uint16_t AddImage(std::unique_ptr<KgrImage> image);
    KgrFont* FontAt(int index) const;
    // Takes a registered font out of the table (its slot emptied) and hands it back; null for no font.
    std::unique_ptr<KgrFont> RemoveFont(int index);
    int FontCount() const { return fonts_.Count(); }
    KgrImage* ImageAt(int index) const;

    KgrGridSet* AddGridSet(int key);   // null when the key exists
    KgrGridSet* FindGridSet(int key) const;
    int NewGridSet();                  // the first key from 1 on that AddGridSet accepts
    int RemoveGridSet(int key);        // 1 deleted, 0 absent

    // The retained display list, created once by its owner; null until then.
    KgrDisplayList* CreateDisplayList(int levels, const int* bucketCounts);
    KgrDisplayList* DisplayList() const { return displayList_.get(); }

    KgrPenBrushSet& PenBrushSet() { return penBrushes_; }
    int GetDefaultDisplayMode() const { return 0; }

private:
    KgrHandleTable devices_;
    KgrHandleTable gridSets_;   // KgrGridSet, owned
    int colourMode_ = 0;
    KgrXWinColor* colourTable_ = nullptr;
    KgrColorResource* colourResource_ = nullptr;
    int colourTableOwned_ = 0;
    KgrHandleTable fonts_;      // KgrFont, owned
    KgrHandleTable images_;     // KgrImage, owned
    KgrPenBrushSet penBrushes_;
    std::unique_ptr<KgrDisplayList> displayList_;
    KgeoBox viewBox_{0, 0, 0, 0};
};
