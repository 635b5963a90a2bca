// KplmManager: construction of the environment, selection, the plot core's questions, job submission
// and the global settings (see kplm_manager.h).
#include "plot/manager/kplm_manager.h"

#include "foundation/k_config.h"
#include "graphics/kgr_color_resource.h"
#include "plot/manager/kchk_tmp_client.h"
#include "plot/manager/kplm_batch_maker.h"
#include "plot/manager/kplm_color_table.h"
#include "plot/manager/kplm_format.h"
#include "plot/manager/kplm_job_runner.h"
#include "plot/manager/kplm_palette_table.h"
#include "plot/manager/kplm_pen_table.h"
#include "plot/manager/kplm_plotter.h"
#include "plot/manager/kplm_system.h"

#include <string>

namespace {

// Pen and palette tables are read from files only for the formats that keep them; the others are new.
int NewFlagForCode(int code)
{
    // The conditional binds more loosely than ||, so 0 (read the file) goes with codes 2, 6 and 10
    // and 1 (start new) with the rest: code 2 gives 0, code 3 gives 1.
    return code == 6 || code == 2 || code == 10 ? 0 : 1;
}

} // namespace

KplmManager::KplmManager() : KplmManager(KplmManagerServices{})
{
}

// The launcher and clock are borrowed pointers that the job runner keeps until it is destroyed, so
// a caller that supplies its own must keep both alive longer than the manager.
KplmManager::KplmManager(KplmManagerServices services) : m_services(std::move(services))
{
    if (m_services.launcher == nullptr)
        m_services.launcher = &KplmSystemLauncher();
    if (m_services.clock == nullptr)
        m_services.clock = &KplmSystemClock();
    // Build dereferences both the launcher and the clock for the job runner, so the defaults must
    // be in place first.
    Build();
}

// The construction steps: empty tables, the colour resource, the environment file, and per plotter its
// definition, model, colour table, pen table and palette; then the GDI and sample tables, the batch maker
// and the job runner.
void KplmManager::Build()
{
    // Slot 0 of each table is made explicitly so that it exists, and is null, when no plotter is
    // configured; otherwise the loops below fill it.
    m_plotters.At(0) = nullptr;
    m_models.At(0) = nullptr;
    m_colorTables.At(0) = nullptr;
    m_penTables.At(0) = nullptr;
    m_palettes.At(0) = nullptr;
    m_colorResource = std::make_unique<KgrColorResource>(nullptr, "KPCB");
    KgrColorResource* resource = m_colorResource.get();

    // ReadPlotEnv returns 0 only before it touches the name lists, so after a failure here the
    // post count is still 0, the loops below do nothing, and no null plotter is dereferenced.
    if (!ReadPlotEnv()) {
        m_loadErrors |= KplmEnvNoEnvironment;
    } else {
        for (int i = 0; i < m_postNames.Count(); ++i) {
            m_plotters.At(i) = new KplmPlotter(m_postNames[i], i);
            if (m_plotters.At(i)->GetStatus() == 0)
                m_loadErrors |= KplmEnvNoEnvironment;
        }
        if (m_postNames.Count() == 0)
            m_loadErrors |= KplmEnvNoEnvironment;
    }
    for (int i = 0; i < m_postNames.Count(); ++i) {
        m_models.At(i) = new KplmModel(m_modelNames[i], m_postNames[i], 0);
        if (m_models.At(i)->GetStatus() == 0)
            m_loadErrors |= KplmEnvNoModel;
    }
    // This loop needs the two before it: file names come from the plotter, and the model's format
    // code decides how the tables are built. The colour table takes the format by name, while the
    // pen and palette tables take the code.
    for (int i = 0; i < m_postNames.Count(); ++i) {
        const KplmPlotter& plotter = *m_plotters.At(i);
        const int code = m_models.At(i)->GetFormatCode();
        // The GDI format, and a code without a name, reach the colour table as an empty format
        // name.
        const char* formatName = code != KplmFormatGdi ? KplmFormatName(code) : nullptr;
        const KString format = formatName != nullptr ? formatName : "";
        const int isNew = NewFlagForCode(code);
        m_colorTables.At(i) = new KplmColorTable(plotter.GetColTable(), m_postNames[i], format, resource, 0);
        if (!m_colorTables.At(i)->IsFound())
            m_loadErrors |= KplmEnvNoColorTable;
        m_penTables.At(i) = new KplmPenTable(plotter.GetPenTable(), m_postNames[i], code, isNew);
        if (!m_penTables.At(i)->IsFound())
            m_loadErrors |= KplmEnvNoPenTable;
        m_palettes.At(i) = new KplmPaletteTable(plotter.GetPalTable(), m_postNames[i], code, isNew);
        if (!m_palettes.At(i)->IsFound())
            m_loadErrors |= KplmEnvNoPalette;
    }
    // The GDI tables share the error flags with the plotters' tables. If GDIpen.plp is not found,
    // 0x10 is set, and SelectPlotter then skips every configured plotter.
    m_gdiColorTable = std::make_unique<KplmColorTable>("GDIcolor.plc", "GDIpost", "GDI", resource, 0);
    if (!m_gdiColorTable->IsFound())
        m_loadErrors |= KplmEnvNoColorTable;
    m_gdiPenTable = std::make_unique<KplmPenTable>("GDIpen.plp", "GDIpost", KplmFormatGdi, 0);
    if (!m_gdiPenTable->IsFound())
        m_loadErrors |= KplmEnvNoPenTable;
    m_gdiPalette = std::make_unique<KplmPaletteTable>("GDIpalette.plt", "GDIpost", KplmFormatGdi, 0);
    if (!m_gdiPalette->IsFound())
        m_loadErrors |= KplmEnvNoPalette;

    // The sample objects are not checked, so they never add a load error.
    m_sampleModel = std::make_unique<KplmModel>("sample", "sample", 1);
    m_sampleColorTable = std::make_unique<KplmColorTable>("sample", "sample", "HP-GL/2", resource, 1);
    m_samplePenTable = std::make_unique<KplmPenTable>("sample", "sample", KplmFormatHpgl2, 1);
    m_samplePalette = std::make_unique<KplmPaletteTable>("sample", "sample", KplmFormatHpgl2, 1);

    m_batchMaker = std::make_unique<KplmBatchMaker>();
    m_jobRunner = std::make_unique<KplmJobRunner>(*m_services.launcher, *m_services.clock);
    m_selectedPrinter = "";
    m_printersEnumerated = 0;
}

