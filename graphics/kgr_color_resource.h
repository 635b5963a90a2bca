// KgrColorResource: what the colour indices of one named colour set mean. The set's table comes from the
// resource file color.rsc (a table value named by the set, three columns a row: index, colour name,
// display name); a user palette adds 128 user colours (kgr_user_palette.h). InstallColors builds a window
// colour table of all of them and installs it into a graphics context; the resource also answers display
// names and RGB values for the colour dialogs.
//
// Index space of an installed set: 0..m-1 the main entries (m = the largest index of the table + 1), then
// the 128 user colours when a user palette exists, then the e extra entries (rows -1..-8 of the table;
// they become the plane colours). Rows below -8 are ignored. An index that would make the table reach
// 0xFFFE (the fixed white and black indices) is refused: the default set is used instead, as for a table
// that is missing or malformed.
#pragma once

#include <memory>
#include <string>
#include <vector>

class KgrContext;
class KgrUserPalette;
class KgrXWinColor;
class KioRscFile;

class KgrColorResource {
public:
    struct Entry {
        std::string colourName;    // what KgrLookupColorName resolves
        std::string displayName;   // what the user sees
    };

    // Loads the set from the file at `path`, or from "$KLOCALROOT/ksys//info/color.rsc" without one.
    KgrColorResource(const char* path, const char* setName);
    ~KgrColorResource();
    KgrColorResource(const KgrColorResource&) = delete;
    KgrColorResource& operator=(const KgrColorResource&) = delete;

    // The readable path of color.rsc, or empty.
    static std::string ResolvePath(const char* path);
    int Load(const char* path, const char* setName);
    // The set's table from the open file: 1, or 0 with a message on standard error.
    int LoadTable(const char* setName);
    // Builds the colour table of the set and installs it into the context: 1, or 0 without a resource file.
    int InstallColors(KgrContext* context);
    // The display name of a main index, or the name of a user colour; null otherwise.
    const char* GetColorName(int index) const;
    // The index and the limit of indices for the colour dialogs.
    int MapColorIndex(int index, int* limit) const;
    // The nearest base colour of a user colour index; any other index unchanged.
    int GetUserColorIndex(int index);
    // 16-bit components of a base colour (main index below 24) or of a user colour: 1, else 0.
    int GetRGB(int index, int* r, int* g, int* b) const;

    int MainCount() const { return static_cast<int>(main_.size()); }
    int ExtraCount() const { return static_cast<int>(extra_.size()); }
    const Entry& Main(int i) const { return main_[static_cast<std::size_t>(i)]; }
    const Entry& Extra(int i) const { return extra_[static_cast<std::size_t>(i)]; }
    const KgrUserPalette* Palette() const { return palette_.get(); }
    const KgrXWinColor* Table() const { return table_.get(); }

private:
    void UseDefaultSet();

    std::unique_ptr<KgrUserPalette> palette_;
    std::string path_;
    std::string setName_;
    std::unique_ptr<KgrXWinColor> table_;
    std::unique_ptr<KioRscFile> file_;
    std::vector<Entry> main_;
    std::vector<Entry> extra_;
};
