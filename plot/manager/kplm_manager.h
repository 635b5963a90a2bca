// KplmManager: the plotter manager. It holds the plot environment (the plotters of plotEnv.ple with the
// model, colour table, pen table and palette of each, and the "GDI" settings for plotting through a
// printer of the system), the printer list and the current selection; the plot core selects its output
// by label, asks for the data format, the standard-output question and the largest paper, and hands the
// finished plot file over as a plot job. A configuration front end edits and saves the set-up through it.
//
// Invariant: the post names, model names and labels and the five tables are parallel: plotter i has the
// strings i and slot i of every table; the count of post names is the number of plotters. Without any
// plotter every table holds one empty slot.
//
// Selection states: a plotter (printer flag 0, index 0 or more), a printer of the system (flag 1, index
// -1, its name kept), nothing (flag 0, index -1). Only SelectPlotter, SetPrinterSelected, AddPlotter and
// RemoveSelectedPlotter change it. The printer list is filled at most once.
//
// Load-error flags: 0x01 environment file unreadable, no plotter, or a plotter's entries unread; 0x02 a
// model file unread; 0x04 no job runner; 0x08 / 0x10 / 0x20 a colour / pen / palette file not found.
// While any flag is set, configured plotters cannot be selected by label (only printers).
#pragma once

#include "foundation/k_arrays.h"
#include "foundation/k_string.h"
#include "plot/manager/kplm_model.h"
#include "plot/manager/kplm_tables.h"
#include "plot/manager/kplot_printer_list.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

class KgrColorResource;
class KplmBatchMaker;
class KplmClock;
class KplmColorTable;
class KplmJobRunner;
class KplmLauncher;
class KplmPaletteTable;
class KplmPenTable;
class KplmPlotter;
class KplmPrinterSource;

enum : std::uint32_t {
    KplmEnvNoEnvironment = 0x01,
    KplmEnvNoModel = 0x02,
    KplmEnvNoJobRunner = 0x04,
    KplmEnvNoColorTable = 0x08,
    KplmEnvNoPenTable = 0x10,
    KplmEnvNoPalette = 0x20,
};

// Message numbers of the environment file (severity 3).
enum : std::int32_t {
    KplmMsgNoEnvFile = 3328,
    KplmMsgBadEnvFile = 3329,
};

// The services a manager uses; null members take the system's (kplm_system.h).
struct KplmManagerServices {
    std::unique_ptr<KplmPrinterSource> printers;
    KplmLauncher* launcher = nullptr;
    KplmClock* clock = nullptr;
};

class KplmManager {
public:
    KplmManager();
    explicit KplmManager(KplmManagerServices services);
    ~KplmManager();
    KplmManager(const KplmManager&) = delete;
    KplmManager& operator=(const KplmManager&) = delete;

    // --- Selection and the plot core's questions -------------------------------------------------
    int SelectPlotter(KString label);
    std::uint32_t GetEnvErrorFlags() const { return m_loadErrors; }
    int GetSelectedDataFormat();
    int SetSelectedDataFormat(int code);
    int IsSelectedPlotterOldStyle();
    int SetSelectedPlotterOldStyle(int old);
    int GetSelectedPaperSize();
    int SetSelectedPaperSize(int code);
    int SubmitPlotJob(KString label, KString dataFile, KString errorFile, int jobValue, KString outputName);
    int GetLabelList(KStringArray& labels) const;
    int SetPrinterSelected(int selected);

    // --- Global settings -------------------------------------------------------------------------
    int GetDimScale() const;
    int SetDimScale(int scale);
    float GetGdiMinPen() const { return m_gdiMinPen; }
    int SetGdiMinPen(float pen);
    int GetGdiAutoDiv() const { return m_gdiAutoDiv; }
    int SetGdiAutoDiv(int value);
    int GetGdiDataReduce() const { return m_gdiDataReduce; }
    int SetGdiDataReduce(int value);
    int GetGdiR180() const { return m_gdiR180; }
    int SetGdiR180(int value);
    int GetGdiArc() const { return m_gdiArc; }
    int SetGdiArc(int value);
    int GetSampleMode() const { return m_sampleMode; }
    int SetSampleMode(int mode);

