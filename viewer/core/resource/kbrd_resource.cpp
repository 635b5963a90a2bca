// The board-environment and library resource files: see kbrd_resource.h.
//
// Parse reads the 118 settings of board.rsc in the design system's order. Rules, besides "missing, '-',
// another kind or outside the accepted values keeps the default":
//   texts of choices compare case-sensitively unless marked "any case";
//   flag-word bits follow an on/off value or a text choice, and take the value named "missing" when the
//   setting is missing or unreadable (otherwise they keep their default);
//   the texts of the design system's fixed 1024-byte buffers are taken only when shorter than 1024 bytes.
#include "viewer/core/resource/kbrd_resource.h"

#include "foundation/k_config.h"
#include "foundation/k_mb_code_set.h"
#include "foundation/k_path_search.h"
#include "viewer/core/resource/kio_plotter_resource.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace {

// Reads board.rsc and library.rsc from the user-environment places and turns their settings into
// typed fields. ReadBoardRsc picks and opens the file, then Parse pulls the settings through small
// helpers and table readers. The scalar helpers write their output only for an acceptable value,
// so the defaults must be in place before Parse runs. OpenLibraryRsc works apart from this and
// keeps its reader object only after a successful load. KbrdBoardUnit runs both on a temporary
// object and caches the unit until KbrdForgetBoardUnit clears it.
constexpr const char* kDefaultDiffPrefix = "bdiff";
constexpr int kMaxDiffPrefix = 10;

// One accepted word and the value stored for it. Several words may share a value, as "SYS" and "s"
// do in kClasses.
struct Choice {
    const char* word;
    std::int32_t value;
};

// The text of a setting when it is a text value (not "-"): 1, else 0.
bool TextOf(KbrdRscReader& r, const char* name, KString* out)
{
    std::unique_ptr<KioRscValue> value = r.Lookup(name);
    if (value == nullptr || value->Kind() != KioRscKindText || KbrdIsDashValue(value.get()))
        return false;
    *out = value->StringValue();
    return true;
}

// A choice among words; true when one matched (then *out is set).
bool ChoiceOf(KbrdRscReader& r, const char* name, std::initializer_list<Choice> choices, bool anyCase,
              std::int32_t* out)
{
    KString text;
    if (!TextOf(r, name, &text))
        return false;
    for (const Choice& c : choices) {
        if (anyCase ? KStrCaseCmp(text.Text(), c.word) == 0 : text == c.word) {
            *out = c.value;
            return true;
        }
    }
    // An unknown word leaves *out alone, so the caller's earlier value stands.
    return false;
}

// Takes the integer only when GetInt returns 2 and the value lies within the limits, both
// included. A value outside is ignored, not moved to the limit: with 1 to 5, a 6 leaves *out as it
// was.
void IntIn(KbrdRscReader& r, const char* name, std::int32_t* out, std::int32_t low, std::int32_t high)
{
    std::int32_t v = 0;
    if (r.GetInt(name, &v) == 2 && v >= low && v <= high)
        *out = v;
}

// Unlike IntIn, moves a value outside the limits to the nearest one: with 0 to 1000, 1500 becomes
// 1000 and -3 becomes 0. An unreadable setting still leaves *out alone.
void IntClamped(KbrdRscReader& r, const char* name, std::int32_t* out, std::int32_t low, std::int32_t high)
{
    std::int32_t v = 0;
    if (r.GetInt(name, &v) == 2)
        *out = std::clamp(v, low, high);
}

// The upper bound makes the narrowing to 16 bits lossless. Zero, negative values and 32768 or more
// leave *out as it was.
void ShortPositive(KbrdRscReader& r, const char* name, std::int16_t* out)
{
    std::int32_t v = 0;
    if (r.GetInt(name, &v) == 2 && v > 0 && v <= 0x7FFF)
        *out = static_cast<std::int16_t>(v);
}

// Both limits are accepted. A NaN fails the comparisons and so leaves *out unchanged.
void RealIn(KbrdRscReader& r, const char* name, double* out, double low, double high)
{
    double v = 0.0;
    if (r.GetReal(name, &v) == 2 && v >= low && v <= high)
        *out = v;
}

void SetBit(std::uint32_t* flags, int bit, bool on)
{
    *flags = on ? (*flags | (1u << bit)) : (*flags & ~(1u << bit));
}

