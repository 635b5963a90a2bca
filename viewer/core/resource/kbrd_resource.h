// KbrdResource: the board-environment settings of the user environment (board.rsc) and the library names
// (library.rsc). The viewer takes one value from them, the unit of board.rsc, which is the default display
// unit and the unit of coordinates in reader warnings (KbrdBoardUnit); the other settings are read by the
// same rules as the design system's editor reads them and dropped with the object.
//
// board.rsc is the first one found at the user-environment places (kio_plotter_resource.h); when that one
// cannot be read, no other place is tried. A setting that is missing, "-", of another kind or outside its
// accepted values keeps its default unless its rule says otherwise (kbrd_resource.cpp lists every rule).
#pragma once

#include "foundation/k_arrays.h"
#include "viewer/core/resource/kbrd_rsc_reader.h"

#include <array>
#include <memory>
#include <vector>

// One rule of uneditableLayer / pnlUneditableLayer.
struct KbrdUneditableLayer {
    std::int32_t layerClass = 0;   // 1 conductive, 2 non-conductive, 3 system
    KString name;
    std::int32_t documentation = 0;
    std::int32_t scope = 0;        // 1 all, 2 incomplete
};

// library.rsc: the names of the library databases by kind.
class KbrdLibraryResource {
public:
    enum Kind { Part, Package, Footprint, Searcher, Technology, DesignRule, ManufactureRule, PanelTemplate,
                AnalysisRule, KindCount };
    KbrdLibraryResource();

    // Opens the path, or the first candidate that exists when it is null, and reads the nine lists: 1, or 0
    // when no readable file was found (the found place still tells where one was).
    int Open(const char* path);
    // 1 after closing the reader, 0 when none was open.
    int Close();
    // Reads a list under its name: a text gives one name, a table the first cell of each row; 1 when the
    // list is not empty afterwards.
    int ReadList(KStringArray& list, const char* name);

    int FoundPlace() const { return foundPlace_; }   // 0 none, 1 HOME, 2 MT6_PROJECT_ROOT, 3 KUEROOT
    bool FoundAtHome() const { return foundPlace_ == 1; }
    bool FoundAtProject() const { return foundPlace_ == 2; }
    bool FoundAtUserEnv() const { return foundPlace_ == 3; }
    // The candidate path of a place (1 to 3); null when empty.
    const char* CandidatePath(int place) const;
    const KStringArray& List(Kind kind) const { return lists_[kind]; }

private:
    int foundPlace_ = 0;
    std::array<KString, 3> candidates_;
    std::array<KStringArray, KindCount> lists_;
    std::unique_ptr<KbrdRscReader> reader_;
};

class KbrdResource : public KbrdRscReader {
public:
    static constexpr int kFontCount = 8;
    static constexpr int kTableSize = 100;
    static constexpr int kLabelCount = 29;
    static constexpr int kColumnCount = 14;
    static constexpr int kTextLimit = 1024;   // texts of the fixed buffers are taken only when shorter

    KbrdResource();
    ~KbrdResource() override;

    // Finds, opens, parses and closes board.rsc: 1 when one was found and parsed.
    int ReadBoardRsc();
    // Reads every setting from the open file in the design system's order: 1, or 0 without an open file.
    int Parse();
    // Reads library.rsc once: 1 when it was read (now or before).
    int OpenLibraryRsc();
    // The hole-text labels back to 29 empty texts.
    void ResetHoleLabels();

    // The settings (defaults from the constructor).
    std::uint32_t flags = 1;
    std::unique_ptr<KbrdLibraryResource> library;
    KString libraryCandidate;
    KString path;
    std::array<KString, kFontCount> fonts;
    std::array<KString, kTableSize> tones;
    std::array<KString, kTableSize> hatches;
    std::array<std::int32_t, kTableSize> hatchPitch{};
    std::array<std::int32_t, kTableSize> hatchAngle{};
    std::int32_t unit = 0;
    std::int32_t subUnit = 1;
    std::int32_t trapSize = 10;
    std::int32_t undoSize = 10;
    std::int32_t reqPageSize = 1000;
    std::int32_t precision = 3;
    double zoomRatio = 0.7;
    double panRatio = 0.2;
    double errorZoomRatio = 0.7;
    std::int32_t compactCondition = 100;
    std::int32_t termSizeForView = 10;
    std::int32_t infoLimitSize = 500;
    std::int32_t coordLocationFont = 0;
    std::int32_t canvasScaleFont = 0;
    std::int32_t requestFont = 0;
    // dot, plus, asterisk, circle, cross, flag, hourglass
    std::array<std::int16_t, 7> markerSizes{1, 5, 5, 5, 10, 15, 20};
    // (modified, approved, false, question, needModif) x (Alive, Dead, Modif)
    std::array<std::int16_t, 15> errorMarkColours{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    std::int32_t clrLndDrawMode = 0;
    // unclinePointLimitEasy, unclinePointLimitTerm, unclineLengthLimitPin, unclineSwappableLimit
    std::array<std::int32_t, 4> unclineLimits{100, 0, 5, 0};
    std::int32_t fwrdAnnoNetListKind = 0;
    KString fwrdAnnoNetList;
    std::int32_t fwrdAnnoSheetFrom = 0;
    std::int32_t fwrdAnnoSheetTo = 0;
    // Switches of the annotation and editing commands, by name, 0 or 1 (the on/off settings that set no bit).
    std::vector<std::pair<const char*, std::int32_t>> switches;
    KString temporaryPartList;
    KString destCompIdSuffix;
    KString elecRefheader;
    KString noUseENetHeader;
    std::int32_t photoErrorSurface = 1;
    std::int32_t requestCmpdiff = 0;
    KString nonconductivedrcPc;
    KString nonconductivedrcUnix;
    KString layerColorDir;
    KString expressionForCapacitor;
    std::vector<KbrdUneditableLayer> uneditableLayers;
    std::vector<KbrdUneditableLayer> pnlUneditableLayers;
    std::int32_t layerNameDisp = 0;
    KStringArray roughRouteLayers;
    KStringArray lowlightColours;
    double decouplingDistance = 0.0;
    std::array<std::int32_t, kColumnCount> layerSettingsColumns{};
    KStringArray mounterNames;
    KString boardDiffAnalyzeFilePrefix;
    std::array<KString, kLabelCount> holeLabels;

private:
    void ReadFontTable();
    void ReadIndexedTable(const char* name, std::array<KString, kTableSize>& texts, bool hatch);
    void ReadUneditable(const char* name, std::vector<KbrdUneditableLayer>& rules);
    void ReadLayerSettingsColumns();
    void ReadHoleTextLabels();
    void ReadNameList(const char* name, KStringArray& list);
};

// The unit code of board.rsc (0 mm, 1 inch, 2 mil, 3 micron), read once per process; 0 when there is no
// readable board.rsc or its unit is none of the four words.
int KbrdBoardUnit();
// Forgets the cached unit, so that tests can read another board.rsc.
void KbrdForgetBoardUnit();

// 1 when a label text holds a character that a label may not contain: a control character, DEL, "|",
// a byte the code set does not use, or one of the two-byte codes of the vendor-defined rows.
int KbrdHasInvalidChar(const char* text);