    // --- The environment file ($KLOCALROOT/ksys/etc/plotEnv.ple) ---------------------------------
    int ReadPlotEnv();
    int WritePlotEnv(std::ostream& out) const;
    // Writes the whole file (the global part and every plotter's block); 1, or 0 when it could not be
    // written (the previous file then stays).
    int SavePlotEnv();

    // --- The post file set --------------------------------------------------------------------------
    int AddPlotter();
    int AddModel();
    int AddColorTable();
    int AddPenTable();
    int AddPalette();
    int RemoveSelectedPlotter();
    int SaveModel();
    int SaveColorTable();
    int SavePenTable();
    int SavePalette();
    int SaveGdiColorTable();
    int SaveGdiPenTable();
    int SaveGdiPalette();
    int LoadSampleTable(KString fileName, int kind);
    int WriteBatchFile(int spoolRequest);
    int SetDefaultSpool();
    int PassBatchNames(KString a, KString b);
    int SetBatchLocalDir(KString directory);
    int LocateColorFile(KString fileName);
    int LocatePenFile(KString fileName);
    int LocatePaletteFile(KString fileName);

    // --- The printers of the system ------------------------------------------------------------------
    int EnumPrinters();
    const KplotPrinterList& PrinterList() const { return m_printers; }

    // --- Fields of the selected plotter ------------------------------------------------------------
    KString GetSelectedPost();
    int SetSelectedPost(KString v);
    KString GetSelectedModel();
    int SetSelectedModel(KString v);
    KString GetSelectedLabel();
    int SetSelectedLabel(KString v);
    KString GetSelectedConnection();
    int SetSelectedConnection(KString v);
    int GetSelectedBaudrate();
    int SetSelectedBaudrate(int v);
    KString GetSelectedNode();
    int SetSelectedNode(KString v);
    KString GetSelectedDevice();
    int SetSelectedDevice(KString v);
    KString GetSelectedOption();
    int SetSelectedOption(KString v);
    KString GetSelectedSpool();
    int SetSelectedSpool(KString v);
    KString GetSelectedPltModel();
    int SetSelectedPltModel(KString v);
    KString GetSelectedPenTable();
    int SetSelectedPenTable(KString v);
    KString GetSelectedPalTable();
    int SetSelectedPalTable(KString v);
    KString GetSelectedColTable();
    int SetSelectedColTable(KString v);
    int SetSelectedFormatCode(int code);
    float GetSelectedMinPen();
    int SetSelectedMinPen(float v);
    int GetSelectedAutolayDiv();
    int SetSelectedAutolayDiv(int v);
    int GetSelectedDataReduce();
    int SetSelectedDataReduce(int v);

    // --- Properties of the selected model ----------------------------------------------------------
    int GetModelPlotterType();
    int SetModelPlotterType(int v);
    int GetModelFormatCode();
    int SetModelFormatCode(int v);
    KplmIntArray GetModelConnections();
    int SetModelConnections(KplmIntArray v);
    int GetModelMargins(KplmIntArray& margins, int mode);
    int SetModelMargins(KplmIntArray v);
    int GetModelOrigin();
    int SetModelOrigin(int v);
    float GetModelMinUnit();
    int SetModelMinUnit(float v);
    int GetModelUnit();
    int SetModelUnit(int v);
    int GetModelPenMax();
    int SetModelPenMax(int v);
    int GetModelPaletteMax();
    int SetModelPaletteMax(int v);
    int GetModelAutoCut();
    int SetModelAutoCut(int v);
    int GetModelAutolay();
    int SetModelAutolay(int v);
    int GetModelMerge();
    int SetModelMerge(int v);
    int GetModelArc();
    int SetModelArc(int v);
    int GetModelPolygon();
    int SetModelPolygon(int v);
    int GetModelPolygonArc();
    int SetModelPolygonArc(int v);
    int GetModelRectAngle();
    int SetModelRectAngle(int v);
    int GetModelFontMode();
    int SetModelFontMode(int v);
    KString GetModelSingleByteFont();
    int SetModelSingleByteFont(KString v);
    KString GetModelDoubleByteFont();
    int SetModelDoubleByteFont(KString v);
    int GetModelRotate180();
    int SetModelRotate180(int v);

