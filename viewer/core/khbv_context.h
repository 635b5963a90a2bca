// KhbvContext: the viewer state of one control window, a CAD context of the application framework (so it
// also owns the window's canvas list and handler stack). Every function of the C interface
// (api/khbv_api.h) takes it as its opaque handle; the readers reach it as their host (KhbvOpenHost).
//
// It holds the view boxes, the display database of the open data, the names of the open file and of the
// footprint, padstack or pad shown, the display switches and their settings file, the host callbacks, the
// selections and highlight sets, the notice list and the view settings (flips, reverse order, grid).
// The canvas it draws on is found by name: the first canvas named "MainCanvas".
//
// States: empty (open mode 0) -> open (bit 0 set by SetOpenFlag(1)) -> empty again on close (the display
// database deleted, Reset). Open mode bits: 1 data open, 2 board, 4 panel, 8 footprint library.
#pragma once

#include "foundation/k_string.h"
#include "geometry/kgeo_box.h"
#include "ui/kcad_context.h"
#include "viewer/core/api/khbv_api.h"
#include "viewer/core/khbv_bitmap_mgr.h"
#include "viewer/core/khbv_open_data.h"
#include "viewer/core/khbv_ruler_param.h"
#include "viewer/core/khbv_settings_file.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class KAppCanvas;
class KgrDevice;
class KgrDisplayList;
class KhbvBaseEH;
class KhbvContextComments;
class KhbvDBLayer;
class KhbvDBNoun;
class KhbvDBPrim;
class KhbvDisplayDB;
class KhbvLayerPainter;
struct KhbvPinRecord;
struct KhbvPinEntry;
class KpcbColorTable;

// The ten host callbacks (api/khbv_api.h), null until registered.
struct KhbvCallbacks {
    KhbvOutputStrCallback outputText = nullptr;
    KhbvOutputFileCallback outputFile = nullptr;
    KhbvCompSelectedCallback compSelected = nullptr;
    KhbvPinSelectedCallback pinSelected = nullptr;
    KhbvEndExposeCallback endExpose = nullptr;
    KhbvCanvasUpdatedCallback canvasUpdated = nullptr;
    KhbvButtonCallback doubleClicked = nullptr;
    KhbvSelPinUpdatedCallback selPinUpdated = nullptr;
    KhbvButtonCallback buttonUp = nullptr;
    KhbvRulerModeCallback rulerModeSwitched = nullptr;
};

// A picked display primitive kept by the context: an owned copy, with the noun and database layer it was
// found in (not owned).
struct KhbvSelection {
    std::unique_ptr<KhbvDBPrim> prim;
    KhbvDBNoun* noun = nullptr;
    KhbvDBLayer* layer = nullptr;
};

class KhbvContext : public KCadContext, public KhbvOpenHost {
public:
    static constexpr const char* kMainCanvas = "MainCanvas";
    // Display flags.
    enum : std::uint32_t {
        kShowCursorPosition = 1, kShowGrid = 2, kShowScale = 4, kShowOrigin = 8, kShowPinNumbers = 16,
        kShowPinReferences = 32, kShowPadstackReferences = 64,
    };
    // Open mode bits.
    enum : std::int32_t { kDataOpen = 1, kBoardData = 2, kPanelData = 4, kFootprintData = 8 };
    static constexpr int kHighlightTypes[] = {1, 2, 3, 5, 6};

    // Reads the settings file, prepares the plotter's working file and makes a private temporary file
    // (prefix "hbv") for the long texts handed to the host.
    KhbvContext(const char* name, std::intptr_t userValue);
    // Pops every handler, writes the settings file and removes the temporary and working files.
    ~KhbvContext() override;

    // The default vector font into the graphics context's font table, then the base colours.
    int CreateColors() override;
    // The canvas shows the home view box and draws texts in the default vector font.
    void AddCanvas(KAppCanvas* canvas) override;
    // Drops what the layer drawing keeps for the canvas's window.
    void RemoveCanvas(KAppCanvas* canvas) override;
    // The "clientMessage." operations (khbv_context_messages.cpp).
    int OnContextMessage(KMessage* message, std::uint32_t* status) override;

