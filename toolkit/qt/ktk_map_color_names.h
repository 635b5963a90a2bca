// The colour names of the Qt binding: the system colour names ("ColorWindow", "ColorButtonFace", ...;
// any letter case), read from the application's Qt palette, and the table of named colours. The table
// is read from "$KLOCALROOT/ksys/info/rgb.rsc" on first use, one colour a logical line:
//
//   <red> <green> <blue> <name>     three decimal words, then the rest of the line up to a tab, "#" or the
//                                   line end as the name (blanks inside the name stay); a line that runs
//                                   out of words first, or whose numbers are not 0..255, is passed over.
//
// Names are kept lower-cased, the first line of a name wins. Without KLOCALROOT, or when the file cannot
// be opened (a warning then goes to the message stream), a built-in table of 121 colours serves. The table
// belongs to the resource directory it was read for: when KLOCALROOT names another one later (the viewer
// core names its own when it makes its first context), the next lookup reads the table again, so that the
// colour names of that directory are known. Colours resolved before keep their components.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>

struct KtkNamedColor {
    int red = 0;     // 0..255 each
    int green = 0;
    int blue = 0;
};

// The system colour index (0..20) of a system colour name, -1 for any other name.
int KtkMapFindSystemColor(const char* name);
// The 8-bit components of a system colour index, from the Qt palette of the application (the default
// palette without one).
KtkNamedColor KtkMapSystemColor(int index);

class KtkMapColorNames {
public:
    // The colour of a name (any case), null when neither the file nor the built-in table has it. Loads
    // the table on first use and after KLOCALROOT changed; the answer lasts until the next lookup.
    const KtkNamedColor* Find(const char* name);
    // True when the entries came from rgb.rsc (false: the built-in table, or not loaded yet).
    bool IsFromFile() const { return fromFile_; }
    bool IsLoaded() const { return loaded_; }
    // Forgets the table (the session's clean-up); the next Find loads it again.
    void Clear();

private:
    bool loadFile();
    void loadBuiltIn();

    std::unordered_map<std::string, KtkNamedColor> table_;
    std::optional<std::string> loadedRoot_;     // KLOCALROOT of the environment when the table was loaded
    bool loaded_ = false;
    bool fromFile_ = false;
};
