// System colour names on the Qt palette, the colour-name table from rgb.rsc and its built-in stand-in.
#include "toolkit/qt/ktk_map_color_names.h"

#include "foundation/k_config.h"
#include "foundation/k_string.h"
#include "toolkit/ktk_line_reader.h"
#include "toolkit/ktk_message_stream.h"

#include <QGuiApplication>
#include <QPalette>

#include <cstdio>
#include <cstdlib>
#include <strings.h>

namespace {

// The system colour names by their index (the window system's numbering) and the Qt palette colour each
// reads.
struct SystemColor {
    const char* name;
    int index;
    // The group matters as much as the role: ColorWindowText and ColorGrayText both read the Text
    // role, but the latter takes it from the Disabled group.
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// Lookups compare the index field, not the position in the table. Several names share a palette
// colour (1, 12 and 16 all read the active Dark), so a colour cannot be traced back to one index.
constexpr SystemColor kSystemColors[] = {
    {"ColorScrollBar", 0, QPalette::Active, QPalette::Mid},
    {"ColorDesktop", 1, QPalette::Active, QPalette::Dark},
    {"ColorActiveCaption", 2, QPalette::Active, QPalette::Highlight},
    {"ColorInActiveCaption", 3, QPalette::Inactive, QPalette::Mid},
    {"ColorMenu", 4, QPalette::Active, QPalette::Window},
    {"ColorWindow", 5, QPalette::Active, QPalette::Base},
    {"ColorWindowFrame", 6, QPalette::Active, QPalette::Shadow},
    {"ColorMenuText", 7, QPalette::Active, QPalette::WindowText},
    {"ColorWindowText", 8, QPalette::Active, QPalette::Text},
    {"ColorCaptionText", 9, QPalette::Active, QPalette::HighlightedText},
    {"ColorActiveBorder", 10, QPalette::Active, QPalette::Button},
    {"ColorInActiveBorder", 11, QPalette::Inactive, QPalette::Button},
    {"ColorAppWorkspace", 12, QPalette::Active, QPalette::Dark},
    {"ColorHighlight", 13, QPalette::Active, QPalette::Highlight},
    {"ColorHighlightText", 14, QPalette::Active, QPalette::HighlightedText},
    {"ColorButtonFace", 15, QPalette::Active, QPalette::Button},
    {"ColorButtonShadow", 16, QPalette::Active, QPalette::Dark},
    {"ColorGrayText", 17, QPalette::Disabled, QPalette::Text},
    {"ColorButtonText", 18, QPalette::Active, QPalette::ButtonText},
    {"ColorInActiveCaptionText", 19, QPalette::Disabled, QPalette::WindowText},
    {"ColorButtonHighlight", 20, QPalette::Active, QPalette::Light},
};

struct BuiltInColor {
    // Must be written in lower case: loadBuiltIn stores the name as it stands, while Find lowers
    // the name it looks for, so an entry with a capital letter would not be found.
    const char* name;
    // Each 0 to 255. loadBuiltIn copies them unchecked, whereas loadFile tests the range of what
    // it reads.
    int red, green, blue;
};

// The colours used when no colour-name file can be read.
constexpr BuiltInColor kBuiltInColors[] = {
    {"antiquewhite", 249, 232, 210},
    {"aquamarine", 67, 183, 186},
    {"beige", 245, 243, 215},
    {"black", 0, 0, 0},
    {"blue", 21, 53, 255},
    {"blueviolet", 121, 49, 223},
    {"brown", 152, 5, 23},
    {"cadetblue", 87, 134, 147},
    {"chartreuse", 138, 251, 23},
    {"coral", 247, 101, 65},
    {"cornflowerblue", 21, 27, 141},
    {"cyan", 87, 254, 255},
    {"darkgoldenrod", 175, 120, 23},
    {"darkgreen", 37, 65, 23},
    {"darkkhaki", 183, 173, 89},
    {"darkolivegreen", 74, 65, 23},
    {"darkorange", 248, 128, 23},
    {"darkorchid", 125, 27, 126},
    {"darksalmon", 225, 139, 107},
    {"darkseagreen", 139, 179, 129},
    {"darkslateblue", 43, 56, 86},
    {"darkslategray", 37, 56, 60},
    {"darkslategrey", 37, 56, 60},
    {"darkturquoise", 59, 156, 156},
    {"darkviolet", 132, 45, 206},
    {"deeppink", 245, 40, 135},
    {"deepskyblue", 59, 185, 255},
    {"dimgray", 70, 62, 65},
    {"dimgrey", 70, 62, 65},
    {"firebrick", 128, 5, 23},
    {"floralwhite", 255, 249, 238},
    {"forestgreen", 78, 146, 88},
    {"gold", 212, 160, 23},
    {"goldenrod", 237, 218, 116},
    {"gray", 115, 111, 110},
    {"green", 95, 251, 23},
    {"gray80", 204, 204, 204},
    {"greenyellow", 177, 251, 23},
    {"gray90", 226, 227, 225},
    {"hotpink", 246, 96, 171},
    {"honeydew", 240, 255, 240},
    {"indianred", 94, 34, 23},
    {"indianred1", 255, 106, 106},
    {"khaki", 173, 169, 110},
    {"lavender", 227, 228, 250},
    {"lavenderblush", 253, 238, 244},
    {"lawngreen", 135, 247, 23},
    {"lemonchiffon", 255, 248, 198},
    {"lightblue", 173, 223, 255},
    {"lightcoral", 231, 116, 113},
    {"lightcyan", 224, 255, 255},
    {"lightgoldenrod", 236, 216, 114},
    {"lightgray", 160, 159, 157},
    {"lightgrey", 160, 159, 157},
    {"lightpink", 250, 175, 186},
    {"lightsalmon", 249, 150, 107},
    {"lightseagreen", 62, 169, 159},
    {"lightskyblue", 130, 202, 250},
    {"lightslateblue", 115, 106, 255},
    {"lightslategray", 109, 123, 141},
    {"lightslategrey", 109, 123, 141},
    {"lightsteelblue", 114, 143, 206},
    {"lightyellow", 255, 254, 220},
    {"limegreen", 65, 163, 23},
    {"magenta", 244, 62, 255},
    {"maroon", 129, 5, 65},
    {"mediumaquamarine", 52, 135, 129},
    {"mediumblue", 21, 45, 198},
    {"mediumforestgreen", 52, 114, 53},
    {"mediumgoldenrod", 204, 185, 84},
    {"mediumorchid", 176, 72, 181},
    {"mediumpurple", 132, 103, 215},
    {"mediumpurple1", 171, 103, 255},
    {"mediumseagreen", 48, 103, 84},
    {"mediumslateblue", 94, 90, 128},
    {"mediumspringgreen", 52, 128, 23},
    {"mediumturquoise", 72, 204, 205},
    {"mediumvioletred", 202, 34, 107},
    {"midnightblue", 21, 27, 84},
    {"mintcream", 245, 255, 249},
    {"mistyrose", 253, 225, 221},
    {"navajowhite", 253, 218, 163},
    {"navy", 21, 5, 103},
    {"navyblue", 21, 5, 103},
    {"olivedrab", 101, 128, 23},
    {"orange", 248, 122, 23},
    {"orangered", 246, 56, 23},
    {"orchid", 229, 125, 237},
    {"palegoldenrod", 237, 228, 158},
    {"palegreen", 121, 216, 103},
    {"paleturquoise", 174, 235, 236},
    {"palevioletred", 209, 101, 135},
    {"papayawhip", 254, 236, 207},
    {"peachpuff", 252, 213, 176},
    {"pink", 250, 175, 190},
    {"plum", 185, 59, 143},
    {"powderblue", 173, 220, 227},
    {"red", 246, 34, 23},
    {"rosybrown", 179, 132, 129},
    {"royalblue", 43, 96, 222},
    {"saddlebrown", 126, 49, 23},
    {"salmon", 225, 139, 107},
    {"sandybrown", 238, 154, 77},
    {"seagreen", 78, 137, 117},
    {"seagreen1", 84, 255, 159},
    {"sienna", 138, 65, 23},
    {"skyblue", 102, 152, 255},
    {"slateblue", 115, 124, 161},
    {"slategray", 101, 115, 131},
    {"springgreen", 74, 160, 44},
    {"steelblue", 72, 99, 160},
    {"tan", 216, 175, 121},
    {"thistle", 210, 185, 211},
    {"turquoise", 67, 198, 219},
    {"violet", 141, 56, 201},
    {"violetred", 233, 53, 138},
    {"wheat", 243, 218, 169},
    {"white", 255, 255, 255},
    {"whitesmoke", 244, 244, 243},
    {"yellow", 255, 252, 23},
    {"yellowgreen", 82, 208, 23},
};

// Applied to the names read from the file and to the names looked up, which makes the lookup
// ignore case: "LightBlue" finds "lightblue".
std::string lowerCased(const char* name)
{
    KString text(name);
    text.ToLower();
    return text.Text();
}

}  // namespace

// Case is ignored, so "colorgraytext" gives 17. A null or unknown name gives -1, which no table
// entry uses. The result is the index that KtkMapSystemColor takes.
int KtkMapFindSystemColor(const char* name)
{
    for (const SystemColor& c : kSystemColors) {
        if (name && strcasecmp(name, c.name) == 0)
            return c.index;
    }
    return -1;
}

KtkNamedColor KtkMapSystemColor(int index)
{
    // The palette is fetched on every call, so a changed palette shows in the next lookup. Before
    // the application object exists, a default QPalette stands in for it.
    const QPalette palette = qGuiApp ? QGuiApplication::palette() : QPalette();
    for (const SystemColor& c : kSystemColors) {
        if (c.index == index) {
            const QColor colour = palette.color(c.group, c.role);
            return {colour.red(), colour.green(), colour.blue()};
        }
    }
    // An index outside the table, such as the -1 of a failed name lookup, gives a
    // default-constructed colour and no error.
    return {};
}

// The first lookup loads the table; later ones reuse it until KLOCALROOT changes. The result
// points into table_ and dies with its entry when Clear runs, which a later Find may trigger, so
// callers should copy the colour rather than keep the pointer.
const KtkNamedColor* KtkMapColorNames::Find(const char* name)
{
    // The environment is where KLOCALROOT changes while a process runs (the registry's value is read
    // with the file); getenv keeps this check cheap enough for every lookup.
    const char* root = std::getenv("KLOCALROOT");
    // An optional keeps an unset variable apart from an empty one. If the table was loaded under
    // /a and the variable now says /b, or is unset, the table is dropped and loaded anew below.
    if (loaded_ && loadedRoot_ != (root ? std::optional<std::string>(root) : std::nullopt))
        Clear();
    if (!loaded_) {
        // Set before the attempt and whatever its outcome, so a missing file is tried and warned
        // about once and not at every lookup.
        loaded_ = true;
        if (root)
            loadedRoot_ = root;
        fromFile_ = loadFile();
        // The built-in colours replace the file and do not add to it: once the file has been
        // opened, a name it lacks is not found, even if the built-in table has it.
        if (!fromFile_)
            loadBuiltIn();
    }
    auto found = table_.find(lowerCased(name));
    return found == table_.end() ? nullptr : &found->second;
}

// Returns to the state before the first lookup, so the next Find loads again. The remembered root
// has to go as well, because Find assigns it only when the variable is set.
void KtkMapColorNames::Clear()
{
    table_.clear();
    loadedRoot_.reset();
    loaded_ = fromFile_ = false;
}

void KtkMapColorNames::loadBuiltIn()
{
    for (const BuiltInColor& c : kBuiltInColors)
        table_.emplace(c.name, KtkNamedColor{c.red, c.green, c.blue});
}

// Reads rgb.rsc; false (nothing kept) when KLOCALROOT is unset or the file cannot be opened.
bool KtkMapColorNames::loadFile()
{
    // An unset root fails silently, while a file that cannot be opened is reported with its path.
    // Both return false, and Find then turns to the built-in colours.
    const char* root = KGetConfigVar("KLOCALROOT");
    if (!root)
        return false;
    const std::string path = std::string(root) + "/ksys/info/rgb.rsc";
    KtkLineReader reader;
    if (!reader.Open(path.c_str())) {
        KtkMessageStream << "Warning: KtkMapSession: Open failed for \"" << path << "\"\n"
                         << "         Use default RGB color values.\n";
        KtkMessageStream.flush();
        return false;
    }
    while (reader.ReadLine()) {
        int status = 0;
        int rgb[3];
        bool complete = true;
        for (int& component : rgb) {
            const char* word = reader.NextToken(status, 0);
            // Once a component is missing, not a number or outside 0 to 255, complete stays false
            // for the rest of the line. rgb starts uninitialised, and its values are used only
            // when all three have passed.
            complete = complete && word && std::sscanf(word, "%d", &component) == 1 && component >= 0 &&
                       component <= 255;
        }
        // The name follows the numbers: "255 250 250 snow" adds snow, while "300 0 0 x" is skipped
        // without a message and reading goes on with the next line.
        const char* name = complete ? reader.NextToken(status, 1) : nullptr;
        // emplace does not overwrite, so of two lines whose names differ at most in case the first
        // one counts.
        if (name)
            table_.emplace(lowerCased(name), KtkNamedColor{rgb[0], rgb[1], rgb[2]});
    }
    // Opening the file is what counts as success, however many of its lines gave a colour.
    return true;
}