    // Back to no data: view boxes, an empty display database, selections, highlights and names cleared,
    // view settings and marker settings to their starting values, the notice list emptied (made when the
    // graphics context exists).
    void Reset();
    bool IsDataOpen() const { return (openMode_ & kDataOpen) != 0; }
    void SetHomeViewBox(const KgeoBox& box) { homeViewBox = box; }
    int SetFootprintName(const KString& name);
    int SetPadstackName(const KString& name);
    int SetPadName(const KString& name);
    const KString& FootprintName() const { return footprintName_; }
    const KString& PadstackName() const { return padstackName_; }
    const KString& PadName() const { return padName_; }
    const KString& DataPath() const { return dataPath_; }
    void ClearShownNames();
    void PopToBaseHandler();
    bool IsPinSelectMode() const { return selectMode == 1; }
    // The identifier when panel data is open, else -1; the value stored.
    std::int32_t SetTargetBoard(std::int32_t identifier);
    // Replaces a selection by a copy of the primitive (none for null).
    void SetSelection1(const KhbvDBPrim* prim, KhbvDBNoun* noun = nullptr, KhbvDBLayer* layer = nullptr);
    void SetSelection2(const KhbvDBPrim* prim, KhbvDBNoun* noun = nullptr, KhbvDBLayer* layer = nullptr);
    void SetSelection3(const KhbvDBPrim* prim);
    const KhbvSelection& Selection(int place) const { return selections_.at(static_cast<std::size_t>(place - 1)); }
    // Highlight sets of types 1, 2, 3, 5 and 6: copies of the primitives appended (1 for an empty list, 0
    // for another type); clearing any type answers 1.
    int AddHighlight(const std::vector<const KhbvDBPrim*>& prims, int type);
    int ClearHighlight(int type);
    const std::vector<std::unique_ptr<KhbvDBPrim>>* Highlights(int type) const;
    const std::string& TemporaryFile() const { return temporaryFile_; }
    // The comments of the open design (khbv_context_comments.h), made on first use.
    KhbvContextComments& Comments();
    void LoadSettings();
    void SaveSettings() const;

    // The first canvas named "MainCanvas", or null.
    KAppCanvas* MainCanvas() const;
    // The top handler as the viewer's base handler (or a handler derived from it), or null.
    KhbvBaseEH* TopViewerHandler() const;
    // Sends a named handler message with no value to the top handler, or a context message to the context.
    void SendHandlerMessage(const char* name);
    void SendContextMessage(const char* name);

    // Drawing (khbv_context_draw.cpp).
    // The display layers are drawn on up to this many threads (KhbvLayerPainter); 1 on the calling
    // thread alone.
    void SetDrawingThreads(int threads);
    // The bands the display layers were last drawn in (1: on the calling thread).
    int LastDrawingBands() const;
    // A whole drawing of the main canvas first builds again the lists of a picture that an earlier drawing
    // showed incomplete (BuildDisplayLists).
    void DrawCanvas(KAppCanvas* canvas, const KgeoBox* box);
    void RedrawCanvas(KAppCanvas* canvas);
    void SetPreviousView(const KgeoBox& box) { previousViewBox = box; }
    void DrawOrigin(KAppCanvas* canvas, bool on);
    void DrawScale(KAppCanvas* canvas, bool on);
    // The design grid (with data open, the grid switched on and no padstack shown), drawn with every
    // picture in the board table's second plane colour. Off erases it in place: that plane is cleared, and
    // origin and scale are drawn again.
    void DrawGrid(KAppCanvas* canvas, bool on);
    void DrawPinMarks(KAppCanvas* canvas);
    void DrawUserLines(KAppCanvas* canvas);
    void DrawUserLabels(KAppCanvas* canvas);
    void DrawNoticeMark(bool on);
    void DrawRuler(KgrDevice* device);
    void RemoveRuler();
    void SetOriginShown(int value);
    void SetScaleShown(int value);
    // Switches the grid as origin and scale are switched (SetGridShown only sets the flag, as a design is read).
    void SwitchGridShown(int value);

    // The display lists of the visible layers (khbv_context_lists.cpp).
    // Builds the lists of the visible layers that have none, after dropping those that the last build left
    // without some figures for want of memory, so that these are converted again. When this build leaves a
    // figure out, the user is told once that the picture is incomplete; its lists are drawn as they are,
    // and once a drawing has shown them the next whole drawing builds them again.
    void BuildDisplayLists();
    // BuildDisplayLists after a change of the display settings, with the design staying shown also when memory
    // runs out in the build itself: the lists that build made are dropped, the user is told that the picture is
    // incomplete, and the next whole drawing builds them again.
    void BuildDisplayListsKeepingDesign();
    // Forgets the lists of the last build (after they are removed with the display database they show).
    void ForgetIncompleteLists();