// An on/off bit; `missing` (-1: keep) when the setting is missing or unreadable.
void OnOffBit(KbrdRscReader& r, const char* name, std::uint32_t* flags, int bit, int missing)
{
    std::int32_t v = 0;
    if (r.GetOnOff(name, &v) == 2)
        SetBit(flags, bit, v != 0);
    else if (missing >= 0)
        SetBit(flags, bit, missing != 0);
}

// A bit by a word choice: `setWord` sets it, `clearWord` clears it (null: any other text clears it).
void WordBit(KbrdRscReader& r, const char* name, std::uint32_t* flags, int bit, const char* setWord,
             const char* clearWord, bool anyCase, int missing)
{
    KString text;
    const bool read = TextOf(r, name, &text);
    auto is = [&](const char* word) { return anyCase ? KStrCaseCmp(text.Text(), word) == 0 : text == word; };
    // When clearWord is given, a text that matches neither word is handled like a missing setting.
    // For unclinePwGndMode, "easy" sets bit 11, "normal" clears it, and any other text sets it
    // because `missing` is 1.
    if (read && is(setWord))
        SetBit(flags, bit, true);
    else if (read && (clearWord == nullptr || is(clearWord)))
        SetBit(flags, bit, false);
    else if (missing >= 0)
        SetBit(flags, bit, missing != 0);
}

// Records a switch only when it reads as on/off, so a name absent from resource.switches had no
// usable value in the file. In Parse, r and resource are the same object.
void SwitchOf(KbrdRscReader& r, const char* name, KbrdResource& resource)
{
    std::int32_t v = 0;
    if (r.GetOnOff(name, &v) == 2)
        resource.switches.emplace_back(name, v);
}

// Reads into a local first, so that a text refused for its length never reaches *out.
void BufferText(KbrdRscReader& r, const char* name, KString* out)
{
    KString text;
    if (r.GetString(name, &text) == 2 && text.Length() < KbrdResource::kTextLimit)
        *out = text;
}

// Returns 0 both for an integer cell holding 0 and for a cell that is absent or of another kind;
// *ok tells the two apart.
std::int32_t CellInt(const KioRscTable& table, unsigned row, unsigned column, bool* ok)
{
    const KioRscValue* cell = table.At(row, column);
    *ok = cell != nullptr && cell->Kind() == KioRscKindInteger;
    return *ok ? cell->IntValue() : 0;
}

// Null for an absent cell and for table or list cells, which callers take as "skip this row".
// Other kinds, numbers included, go through StringValue. The pointer comes from the cell, so use
// it while the table is still held.
const char* CellText(const KioRscTable& table, unsigned row, unsigned column)
{
    const KioRscValue* cell = table.At(row, column);
    return cell != nullptr && cell->Kind() != KioRscKindTable && cell->Kind() != KioRscKindList
               ? cell->StringValue()
               : nullptr;
}

// The position of a key is the index of its label in holeLabels: "height" is entry 4, so its label
// lands in holeLabels[4]. Reordering the keys moves the labels.
constexpr const char* kHoleLabelKeys[KbrdResource::kLabelCount] = {
    "holeShape", "holeDia", "length", "width", "height", "c-rad", "from-to", "plating", "holeType", "drillType",
    "genText", "symbolType", "maxTolerance", "minTolerance", "comment", "total", "all", "roundHole", "slotHole",
    "squareHole", "through", "plated", "nonPlated", "undefine", "normal", "checkHole", "testCoupon", "string", "pad"};

// The position of a name is its index in layerSettingsColumns, so "color" fills entry 2.
constexpr const char* kColumnNames[KbrdResource::kColumnCount] = {
    "layerType", "visible", "color", "dispMode", "hatchPitch", "hatchAngle", "object",
    "docVisible", "docColor", "docDispMode", "docHatchPitch", "docHatchAngle", "docObject", "priority"};

constexpr const char* kMarkerNames[] = {"markerDotSize", "markerPlusSize", "markerAsteriskSize", "markerCircleSize",
                                        "markerCrossSize", "markerFlageSize", "markerFlagSize", "markerHourglassSize"};
// Slot in markerSizes for the name at the same position in kMarkerNames; both arrays must stay
// equally long. markerFlageSize and markerFlagSize share slot 5, and since they are read in this
// order, a valid markerFlagSize wins when both are given.
constexpr int kMarkerSlot[] = {0, 1, 2, 3, 4, 5, 5, 6};