    // --- The colour table, pen table and palette of the current output ----------------------------
    KString GetColorResourceName(int index);
    KString GetColorNameOf(int index);
    int SetColorFormatName(KString name);
    KString GetColorFormatName();
    int GetColorNumbersByName(KString name, int* pen, int* palette);
    int SetColorNumbersByName(KString name, int pen, int palette);
    int GetColorBaseNames(KStringArray& names);
    int SetColorPenNumbers(KplmIntArray v);
    KplmIntArray GetColorPenNumbers();
    int SetColorPaletteNumbers(KplmIntArray v);
    KplmIntArray GetColorPaletteNumbers();
    int SetColorPenByName(KString name, int pen);
    int GetColorPenByName(KString name, int* pen);
    int SetColorPaletteByName(KString name, int palette);
    int GetColorPaletteByName(KString name, int* palette);

    int SetPenFormatCode(int code);
    int GetPenFormatCode();
    int SetPenPaletteNumbers(KplmIntArray v);
    KplmIntArray GetPenPaletteNumbers();
    int SetPenWidths(KFloatArray v);
    KFloatArray GetPenWidths();
    int SetPenPaletteNumber(int pen, int palette);
    int GetPenPaletteNumber(int pen, int* palette);
    int SetPenWidth(int pen, float width);
    int GetPenWidth(int pen, float* width);
    int SetPen(int pen, int palette, float width);
    int GetPen(int pen, int* palette, float* width);

    int SetPaletteFormatCode(int code);
    int GetPaletteFormatCode();
    int SetPaletteRedTable(KplmIntArray v);
    int SetPaletteGreenTable(KplmIntArray v);
    int SetPaletteBlueTable(KplmIntArray v);
    int SetPaletteYellowTable(KplmIntArray v);
    int SetPaletteMagentaTable(KplmIntArray v);
    int SetPaletteCyanTable(KplmIntArray v);
    int SetPaletteBlackTable(KplmIntArray v);
    KplmIntArray GetPaletteRedTable();
    KplmIntArray GetPaletteGreenTable();
    KplmIntArray GetPaletteBlueTable();
    KplmIntArray GetPaletteYellowTable();
    KplmIntArray GetPaletteMagentaTable();
    KplmIntArray GetPaletteCyanTable();
    KplmIntArray GetPaletteBlackTable();
    int SetPaletteRed(int number, int value);
    int SetPaletteGreen(int number, int value);
    int SetPaletteBlue(int number, int value);
    int SetPaletteYellow(int number, int value);
    int SetPaletteMagenta(int number, int value);
    int SetPaletteCyan(int number, int value);
    int SetPaletteBlack(int number, int value);
    int GetPaletteRed(int number, int* value);
    int GetPaletteGreen(int number, int* value);
    int GetPaletteBlue(int number, int* value);
    int GetPaletteYellow(int number, int* value);
    int GetPaletteMagenta(int number, int* value);
    int GetPaletteCyan(int number, int* value);
    int GetPaletteBlack(int number, int* value);
    int SetPaletteRGB(int number, int red, int green, int blue);
    int GetPaletteRGB(int number, int* red, int* green, int* blue);
    int SetPaletteYMCK(int number, int yellow, int magenta, int cyan, int black);
    int GetPaletteYMCK(int number, int* yellow, int* magenta, int* cyan, int* black);