    // Callbacks to the host (khbv_context_callbacks.cpp).
    KhbvCallbacks callbacks;
    void RaiseOutputText(const char* text) const;
    void RaiseOutputFile() const;
    void RaiseCompSelected(const char* reference) const;
    void RaisePinSelected(const char* pin) const;
    void RaiseButtonUp(const KgeoPoint& point, int button, const char* text) const;
    void RaiseDoubleClicked(const KgeoPoint& point, int button, const char* text) const;
    void RaiseRulerModeSwitched() const;
    void RaiseSelPinUpdated() const;
    void RaiseCanvasUpdated() const;
    // The end of an expose: the placed pictures drawn again on the device, then the host's end-expose
    // callback with the box; the callback's answer, or without one whether a picture was drawn.
    std::int32_t ReportEndExpose(KgrDevice* device, const KgeoBox& box) const;

    // KhbvOpenHost: what the open command and the readers set.
    KhbvDisplayDB& DisplayDatabase() override { return *database_; }
    std::int32_t OpenMode() const override { return openMode_; }
    void SetGrid(const KgeoPoint& origin, const KgeoPoint& pitch, const KgeoPoint& first, const KgeoPoint& second) override;
    void SetGridShown(int shown) override;
    void SetViewFlags(int x, int y, int reverse) override;
    // The line drawn alone at the top left of the cleared main canvas.
    void ShowProgress(const char* line) override;
    void SetOpenMode(std::int32_t mode) override { openMode_ = mode; }
    std::int32_t ExecutionMode() const override { return executionMode; }
    // Sets bit 0 of the open mode; clearing it tells the top handler "CLOSED".
    void SetOpenFlag(int open) override;
    void SetDataPath(const KString& path) override;
    void SetDataExtentBox(const KgeoBox& box) override { dataExtent = box; }
    // Deletes the display database (close data); Reset makes a new one.
    void DeleteDisplayDatabase();

    // The view state.
    float panFraction = 0.25f;
    float zoomFactor = 0.8f;
    KgeoBox homeViewBox;
    KgeoBox dataExtent{0, 0, 0, 0};
    KgeoBox previousViewBox;
    std::uint16_t vectorFont = 0;
    std::uint16_t rasterFont = 0;
    std::uint16_t japaneseFont = 0;
    std::array<std::uint16_t, 2> stipples{0, 0};
    std::int32_t printing = 0;
    std::unique_ptr<KpcbColorTable> colourTable;
    // The information box of the selection (flag, data position, size in pixels); view changes clear it.
    std::int32_t infoShown = 0;
    KgeoPoint infoPosition{0, 0};
    KgeoPoint infoSize{0, 0};
    KgeoBox cursorPositionBox{0, 0, 0, 0};
    // Markers and colours of pin and padstack reference points.
    std::int32_t pinMarkerType = 4;
    std::int32_t padstackMarkerType = 1;
    std::int16_t pinNumberColour = 5;
    std::int16_t pinReferenceColour = 4;
    std::int16_t padstackReferenceColour = 3;
    std::int32_t markerSize = 8;
    KhbvSettings settings;   // display flags, pin-number placement, option value
    std::unique_ptr<KgrDisplayList> noticeList;
    std::int32_t noticeShown = 0;
    std::int32_t flipX = 0;
    std::int32_t flipY = 0;
    std::int32_t reverseOrder = 0;
    KgeoPoint gridOrigin{0, 0};
    KgeoPoint gridPitch{100000, 100000};
    KgeoPoint gridFirstMultiple{5, 5};
    KgeoPoint gridSecondMultiple{10, 10};
    std::int32_t scaleUnit = 100000;
    std::int32_t commentSelected = 0;
    std::int32_t executionMode = 0;
    std::int32_t selectMode = 0;
    std::vector<KhbvPinRecord*> selectedBoardPins;
    std::vector<KhbvPinEntry*> selectedFootprintPins;
    // Pin selection (khbv_context_pins.cpp): the selected pins of the open data highlighted in list (2, 3)
    // and highlight set 3, the SelPinUpdated callback raised.
    void UpdatePinHighlights();
    // Selects a pin of the open data, or (toggle) drops it when it is selected; 1 when the selection changed.
    int SelectFootprintPin(KhbvPinEntry* pin, int toggle);
    int SelectBoardPin(KhbvPinRecord* pin, int toggle);
    int SelectedPinCount() const;
    // The selected pin of a position in the list of the open data; null past the end or for the other
    // kind of data.
    KhbvPinEntry* SelectedFootprintPinAt(int i) const;
    KhbvPinRecord* SelectedBoardPinAt(int i) const;
    // The last selected pin replaced by the pin of a footprint pin number, or of a component number and
    // pin index (kept once when already selected); 1 when that pin exists and is selected.
    int ReplaceLastFootprintPin(std::int32_t number);
    int ReplaceLastBoardPin(std::int32_t component, std::int32_t pinIndex);
    // Highlight lists (khbv_context_highlights.cpp): (2, 1) and (2, 2) the picks, (2, 3) searches and
    // pins, (2, 5) the information box, (2, 6) the picked comment. ClearHighlightLists draws them away on
    // the main canvas and forgets them; DrawHighlights draws them (over the information box's cleared
    // area); EraseHighlights draws them away without forgetting them.
    void ClearHighlightLists();
    void DrawHighlights(KAppCanvas* canvas);
    void EraseHighlights(KAppCanvas* canvas);
    // The data box of the information box on a device; 0 while none is shown.
    int InfoBoxArea(const KgrDevice& device, KgeoBox* area) const;
    // The information box is no longer shown; its area of the canvas is drawn again.
    void HideInfoBox(KAppCanvas* canvas);
    std::int32_t rulerEnabled = 0;
    // The ruler's settings, made for the display unit on first use (khbv_ruler_param.cpp).
    KhbvRulerParam& RulerParameters();
    std::intptr_t userValue;
    std::int32_t objectInfoShown = 1;
    std::int32_t popupMenuShown = 1;
    std::int32_t userLinesShown = 1;
    std::int32_t userLabelsShown = 1;
    // The host's pictures on the canvas (khbv_context_bitmaps.cpp): null until the overlays are made.
    std::unique_ptr<KhbvBitmapMgr> bitmaps;
    // Makes the bitmap manager on the first canvas's device (replacing one made before) and the ruler
    // parameters when they do not exist yet; answers 0. The host calls it when its window is first shown.
    int CreateOverlays();
    std::int32_t printOrientation = 0;
    std::int32_t printWholeData = 1;
    std::int32_t targetBoard = -1;
    // Whether a primitive lies on the target board (every primitive while no target is set).
    bool OnTargetBoard(const KhbvDBPrim& prim) const;
    std::int32_t useParameterFile = 1;
    std::int32_t structureAssemblyMode = 1;
    // Set by the first KhbvInitResources: fonts, bitmaps and pattern files are loaded once per context.
    bool resourcesLoaded = false;
    // What the context is doing (kBusy... bits, KhbvBusyScope): while data is opened or closed a nested
    // open or close (from a host callback or a drained message) is refused.
    enum : std::int32_t { kBusyData = 1, kBusyDrawing = 2 };
    std::int32_t busy = 0;
    // How many entries into the context (calls of the C interface, canvas events, opens, draws) are on the
    // stack. A destroy asked while one runs silences the host's callbacks at once and sets the mark; the
    // outermost entry deletes the context as it returns, so no frame below it is left on freed memory.
    std::int32_t entries = 0;
    bool destroyAsked = false;
    // Silences the host's callbacks for good and deletes the context now, or marks it for the outermost
    // entry to delete when one runs (KhbvBusyScope).
    static void Destroy(KhbvContext* context);
    // The text of the last failed open (the lines of the failure message), empty after a good one.
    std::string openFailureText;

private:
    void SetSelection(int place, const KhbvDBPrim* prim, KhbvDBNoun* noun, KhbvDBLayer* layer);
    static int HighlightSlot(int type);
    // BuildDisplayListsKeepingDesign for a drawing, when a drawing has shown the lists of the last build
    // incomplete.
    void BuildShownIncompleteLists();