// Groups of three, alive, dead and modif, matching errorMarkColours by position:
// falseErrorMarkDeadStatColor is entry 2 * 3 + 1 = 7. Parse loops over the size of
// errorMarkColours, so that array must not outgrow this one.
constexpr const char* kErrorMarkNames[15] = {
    "modifiedErrorMarkAliveStatColor", "modifiedErrorMarkDeadStatColor", "modifiedErrorMarkModifStatColor",
    "approvedErrorMarkAliveStatColor", "approvedErrorMarkDeadStatColor", "approvedErrorMarkModifStatColor",
    "falseErrorMarkAliveStatColor",    "falseErrorMarkDeadStatColor",    "falseErrorMarkModifStatColor",
    "questionErrorMarkAliveStatColor", "questionErrorMarkDeadStatColor", "questionErrorMarkModifStatColor",
    "needModifErrorMarkAliveStatColor", "needModifErrorMarkDeadStatColor", "needModifErrorMarkModifStatColor"};

bool highPrecision()
{
    const char* value = KGetConfigVar("KUE_HIGH_PRECISION");
    return value != nullptr && KStrCaseCmp(value, "on") == 0;
}

// -1 means not determined yet; KbrdBoardUnit stores only 0 to 3.
int cachedBoardUnit = -1;

}  // namespace

// ---- library.rsc ----

KbrdLibraryResource::KbrdLibraryResource()
{
    for (int place = 0; place < 3; ++place)
        candidates_[place] = KioUserEnvPath(kKioUserEnvPlaces[place], "library.rsc");
}

// Places count from 1 here, while candidates_ counts from 0. That leaves 0 free to mean "no place
// found", and asking for place 0 gives null.
const char* KbrdLibraryResource::CandidatePath(int place) const
{
    if (place < 1 || place > 3 || candidates_[place - 1].Length() == 0)
        return nullptr;
    return candidates_[place - 1].Text();
}

// With a null path, the first candidate that passes the access check with mode 0 is chosen, and
// the choice must then pass mode 4. If it fails there, the result is 0 without trying later
// places, but foundPlace_ stays set so that OpenLibraryRsc can still name the file. A path given
// by the caller skips the search and leaves foundPlace_ alone.
int KbrdLibraryResource::Open(const char* path)
{
    KString chosen(path);
    if (path == nullptr) {
        for (int place = 1; place <= 3 && foundPlace_ == 0; ++place) {
            if (CandidatePath(place) != nullptr && KFileAccessible(CandidatePath(place), 0)) {
                foundPlace_ = place;
                chosen = CandidatePath(place);
            }
        }
    }
    if (chosen.Length() == 0 || !KFileAccessible(chosen.Text(), 4))
        return 0;
    reader_ = std::make_unique<KbrdRscReader>();
    reader_->Open(chosen.Text());
    static constexpr const char* kNames[KindCount][2] = {
        {"Part", "part"}, {"Package", "package"}, {"Footprint", "footprint"}, {"Searcher", "searcher"},
        {"Technology", "technology"}, {"DesignRule", "designRule"}, {"ManufactureRule", "manufactureRule"},
        {"PanelTemplate", "panelTemplate"}, {"AnalysisRule", "analysisRule"}};
    for (int kind = 0; kind < KindCount; ++kind) {
        // The lowercase name is tried only while the list is still empty, so the entries of the
        // two spellings are not mixed.
        if (!ReadList(lists_[kind], kNames[kind][0]))
            ReadList(lists_[kind], kNames[kind][1]);
    }
    Close();
    return 1;
}

// Drops only the reader; the lists filled by Open stay usable. Returns 0 when there was nothing to
// close.
int KbrdLibraryResource::Close()
{
    if (reader_ == nullptr)
        return 0;
    reader_.reset();
    return 1;
}

// A plain text adds one entry, a table adds the first column of each row that has text there. The
// result tells whether the list holds anything at all, including entries it had before the call.
int KbrdLibraryResource::ReadList(KStringArray& list, const char* name)
{
    std::unique_ptr<KioRscValue> value = reader_ != nullptr ? reader_->Lookup(name) : nullptr;
    if (value != nullptr && value->Kind() == KioRscKindText)
        list.Add(value->StringValue());
    else if (KioRscTable* table = value != nullptr ? value->AsTable() : nullptr) {
        for (unsigned row = 0; row < table->Rows(); ++row) {
            if (const char* text = CellText(*table, row, 0))
                list.Add(text);
        }
    }
    return list.Count() > 0 ? 1 : 0;
}

// ---- board.rsc ----