    // --- Inspection (tests, front ends) ----------------------------------------------------------------
    int PlotterCount() const { return m_postNames.Count(); }
    int SelectedIndex() const { return m_selected; }
    int IsPrinterSelected() const { return m_printerSelected; }
    const KString& SelectedPrinterName() const { return m_selectedPrinter; }
    KplmPlotter* Plotter(int i) const { return m_plotters.Get(i); }
    KplmModel* Model(int i) const { return m_models.Get(i); }
    KplmColorTable* ColorTable(int i) const { return m_colorTables.Get(i); }
    KplmPenTable* PenTable(int i) const { return m_penTables.Get(i); }
    KplmPaletteTable* Palette(int i) const { return m_palettes.Get(i); }
    const KStringArray& PostNames() const { return m_postNames; }
    const KStringArray& ModelNames() const { return m_modelNames; }
    const KStringArray& Labels() const { return m_labels; }
    const KString& LocalRoot() const { return m_localRoot; }

private:
    enum class Output { None, Printer, Plotter };

    void Build();
    Output Current() const;
    KplmPlotter* SelectedPlotter() const;
    KplmModel* SelectedModel() const;
    const KplotPrinterDBPrm* SelectedPrinterRecord() const;
    KplmColorTable* ColorTarget(bool& usable) const;
    KplmPenTable* PenTarget(bool& usable) const;
    KplmPaletteTable* PaletteTarget(bool& usable) const;
    int ModelInt(int (KplmModel::*get)() const, int fallback, const int* printerAnswer, bool printerFirst);
    int ModelSet(int (KplmModel::*set)(int), int value);
    template <typename T>
    int SaveTable(T* table, const std::string& name, int whenAbsent);
    std::string SelectedPostFile(const char* extension) const;
    template <typename T>
    void ResetSlot(KplmTable<T>& table, int n, T* object);

    int m_printerSelected = 0;
    std::uint32_t m_loadErrors = 0;
    int m_selected = 0;
    int m_dimScale = 0;
    KString m_localRoot;
    KString m_systemRoot;
    KStringArray m_postNames;
    KStringArray m_modelNames;
    KStringArray m_labels;
    KplmTable<KplmPlotter> m_plotters;
    KplmTable<KplmModel> m_models;
    KplmTable<KplmColorTable> m_colorTables;
    KplmTable<KplmPenTable> m_penTables;
    KplmTable<KplmPaletteTable> m_palettes;
    std::unique_ptr<KplmJobRunner> m_jobRunner;
    std::unique_ptr<KplmBatchMaker> m_batchMaker;
    std::unique_ptr<KplmColorTable> m_gdiColorTable;
    std::unique_ptr<KplmPenTable> m_gdiPenTable;
    std::unique_ptr<KplmPaletteTable> m_gdiPalette;
    float m_gdiMinPen = 0.0f;
    int m_gdiAutoDiv = 0;
    int m_gdiDataReduce = 0;
    int m_gdiR180 = 0;
    int m_gdiArc = 1;
    std::unique_ptr<KplmModel> m_sampleModel;
    std::unique_ptr<KplmColorTable> m_sampleColorTable;
    std::unique_ptr<KplmPenTable> m_samplePenTable;
    std::unique_ptr<KplmPaletteTable> m_samplePalette;
    int m_sampleMode = 0;
    std::unique_ptr<KgrColorResource> m_colorResource;
    KplotPrinterList m_printers;
    KString m_selectedPrinter;
    int m_printersEnumerated = 0;
    KplmManagerServices m_services;
};

// Shows text (and " (detail)") as a message of the plotter manager when the configuration variable
// KPLOTMGR_DEBUG is "ON" in any case; without text, the text of the last system error.
void KplmDebugMessage(const char* text, const char* detail);