KplmManager::~KplmManager()
{
    KplmReapTempWatchers();
    // The tables hold plain pointers that the manager owns, and the post count bounds the
    // deletion. A change to the lists must therefore keep names and slots in step.
    for (int i = 0; i < m_postNames.Count(); ++i) {
        delete m_plotters.Get(i);
        delete m_models.Get(i);
        delete m_colorTables.Get(i);
        delete m_penTables.Get(i);
        delete m_palettes.Get(i);
    }
}

KplmManager::Output KplmManager::Current() const
{
    // The printer flag is tested first and outranks the index; only the exact value 1 counts as a
    // printer.
    if (m_printerSelected == 1)
        return Output::Printer;
    return SelectedPlotter() != nullptr ? Output::Plotter : Output::None;
}

KplmPlotter* KplmManager::SelectedPlotter() const
{
    // The range check covers both -1 (nothing selected) and index 0 when there are no plotters, so
    // callers need only test for null.
    if (m_printerSelected == 1 || m_selected < 0 || m_selected >= m_postNames.Count())
        return nullptr;
    return m_plotters.Get(m_selected);
}

KplmModel* KplmManager::SelectedModel() const
{
    return SelectedPlotter() != nullptr ? m_models.Get(m_selected) : nullptr;
}

const KplotPrinterDBPrm* KplmManager::SelectedPrinterRecord() const
{
    // The record is looked up by name on each call, and the result is null when the list has no
    // such name.
    return m_printerSelected == 1 ? m_printers.FindByName(m_selectedPrinter.Text()) : nullptr;
}

int KplmManager::SelectPlotter(KString label)
{
    // An empty label fails before anything is reset, so the previous selection stays.
    if (label.Length() == 0)
        return 0;
    m_selected = -1;
    m_printerSelected = 0;
    m_selectedPrinter = "";
    // Plotters are searched before printers, so a plotter wins over a printer of the same name,
    // and the first of two equal labels wins.
    if (m_loadErrors == 0) {
        for (int i = 0; i < m_labels.Count(); ++i) {
            if (m_labels[i] == label) {
                m_selected = i;
                return 1;
            }
        }
    }
    // The system's printers are enumerated only once no plotter label has matched.
    EnumPrinters();
    if (const KplotPrinterDBPrm* record = m_printers.FindByName(label.Text())) {
        m_selectedPrinter = record->Name();
        m_printerSelected = 1;
        m_selected = -1;
        return 1;
    }
    // An unknown label returns 0 but leaves index 0. If plotters exist, the first one is then the
    // current output; if there are none, Current gives None.
    m_printerSelected = 0;
    m_selected = 0;
    return 0;
}

int KplmManager::GetSelectedDataFormat()
{
    switch (Current()) {
    case Output::Printer: return 1;
    case Output::None: return -1;
    case Output::Plotter: return SelectedPlotter()->GetDataFormat();
    }
    return -1;
}

int KplmManager::SetSelectedDataFormat(int code)
{
    switch (Current()) {
    // A printer's format is fixed: the setter reports success without storing the code, and the
    // getter keeps answering 1.
    case Output::Printer: return 1;
    case Output::None: return 0;
    case Output::Plotter: return SelectedPlotter()->SetDataFormat(code);
    }
    return 0;
}