KbrdResource::KbrdResource()
{
    const char* fontDefaults[5] = {"Lucida Console/12/Bold", "Lucida Console/14/Bold", "Lucida Console/16/Bold",
                                   "Lucida Console/18/Bold", "Lucida Console/20/Bold"};
    for (int i = 0; i < 5; ++i)
        fonts[i] = fontDefaults[i];
    // Slot 0 keeps this value, because ReadIndexedTable accepts indices from 1 up; slot 1 can be
    // replaced by the toneTable of the file.
    tones[0] = "system.xbm";
    tones[1] = "nega.xbm";
    boardDiffAnalyzeFilePrefix = kDefaultDiffPrefix;
}

KbrdResource::~KbrdResource() = default;

// The first place that has the file decides. If that file fails the mode 4 check, the result is 0
// and later places are not tried, but path still names it; path is empty only when no place has
// the file. The result of Parse is not looked at, so 1 means the file was opened for reading, not
// that a setting was found.
int KbrdResource::ReadBoardRsc()
{
    for (const KioUserEnvPlace& place : kKioUserEnvPlaces) {
        const KString candidate = KioUserEnvPath(place, "board.rsc");
        if (candidate.Length() == 0 || !KFileAccessible(candidate.Text(), 0))
            continue;
        path = candidate;
        if (!KFileAccessible(candidate.Text(), 4))
            return 0;
        Open(candidate.Text());
        Parse();
        Close();
        return 1;
    }
    path = "";
    return 0;
}

int KbrdResource::OpenLibraryRsc()
{
    // A library that was loaded once is kept, so further calls do not read the file again.
    if (library != nullptr)
        return 1;
    auto made = std::make_unique<KbrdLibraryResource>();
    if (made->Open(nullptr)) {
        library = std::move(made);
        return 1;
    }
    // FoundPlace() is 0 when no place had the file; CandidatePath then gives null and
    // libraryCandidate keeps its value. Otherwise this records the file that was found but could
    // not be read.
    if (const char* candidate = made->CandidatePath(made->FoundPlace()))
        libraryCandidate = candidate;
    return 0;
}

void KbrdResource::ResetHoleLabels()
{
    for (KString& label : holeLabels)
        label = "";
}