    std::unique_ptr<KhbvDisplayDB> database_;
    KString dataPath_;
    KString footprintName_;
    KString padstackName_;
    KString padName_;
    std::string temporaryFile_;
    std::array<KhbvSelection, 3> selections_;
    std::array<std::unique_ptr<std::vector<std::unique_ptr<KhbvDBPrim>>>, 5> highlights_;
    std::int32_t openMode_ = 0;
    std::unique_ptr<KhbvContextComments> comments_;
    std::unique_ptr<KhbvRulerParam> rulerParameters_;
    std::unique_ptr<KhbvLayerPainter> painter_;
    // The last build left figures out; the first-level keys of the lists it made; a drawing has shown them.
    bool listsIncomplete_ = false;
    std::vector<int> incompleteLists_;
    bool incompleteShown_ = false;
};

// One entry into a context for the scope's life, optionally marking it busy with a task
// (KhbvContext::kBusy...; a nested scope of a task already marked leaves the mark to the outer one). The
// context lives until the outermost scope ends: a destroy asked inside is carried out there. A scope on a
// null context does nothing.
class KhbvBusyScope {
public:
    explicit KhbvBusyScope(KhbvContext* context, std::int32_t task = 0);
    KhbvBusyScope(KhbvContext& context, std::int32_t task) : KhbvBusyScope(&context, task) {}
    ~KhbvBusyScope();
    KhbvBusyScope(const KhbvBusyScope&) = delete;
    KhbvBusyScope& operator=(const KhbvBusyScope&) = delete;

private:
    KhbvContext* context_;
    std::int32_t task_;
};