int KplmManager::IsSelectedPlotterOldStyle()
{
    switch (Current()) {
    case Output::Printer: return 0;
    case Output::None: return -1;
    case Output::Plotter: return SelectedPlotter()->IsOldVersion();
    }
    return -1;
}

int KplmManager::SetSelectedPlotterOldStyle(int old)
{
    switch (Current()) {
    case Output::Printer: return 1;
    case Output::None: return 0;
    case Output::Plotter: return SelectedPlotter()->SetVersion(old);
    }
    return 0;
}

int KplmManager::GetSelectedPaperSize()
{
    // Sample mode overrides any selection, even a printer.
    if (m_sampleMode == 1)
        return m_sampleModel->GetPaper();
    if (m_printerSelected == 1) {
        const KplotPrinterDBPrm* record = SelectedPrinterRecord();
        // A printer whose record cannot be found answers paper code 1, whereas a missing or unread
        // model answers -1.
        return record != nullptr ? record->PaperCode() : 1;
    }
    const KplmModel* model = SelectedModel();
    return model != nullptr && model->GetStatus() == 1 ? model->GetPaper() : -1;
}

int KplmManager::SetSelectedPaperSize(int code)
{
    KplmModel* model = SelectedModel();
    // SelectedModel is null for a printer, so only a configured plotter's paper can be set, and
    // not during sample mode.
    if (m_sampleMode == 1 || model == nullptr)
        return 0;
    return model->SetPaper(code);
}

int KplmManager::SubmitPlotJob(KString label, KString dataFile, KString errorFile, int jobValue, KString outputName)
{
    const Output output = Current();
    if (output == Output::None)
        return 0;   // neither a plotter nor a printer to send the job to
    // The label matters only for a printer; for a plotter the post of the current selection is
    // used, whatever label was passed.
    const KString post = output == Output::Printer ? label : SelectedPlotter()->GetPost();
    const float minPen = output == Output::Printer ? m_gdiMinPen : 0.0f;
    const KString systemDirectory(m_localRoot, KString("/ksys"));
    // A null plotter accompanies a printer job. The result 1 means the program was started, not
    // that the plot is finished.
    return m_jobRunner->Run(post, dataFile, errorFile, jobValue, systemDirectory, outputName, minPen,
                            output == Output::Printer ? nullptr : SelectedPlotter(), m_batchMaker->JobEnvironment());
}

int KplmManager::GetLabelList(KStringArray& labels) const
{
    labels = m_labels;
    return 1;
}

int KplmManager::SetPrinterSelected(int selected)
{
    // Only the flag changes; index and name stay. Clearing it after SelectPlotter chose a printer
    // leaves index -1, so nothing is selected.
    m_printerSelected = selected;
    return 1;
}

int KplmManager::GetDimScale() const
{
    // The configuration variable hides the stored scale as long as it is set: "1" gives 1, "2"
    // gives 2, and other text such as "3" gives 0. WritePlotEnv still writes the stored value.
    if (const char* value = KGetConfigVar("KPLOT_DIM_SCALE")) {
        const std::string v = value;
        return v == "1" ? 1 : v == "2" ? 2 : 0;
    }
    return m_dimScale;
}

int KplmManager::SetDimScale(int scale)
{
    m_dimScale = scale;
    return 1;
}

int KplmManager::SetGdiMinPen(float pen)
{
    // A negative width becomes 0 (-0.5 is stored as 0) and the call still succeeds. ReadPlotEnv
    // also stores its value through here.
    m_gdiMinPen = pen < 0.0f ? 0.0f : pen;
    return 1;
}

namespace {

int SetSwitch(int& field, int value, int high)
{
    // The upper bound is inclusive, and a refused value leaves the field as it was.
    if (value < 0 || value > high)
        return 0;
    field = value;
    return 1;
}

} // namespace

int KplmManager::SetGdiAutoDiv(int value) { return SetSwitch(m_gdiAutoDiv, value, 1); }
int KplmManager::SetGdiDataReduce(int value) { return SetSwitch(m_gdiDataReduce, value, 1); }
int KplmManager::SetGdiR180(int value) { return SetSwitch(m_gdiR180, value, 1); }
// The limit 6 is the last index of the arc names in kplm_manager_env.cpp, so the two must change
// together: 6 is written as "x0.01", and 7 is refused here.
int KplmManager::SetGdiArc(int value) { return SetSwitch(m_gdiArc, value, 6); }

int KplmManager::SetSampleMode(int mode)
{
    // Any value is stored, but GetSelectedPaperSize and SetSelectedPaperSize react only to 1.
    m_sampleMode = mode;
    return 1;
}