// Needs an open file and returns 0 without one, changing nothing. Once open it returns 1 whatever
// the file holds, since a missing or refused setting is not an error.
int KbrdResource::Parse()
{
    if (!IsOpen())
        return 0;
    KbrdRscReader& r = *this;
    ReadFontTable();
    ReadIndexedTable("toneTable", tones, false);
    ReadIndexedTable("hatchTable", hatches, true);
    auto positive = [&](const char* name, std::int32_t* out) { IntIn(r, name, out, 1, 0x7FFFFFFF); };
    positive("trapSize", &trapSize);
    positive("undoSize", &undoSize);
    positive("reqPageSize", &reqPageSize);
    // With high precision on, 6 and 7 are accepted too; without it they are ignored and the
    // default stays, not lowered to 5.
    IntIn(r, "precision", &precision, 1, highPrecision() ? 7 : 5);
    const std::initializer_list<Choice> units = {{"mm", 0}, {"inch", 1}, {"mil", 2}, {"micron", 3}};
    ChoiceOf(r, "unit", units, false, &unit);
    ChoiceOf(r, "subUnit", units, false, &subUnit);
    WordBit(r, "panelPosition", &flags, 2, "left", "right", true, -1);
    RealIn(r, "zoomRatio", &zoomRatio, 0.3, 1.0);
    std::unique_ptr<KioRscValue> compact = Lookup("CompactCondition");
    // Takes a word or a number. Missing or "-" gives 100, and a number is clamped, so 250 becomes
    // 100 and a numeric -1 becomes 0. The value -1 can therefore be set from the file only by
    // "inquire". Any other text leaves the field as it was.
    if (compact == nullptr || KbrdIsDashValue(compact.get()))
        compactCondition = 100;
    else if (!ChoiceOf(r, "CompactCondition", {{"never", 100}, {"inquire", -1}, {"always", 0}}, false,
                       &compactCondition) && compact->Kind() == KioRscKindInteger)
        compactCondition = std::clamp(compact->IntValue(), 0, 100);
    RealIn(r, "panRatio", &panRatio, 0.0, 1.0);
    RealIn(r, "errorZoomRatio", &errorZoomRatio, 0.0, 1.0);
    IntClamped(r, "termSizeForView", &termSizeForView, 0, 1000);
    IntClamped(r, "infoLimitSize", &infoLimitSize, 0, 100000);
    for (std::size_t i = 0; i < std::size(kMarkerNames); ++i)
        ShortPositive(r, kMarkerNames[i], &markerSizes[static_cast<std::size_t>(kMarkerSlot[i])]);
    for (std::size_t i = 0; i < errorMarkColours.size(); ++i) {
        std::int32_t v = 1;
        // A readable number outside 0 to 151 becomes 1, so 200 gives 1, while an unreadable
        // setting keeps the colour already there.
        if (r.GetInt(kErrorMarkNames[i], &v) == 2)
            errorMarkColours[i] = static_cast<std::int16_t>(v >= 0 && v <= 151 ? v : 1);
    }
    // The upper limit keeps these three numbers valid as indices into fonts.
    IntIn(r, "coordLocationFont", &coordLocationFont, 0, kFontCount - 1);
    IntIn(r, "canvasScaleFont", &canvasScaleFont, 0, kFontCount - 1);
    IntIn(r, "requestFont", &requestFont, 0, kFontCount - 1);
    OnOffBit(r, "coordLocation", &flags, 4, 1);
    OnOffBit(r, "canvasScale", &flags, 5, 1);
    WordBit(r, "areaSelect", &flags, 0, "press", "click", false, -1);
    OnOffBit(r, "iconBar", &flags, 6, 1);
    OnOffBit(r, "boardAreaCheck", &flags, 8, 1);
    ChoiceOf(r, "clrLndDrawMode", {{"none", 0}, {"solid", 1}, {"tone", 2}}, false, &clrLndDrawMode);
    KString uncline;
    TextOf(r, "unclineMode", &uncline);
    // One text drives two bits, and neither keeps its default. "simple" clears bit 7 and sets bit
    // 10, "minimum" clears both, and anything else, including a missing setting, sets bit 7 and
    // clears bit 10.
    SetBit(&flags, 7, !(uncline == "simple" || uncline == "minimum"));
    SetBit(&flags, 10, uncline == "simple");
    WordBit(r, "unclinePwGndMode", &flags, 11, "easy", "normal", false, 1);
    const char* limitNames[4] = {"unclinePointLimitEasy", "unclinePointLimitTerm", "unclineLengthLimitPin",
                                 "unclineSwappableLimit"};
    for (int i = 0; i < 4; ++i)
        IntIn(r, limitNames[i], &unclineLimits[static_cast<std::size_t>(i)], 0, 0x7FFFFFFF);
    OnOffBit(r, "useProjectStructure", &flags, 24, 0);
    // Reset first, so a missing or unknown word ends as 0 and not as the value the field had
    // before.
    fwrdAnnoNetListKind = 0;
    ChoiceOf(r, "fwrdAnnoNetListKind", {{"ndf", 1}, {"ccf", 2}, {"ecf", 3}}, true, &fwrdAnnoNetListKind);
    // Read directly, without the length limit of BufferText; noUseENetHeader and
    // expressionForCapacitor are read the same way.
    r.GetString("fwrdAnnoNetList", &fwrdAnnoNetList);
    IntIn(r, "fwrdAnnoSheetFrom", &fwrdAnnoSheetFrom, 0, 0x7FFFFFFF);
    IntIn(r, "fwrdAnnoSheetTo", &fwrdAnnoSheetTo, 0, 0x7FFFFFFF);
    for (const char* name : {"fwrdAnnoNcPin", "fwrdAnnoUpdateNetColor", "fwrdAnnoUpdatePatternWidth",
                             "assignTemporaryPart"})
        SwitchOf(r, name, *this);
    BufferText(r, "temporaryPartList", &temporaryPartList);
    BufferText(r, "destCompIdSuffix", &destCompIdSuffix);
    for (const char* name : {"displayIncompleteComp", "fwrdAnnoSaveFtpSamePkg", "readDestination", "bwrdAnnoBackPost",
                             "bwrdAnnoUpdateSch", "bwrdAnnoCompNet", "bwrdAnnoResetConfDia", "countDieToDie"})
        SwitchOf(r, name, *this);
    OnOffBit(r, "useENet", &flags, 9, -1);
    BufferText(r, "elecRefheader", &elecRefheader);
    OnOffBit(r, "rebuildENet", &flags, 27, 1);
    r.GetString("noUseENetHeader", &noUseENetHeader);
    OnOffBit(r, "updateWidthStkByLT2HB", &flags, 28, 0);
    OnOffBit(r, "3dvBSide", &flags, 12, -1);
    OnOffBit(r, "patternCompDrc", &flags, 17, -1);
    OnOffBit(r, "innerCompFunction", &flags, 18, -1);
    ChoiceOf(r, "photoErrorSurface", {{"notAdd", 0}, {"adjust", 1}, {"addAsItIs", 2}}, true, &photoErrorSurface);
    IntIn(r, "requestCmpdiff", &requestCmpdiff, 0, 4);
    BufferText(r, "nonconductivedrcPc", &nonconductivedrcPc);
    BufferText(r, "nonconductivedrcUnix", &nonconductivedrcUnix);
    BufferText(r, "layerColorDir", &layerColorDir);
    r.GetString("expressionForCapacitor", &expressionForCapacitor);
    ReadUneditable("uneditableLayer", uneditableLayers);
    ReadUneditable("pnlUneditableLayer", pnlUneditableLayers);
    ChoiceOf(r, "layerNameDisp", {{"normal", 0}, {"comment", 1}}, true, &layerNameDisp);
    OnOffBit(r, "forceCondEditableOnWir", &flags, 13, 0);
    OnOffBit(r, "forceNonCondUneditableOnWir", &flags, 14, 0);
    // With no clearWord and `missing` at 0, bit 19 ends up set only for the exact text "multiple".
    // pinNoPosition below works the same way with "base".
    WordBit(r, "meshPlaneType", &flags, 19, "multiple", nullptr, false, 0);
    WordBit(r, "selectVacantPoint", &flags, 15, "area", "cancel", false, -1);
    WordBit(r, "selectNoObjectByArea", &flags, 16, "valid", "invalid", false, -1);
    WordBit(r, "pinNoPosition", &flags, 20, "base", nullptr, false, 0);
    OnOffBit(r, "panWithRedrawCursor", &flags, 21, 1);
    OnOffBit(r, "inputSquareLine", &flags, 22, 1);
    OnOffBit(r, "useSameNetClrZero", &flags, 23, 0);
    OnOffBit(r, "starPointDesign", &flags, 25, 0);
    ReadNameList("roughRouteLayer", roughRouteLayers);
    ReadNameList("lowlightColor", lowlightColours);
    SwitchOf(r, "useCalcValue", *this);
    OnOffBit(r, "ignorePrintedResistorTermErr", &flags, 26, 0);
    // Reset first, so a missing distance or one outside 0 to 19900 ends as 0.0.
    decouplingDistance = 0.0;
    RealIn(r, "decouplingDistance", &decouplingDistance, 0.0, 19900.0);
    ReadLayerSettingsColumns();
    ReadNameList("mounterName", mounterNames);
    SwitchOf(r, "boardDiffAnalyzeFileCreate", *this);
    SwitchOf(r, "boardDiffAnalyzeFileUpdate", *this);
    KString prefix;
    // An empty, unreadable or too long prefix brings back the default instead of keeping the
    // current value: 10 is the longest accepted length, and 11 gives "bdiff".
    boardDiffAnalyzeFilePrefix = r.GetString("boardDiffAnalyzeFilePrefix", &prefix) == 2 && prefix.Length() > 0 &&
                                         prefix.Length() <= kMaxDiffPrefix
                                     ? prefix
                                     : KString(kDefaultDiffPrefix);
    for (const char* name : {"boardDiffAnalyzeFileDelete", "crossProbeSyncSelect", "pnlTechCheckIgnoreWarning",
                             "autoDisplayRefresh", "spreadSurfaceMode", "ploughHealEditedOnly"})
        SwitchOf(r, name, *this);
    ReadHoleTextLabels();
    return 1;
}

