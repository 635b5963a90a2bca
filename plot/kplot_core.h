// KplotCore: the front end of plotting. It selects where a plot goes (a plotter or printer by its label
// through the plotter manager, a named output device writing a file, or standard output), creates the post
// that writes the selected format, holds the paper and orientation, fits the paper to the plotted data,
// converts the figures of its layers page by page into post calls (kplot_convert*.cpp, kplot_emit.cpp) and
// hands the finished plot file to the manager as a plot job. KplotDevice is the same object under its
// other name.
//
// A plot: an open (OpenPlotter, OpenPlotterToStdout or OpenDevice), then per page the paper, the layers
// with their figures and the page's windows set by the owner and PlotPage, or Finish for the last page,
// which closes the post and, after an open by label, submits the job. Every open and Reset delete the
// post, so a new plot starts a new file. After each page the state is cleared (ClearState): the paper,
// the windows and the layers are set again for the next page.
//
// Post kinds: 0 preview (KplotPostX), 1 MT4300 binary, 2 LIPS III, 4 HP-GL, 6 MT6400 binary.
// Failures are reported: an open whose label selects nothing answers 0, a page whose post cannot be
// opened is not plotted and Finish answers 0 without submitting a job.
#pragma once

#include "foundation/k_string.h"
#include "geometry/kgeo_box.h"
#include "plot/kplot_base_post.h"
#include "plot/kplot_data_file.h"
#include "plot/kplot_layer.h"

#include <cstdint>
#include <memory>

class KgeoArc;
class KgeoFont;
class KgeoVectorText;
class KplmManager;
class KpatDimension;
class KpatDimText;
class KpatDsmBase;
class KpatPolyline;
class KpatRectangle;
class KpatSurface;
class KplotCanvasRegistry;

enum : int {
    KplotPostPreview = 0,
    KplotPostMT4300 = 1,
    KplotPostLips = 2,
    KplotPostHpgl = 4,
    KplotPostMT6400 = 6,
};

class KplotCore {
public:
    KplotCore();
    explicit KplotCore(std::unique_ptr<KplmManager> manager);
    virtual ~KplotCore();
    KplotCore(const KplotCore&) = delete;
    KplotCore& operator=(const KplotCore&) = delete;

    // Opens by plotter label: the output is outputFile unless the plotter writes to standard output (an
    // old-style plotter). 0 without a manager or when the label selects no plotter or printer.
    virtual int OpenPlotter(KString label, int jobValue, KString outputFile);
    // Opens a named output device ("MT6400", "MT4300", "LIPS", "LIPS2", "HP-GL"; any other name the
    // preview) writing into file.
    virtual int OpenDevice(KString device, KString file);
    virtual int OpenPlotterToStdout(KString label, int jobValue);
    virtual int Reset();
    // Plots one page and keeps the post open for the next.
    virtual int PlotPage();
    // Plots the last page, closes the post and submits the job.
    virtual int Finish();
    // Paper from a code: 0 A0 .. 4 A4, 5 B1 .. 9 B5, 10 E, 11 D, 12 C, 13 B, 14 A, 15 the custom size
    // (long side, short side), 16 automatic; orientation 0 landscape, 1 portrait, 2 automatic.
    virtual int SetPaperCode(unsigned code, int orientation, std::int32_t customLong, std::int32_t customShort);
    virtual int SetPaperNameOriented(KString name, int orientation);
    virtual int SetPaperName(KString name);
    // Paper from a size in millimetres.
    virtual int SetPaperSizeOriented(float width, float height, int orientation);
    virtual int SetPaperSize(float width, float height);

    void ClearState();
    int FitPaper();

    // ---- What the owner sets up ------------------------------------------------------------------------
    KplotLayerArray& Layers() { return m_layers; }
    KplotDataFiles& DataFiles() { return m_dataFiles; }
    KplmManager* Manager() const { return m_manager.get(); }
    void SetDataExtent(const KgeoBox& box) { m_dataExtent = box; }
    void SetDataWindow(const KgeoBox& box) { m_dataWindow = box; }
    void SetClipWindow(const KgeoBox& box) { m_clipWindow = box; }
    // Left, bottom, right, top margins of the paper (database units).
    void SetMargins(std::int32_t left, std::int32_t bottom, std::int32_t right, std::int32_t top);
    void SetFitToPaper(int fit) { m_fitToPaper = fit; }
    void SetCentreOnPaper(int centre) { m_centreOnPaper = centre; }
    // Factor from database units to plot units (1.0: none), applied to every figure before output.
    void SetUnitScale(double scale) { m_unitScale = scale; }
    void SetColorTable(KgrXWinColor* table) { m_colorTable = table; }
    void SetColorResource(KgrColorResource* resource) { m_colorResource = resource; }
    void SetTextNormalisation(int on) { m_textNormalisation = on; }
    void SetQuarterTurnTextFix(int on) { m_quarterTurnFix = on; }
    void SetWidePolylineSwitch(int on) { m_widePolylines = on; }
    void SetDrawingParameter(std::int32_t value) { m_drawingParameter = value; }