void KbrdResource::ReadFontTable()
{
    // The code set picks which of the two tables is read; there is no fallback to the other one
    // when it is absent.
    const char* name = KGetMbCodeSet() == KMbCodeSetSjis ? "fontTable_MSwindows_Jpn" : "fontTable_MSwindows_Eng";
    std::unique_ptr<KioRscValue> value;
    const KioRscTable* table = LookupTable(name, &value);
    if (table == nullptr || table->Columns() < 2)
        return;
    for (unsigned row = 0; row < table->Rows(); ++row) {
        bool ok = false;
        const std::int32_t index = CellInt(*table, row, 0, &ok);
        const char* text = CellText(*table, row, 1);
        // The index comes from the file and is checked before it is used on the array. Slots
        // without a valid row keep the constructor's font, and for a repeated index the last row
        // wins.
        if (ok && text != nullptr && index >= 0 && index < kFontCount)
            fonts[static_cast<std::size_t>(index)] = text;
    }
}

void KbrdResource::ReadIndexedTable(const char* name, std::array<KString, kTableSize>& texts, bool hatch)
{
    std::unique_ptr<KioRscValue> value;
    const KioRscTable* table = LookupTable(name, &value);
    // Hatch rows need pitch and angle in columns 2 and 3, so a narrower hatch table is skipped as
    // a whole, texts included.
    if (table == nullptr || table->Columns() < (hatch ? 4u : 2u))
        return;
    for (unsigned row = 0; row < table->Rows(); ++row) {
        bool ok = false;
        const std::int32_t index = CellInt(*table, row, 0, &ok);
        const char* text = CellText(*table, row, 1);
        if (!ok || text == nullptr || index < 1 || index >= kTableSize)
            continue;
        const auto i = static_cast<std::size_t>(index);
        texts[i] = text;
        if (!hatch)
            continue;
        bool pitchOk = false;
        bool angleOk = false;
        const std::int32_t pitch = CellInt(*table, row, 2, &pitchOk);
        const std::int32_t angle = CellInt(*table, row, 3, &angleOk);
        // A pitch that is not an integer becomes 5, and others are clamped: 3 gives 5, 2000 gives
        // 1000.
        hatchPitch[i] = pitchOk ? std::clamp(pitch, 5, 1000) : 5;
        // An angle of 360 is the same direction as 0 and is stored as 0. Negative or non-integer
        // angles also give 0, and larger ones are cut to 359, so 400 gives 359.
        hatchAngle[i] = !angleOk || angle < 0 || angle == 360 ? 0 : std::min(angle, 359);
    }
}

// Rows (class, name, scope): SYS/s, CON/c, NON/n and their D- forms, any case; a name; ALL or INCOMP.
void KbrdResource::ReadUneditable(const char* name, std::vector<KbrdUneditableLayer>& rules)
{
    std::unique_ptr<KioRscValue> value;
    const KioRscTable* table = LookupTable(name, &value);
    if (table == nullptr || table->Columns() < 3)
        return;
    static constexpr Choice kClasses[] = {{"SYS", 3}, {"s", 3}, {"CON", 1}, {"c", 1}, {"NON", 2}, {"n", 2}};
    for (unsigned row = 0; row < table->Rows(); ++row) {
        const char* layerClass = CellText(*table, row, 0);
        const char* layerName = CellText(*table, row, 1);
        const char* scope = CellText(*table, row, 2);
        if (layerClass == nullptr || layerName == nullptr || *layerName == '\0' || scope == nullptr)
            continue;
        KbrdUneditableLayer rule;
        rule.documentation = KStrNCaseCmp(layerClass, "D-", 2) == 0 ? 1 : 0;
        // documentation is 0 or 1, so this skips the two characters of "D-" only when they are
        // there: "D-CON" gives documentation 1 and bare "CON", which is class 1.
        const char* bare = layerClass + 2 * rule.documentation;
        for (const Choice& c : kClasses) {
            if (KStrCaseCmp(bare, c.word) == 0)
                rule.layerClass = c.value;
        }
        rule.scope = KStrCaseCmp(scope, "ALL") == 0 ? 1 : KStrCaseCmp(scope, "INCOMP") == 0 ? 2 : 0;
        rule.name = layerName;
        // A row whose class or scope is 0 is dropped; a scope word other than ALL or INCOMP gives
        // 0.
        if (rule.layerClass != 0 && rule.scope != 0)
            rules.push_back(rule);
    }
}

void KbrdResource::ReadLayerSettingsColumns()
{
    std::unique_ptr<KioRscValue> value;
    const KioRscTable* table = LookupTable("layerSettingsColumns", &value);
    if (table == nullptr || table->Columns() < 2)
        return;
    for (unsigned row = 0; row < table->Rows(); ++row) {
        bool ok = false;
        const char* column = CellText(*table, row, 0);
        const std::int32_t number = CellInt(*table, row, 1, &ok);
        // A row without a column name or without an integer never enters the loop. The number
        // itself is stored unchecked, and a later row for the same column replaces an earlier one.
        for (int i = 0; ok && column != nullptr && i < kColumnCount; ++i) {
            if (KStrCaseCmp(column, kColumnNames[i]) == 0)
                layerSettingsColumns[static_cast<std::size_t>(i)] = number;
        }
    }
}