    // ---- State, for the owner and the tests ------------------------------------------------------------
    int PostKind() const { return m_postKind; }
    KplotBasePost* Post() const { return m_post.get(); }
    const KString& Target() const { return m_target; }
    const KString& OutputName() const { return m_outputName; }
    const KString& DataFile() const { return m_dataFile; }
    int SubmitOnFinish() const { return m_submitOnFinish; }
    std::int32_t PaperWidth() const { return m_paper.width; }
    std::int32_t PaperHeight() const { return m_paper.height; }
    int Orientation() const { return m_orientation; }
    int AutomaticPaper() const { return m_autoPaper; }
    int PageCount() const { return m_pageCount; }
    double FitScale() const { return m_fitScale; }
    int DrawingMode() const { return m_drawingMode; }

protected:
    // Makes the post of the current kind (a test may supply another post instead).
    virtual std::unique_ptr<KplotBasePost> CreatePost();

private:
    friend class KplotConversion;

    int PlotPageContents();
    void DeleteLayerFigures();
    void StorePaper(std::int32_t longSide, std::int32_t shortSide, int orientation);
    int MakeTemporaryName(KString& out) const;
    // Drops the post and removes the data file and errorFile (if named) of a plot that was not submitted;
    // answers 0, Finish's answer then.
    int DiscardTemporaryFiles(const KString& errorFile);

    // The plot.
    std::unique_ptr<KplmManager> m_manager;
    int m_jobValue = 0;
    int m_submitOnFinish = 0;
    KString m_target;
    int m_postKind = KplotPostPreview;
    KplotPaper m_paper;
    int m_orientation = 0;
    int m_autoPaper = 0;
    int m_paperFitted = 0;
    double m_unitScale = 1.0;
    int m_pageCount = 0;
    KString m_outputName{"stdout"};
    KgeoBox m_dataExtent{0, 0, 0, 0};
    double m_fitScale = 1.0;
    int m_fitToPaper = 0;
    int m_drawingMode = 3;
    KplotLayerArray m_layers;
    KplotDataFiles m_dataFiles;
    KString m_dataFile;
    std::unique_ptr<KplotBasePost> m_post;

    // The conversion's members (kplot_convert.cpp).
    std::unique_ptr<KpatDsmBase> m_mode;
    std::unique_ptr<KgeoFont> m_font;
    std::unique_ptr<KgeoFont> m_wideFont;
    std::string m_sentFontPath;
    std::string m_sentWideFontPath;
    std::int32_t m_drawingParameter = 100;
    int m_fillSent = 0;
    int m_penSent = 1;
    int m_lineTypeSent = 1;
    int m_placementOff = 0;
    int m_centreOnPaper = 0;
    KgeoPoint m_offset{0, 0};
    int m_mirrorMode = 0;
    int m_rotation = 0;
    std::int32_t m_margins[4] = {0, 0, 0, 0};
    KgeoBox m_clipWindow{0, 0, 0, 0};
    KgeoBox m_dataWindow{0, 0, 0, 0};
    KgrXWinColor* m_colorTable = nullptr;
    KgrColorResource* m_colorResource = nullptr;
    int m_textNormalisation = 0;
    int m_quarterTurnFix = 0;
    std::int32_t m_lineWidth = 0;
    std::int32_t m_dashKind = 0;
    std::int32_t m_dashTable[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    std::int32_t m_hatchWidth = 0;
    std::int32_t m_hatchAngle = 0;
    std::int32_t m_crossHatchAngle = 0;
    std::int32_t m_penWidth = 0;
    int m_widePolylines = 0;
    int m_arcCorrectionMark = 0;
};

class KplotDevice : public KplotCore {
public:
    using KplotCore::KplotCore;
};