// A table of one column whose cells are lists (key, label); an invalid label empties all labels and ends.
void KbrdResource::ReadHoleTextLabels()
{
    std::unique_ptr<KioRscValue> value;
    const KioRscTable* table = LookupTable("holeTextLabel", &value);
    if (table == nullptr)
        return;
    for (unsigned row = 0; row < table->Rows(); ++row) {
        KioRscValue* cell = table->At(row, 0);
        KioRscList* list = cell != nullptr ? cell->AsList() : nullptr;
        // Cells that are not lists of at least two present items are skipped and do not end the
        // reading.
        if (list == nullptr || list->Count() < 2 || list->At(0) == nullptr || list->At(1) == nullptr)
            continue;
        const char* key = list->At(0)->StringValue();
        const char* label = list->At(1)->StringValue();
        // Checked before the key is compared, so a bad label empties all labels even when its key
        // is unknown.
        if (KbrdHasInvalidChar(label)) {
            ResetHoleLabels();
            return;
        }
        for (int i = 0; i < kLabelCount; ++i) {
            if (KStrCaseCmp(key, kHoleLabelKeys[i]) == 0)
                holeLabels[static_cast<std::size_t>(i)] = label;
        }
    }
}

// Accepts a list, a table (first column) or a single value, and appends to what list already
// holds. A missing setting or "-" adds nothing. List and table are tried first, so the
// single-value branch sees only what is neither.
void KbrdResource::ReadNameList(const char* name, KStringArray& list)
{
    std::unique_ptr<KioRscValue> value = Lookup(name);
    if (value == nullptr || KbrdIsDashValue(value.get()))
        return;
    if (KioRscList* items = value->AsList()) {
        for (int i = 0; i < items->Count(); ++i) {
            if (items->At(i) != nullptr && items->At(i)->StringValue() != nullptr)
                list.Add(items->At(i)->StringValue());
        }
    } else if (KioRscTable* table = value->AsTable()) {
        for (unsigned row = 0; row < table->Rows(); ++row) {
            if (const char* text = CellText(*table, row, 0))
                list.Add(text);
        }
    } else if (value->StringValue() != nullptr) {
        list.Add(value->StringValue());
    }
}

// The result is cached even when no board.rsc was found, so a file that appears or changes later
// is not noticed until KbrdForgetBoardUnit is called. A unit outside 1 to 3 is reported as 0, the
// value of "mm".
int KbrdBoardUnit()
{
    if (cachedBoardUnit < 0) {
        KbrdResource resource;
        resource.OpenLibraryRsc();
        resource.ReadBoardRsc();
        cachedBoardUnit = resource.unit >= 1 && resource.unit <= 3 ? resource.unit : 0;
    }
    return cachedBoardUnit;
}

// Puts back the "not determined" mark, so the next KbrdBoardUnit call reads the files again.
void KbrdForgetBoardUnit()
{
    cachedBoardUnit = -1;
}

// Walks the text character by character and returns 1 at the first refused one. A null or empty
// text has none and gives 0.
int KbrdHasInvalidChar(const char* text)
{
    if (text == nullptr)
        return 0;
    for (const auto* p = reinterpret_cast<const unsigned char*>(text); *p != 0;) {
        const int length = KMbCharLength(*p);
        // Refuses bytes that KMbCharLength gives no length, control characters, DEL and '|'.
        if (length == 0 || *p < 32 || *p == 127 || *p == '|')
            return 1;
        if (length == 1) {
            ++p;
            continue;
        }
        // Reading p[1] stays inside the text, since *p is not the terminator.
        const unsigned char second = p[1];
        if (second == 0)
            return 1;   // a lead byte without its second byte
        // Refuses two-byte characters by range: 0x87 0x45 is refused, while 0x87 0xA0 passes this
        // test. For lead bytes 0xED, 0xEE and 0xF0 to 0xFC the second byte does not matter.
        if ((*p == 0x87 && second >= 0x40 && second <= 0x9F) || (*p >= 0xED && *p <= 0xEE) ||
            (*p >= 0xF0 && *p <= 0xFC))
            return 1;
        // Steps over both bytes, so a second byte equal to '|' (0x7C) is not mistaken for that
        // character.
        p += 2;
    }
    return 0;
}
