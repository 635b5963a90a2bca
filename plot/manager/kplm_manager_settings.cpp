// The settings of the current output, forwarded to the object that holds them (see kplm_manager.h):
//   - fields of the selected plotter: the plotter's accessor; the empty text (0, -1) and a refused setter
//     with a printer or nothing selected, except the minimum pen and the two switches, which a printer
//     answers from the manager's GDI settings;
//   - properties of the model: the sample model in sample mode, a printer's own answer where it has one
//     (PenMax, PaletteMax, Arc, PolygonArc and RectAngle even in sample mode), else the selected
//     plotter's model when it was read, else a default; setters refused in sample mode and without a
//     selected plotter;
//   - the colour table, pen table and palette: the sample table in sample mode, the GDI table for a
//     printer, else the selected plotter's. Getters need a table found on disk (else their "not usable"
//     default); setters act without that check and some are refused in sample mode.
#include "plot/manager/kplm_manager.h"

#include "plot/manager/kplm_color_table.h"
#include "plot/manager/kplm_palette_table.h"
#include "plot/manager/kplm_pen_table.h"
#include "plot/manager/kplm_plotter.h"

namespace {

// The getter comes in as a member pointer, so that one null test serves the text fields of the
// plotter. A plotter that is not there reads as the empty text, which a caller cannot tell from a
// field that is really empty.
KString PlotterText(const KplmPlotter* p, KString (KplmPlotter::*get)() const)
{
    return p != nullptr ? (p->*get)() : KString();
}

// Answers 0 without a plotter, otherwise whatever the setter returns. SetSelectedLabel relies on
// this: a result other than 0 proves that a plotter was there and took the value.
int PlotterSet(KplmPlotter* p, int (KplmPlotter::*set)(KString), KString value)
{
    return p != nullptr ? (p->*set)(value) : 0;
}

// A list of one number, used as the answer of the list getters when there is nothing real to
// return: -1 for no table or model, 0 for one that cannot be used. A real list holding just that
// number would look the same to the caller.
KplmIntArray ListOf(int value)
{
    KplmIntArray list;
    list.Add(value);
    return list;
}

// The counterpart of ListOf for the pen widths, with -1.0 and 0.0 as the two marks.
KFloatArray FloatListOf(float value)
{
    KFloatArray list;
    list.Add(value);
    return list;
}

// A getter of a colour, pen or palette table: none when there is no table, unusable when it was not found.
// usable is taken by reference: the caller computes it in the argument that finds the table.
template <typename T, typename R, typename... P, typename... A>
R TableGet(T* table, const bool& usable, R none, R unusable, R (T::*get)(P...), A&&... args)
{
    // The null test has to come first. The target functions also set usable to false when the
    // selected plotter has no table, so with the tests swapped a missing table would give the
    // unusable answer: GetColorPenNumbers would return a list of 0 where it now returns a list of
    // -1.
    if (table == nullptr)
        return none;
    // By now every argument of the call has been evaluated, so the flag holds what the target
    // function wrote. Passed by value, it could have been copied before that, because C++ does not
    // fix the order in which arguments are evaluated.
    if (!usable)
        return unusable;
    // P is taken from the method and A from the call, so the arguments may still convert to the
    // parameter types. T and R must match exactly: the method has to be non-const, declared in the
    // table's own class, and return the same type as none and unusable.
    return (table->*get)(std::forward<A>(args)...);
}

// The setting side of TableGet. It has no usable flag, so values can be put into a table that was
// not found on disk. The answer 0 stands for a missing table and for a refusal alike; most callers
// pass the sample mode test as refused.
template <typename T, typename... P, typename... A>
int TableSet(T* table, bool refused, int (T::*set)(P...), A&&... args)
{
    if (table == nullptr || refused)
        return 0;
    return (table->*set)(std::forward<A>(args)...);
}

} // namespace

// ---- Fields of the selected plotter -----------------------------------------------------------------

KString KplmManager::GetSelectedPost() { return PlotterText(SelectedPlotter(), &KplmPlotter::GetPost); }
int KplmManager::SetSelectedPost(KString v) { return PlotterSet(SelectedPlotter(), &KplmPlotter::SetPost, v); }
KString KplmManager::GetSelectedModel() { return PlotterText(SelectedPlotter(), &KplmPlotter::GetModel); }
int KplmManager::SetSelectedModel(KString v)
{
    // m_selected is an index into the name list only while a plotter is selected, so the list is
    // left alone otherwise.
    if (SelectedPlotter() != nullptr)
        m_modelNames[m_selected] = v;
    return PlotterSet(SelectedPlotter(), &KplmPlotter::SetModel, v);
}
KString KplmManager::GetSelectedLabel() { return PlotterText(SelectedPlotter(), &KplmPlotter::GetLabel); }
int KplmManager::SetSelectedLabel(KString v)
{
    // The label list follows the plotter: a label the plotter refuses ("X-Window", the preview's) stays out
    // of both, so that the saved list and the plotter's own entry keep naming the same plotter.
    const int accepted = PlotterSet(SelectedPlotter(), &KplmPlotter::SetLabel, v);
    // A nonzero answer can only come from a selected plotter, so m_selected is a valid index here
    // without another test.
    if (accepted)
        m_labels[m_selected] = v;
    return accepted;
}
KString KplmManager::GetSelectedConnection() { return PlotterText(SelectedPlotter(), &KplmPlotter::GetConnection); }
int KplmManager::SetSelectedConnection(KString v) { return PlotterSet(SelectedPlotter(), &KplmPlotter::SetConnection, v); }
int KplmManager::GetSelectedBaudrate()
{
    // PlotterText and PlotterSet handle only KString fields, so the numeric fields repeat the null
    // test themselves. Here 0 means no plotter, or a plotter whose own rate is 0.
    const KplmPlotter* p = SelectedPlotter();
    return p != nullptr ? p->GetBaudrate() : 0;
}
int KplmManager::SetSelectedBaudrate(int v)
{
    KplmPlotter* p = SelectedPlotter();
    return p != nullptr ? p->SetBaudrate(v) : 0;
}
KString KplmManager::GetSelectedNode() { return PlotterText(SelectedPlotter(), &KplmPlotter::GetNode); }
int KplmManager::SetSelectedNode(KString v) { return PlotterSet(SelectedPlotter(), &KplmPlotter::SetNode, v); }
KString KplmManager::GetSelectedDevice() { return PlotterText(SelectedPlotter(), &KplmPlotter::GetDevice); }
int KplmManager::SetSelectedDevice(KString v) { return PlotterSet(SelectedPlotter(), &KplmPlotter::SetDevice, v); }
KString KplmManager::GetSelectedOption() { return PlotterText(SelectedPlotter(), &KplmPlotter::GetOption); }
int KplmManager::SetSelectedOption(KString v) { return PlotterSet(SelectedPlotter(), &KplmPlotter::SetOption, v); }
KString KplmManager::GetSelectedSpool() { return PlotterText(SelectedPlotter(), &KplmPlotter::GetSpool); }
int KplmManager::SetSelectedSpool(KString v) { return PlotterSet(SelectedPlotter(), &KplmPlotter::SetSpool, v); }
KString KplmManager::GetSelectedPltModel() { return PlotterText(SelectedPlotter(), &KplmPlotter::GetPltModel); }
int KplmManager::SetSelectedPltModel(KString v) { return PlotterSet(SelectedPlotter(), &KplmPlotter::SetPltModel, v); }
KString KplmManager::GetSelectedPenTable() { return PlotterText(SelectedPlotter(), &KplmPlotter::GetPenTable); }
int KplmManager::SetSelectedPenTable(KString v) { return PlotterSet(SelectedPlotter(), &KplmPlotter::SetPenTable, v); }
KString KplmManager::GetSelectedPalTable() { return PlotterText(SelectedPlotter(), &KplmPlotter::GetPalTable); }
int KplmManager::SetSelectedPalTable(KString v) { return PlotterSet(SelectedPlotter(), &KplmPlotter::SetPalTable, v); }
KString KplmManager::GetSelectedColTable() { return PlotterText(SelectedPlotter(), &KplmPlotter::GetColTable); }
int KplmManager::SetSelectedColTable(KString v) { return PlotterSet(SelectedPlotter(), &KplmPlotter::SetColTable, v); }

int KplmManager::SetSelectedFormatCode(int code)
{
    KplmPlotter* p = SelectedPlotter();
    return p != nullptr ? p->SetFormatCode(code) : 0;
}

// Current() decides who answers. The plotter case uses SelectedPlotter() without a null test and
// so depends on Current() answering Plotter only when there is one; a change to either must keep
// the two in step.
float KplmManager::GetSelectedMinPen()
{
    switch (Current()) {
    case Output::Printer: return m_gdiMinPen;
    case Output::None: return -1.0f;
    case Output::Plotter: return SelectedPlotter()->GetMinPen();
    }
    // The three cases above all return, so this is reached only with a value outside them. It
    // repeats the answer for nothing selected.
    return -1.0f;
}

// With a printer the value goes to the manager's GDI setting, which GetSelectedMinPen reads back
// from m_gdiMinPen; the plotter's own minimum pen stays as it is. With nothing selected the call
// is refused with 0.
int KplmManager::SetSelectedMinPen(float v)
{
    switch (Current()) {
    case Output::Printer: return SetGdiMinPen(v);
    case Output::None: return 0;
    case Output::Plotter: return SelectedPlotter()->SetMinPen(v);
    }
    return 0;
}

// Here -1 means that neither a printer nor a plotter is selected. The switch has the same form as
// in GetSelectedMinPen and depends on Current() in the same way.
int KplmManager::GetSelectedAutolayDiv()
{
    switch (Current()) {
    case Output::Printer: return GetGdiAutoDiv();
    case Output::None: return -1;
    case Output::Plotter: return SelectedPlotter()->GetAutolayDiv();
    }
    return -1;
}

int KplmManager::SetSelectedAutolayDiv(int v)
{
    switch (Current()) {
    case Output::Printer: return SetGdiAutoDiv(v);
    case Output::None: return 0;
    case Output::Plotter: return SelectedPlotter()->SetAutolayDiv(v);
    }
    return 0;
}

// Follows the same three-way choice as GetSelectedAutolayDiv, so a printer shares one setting held
// by the manager while each plotter answers for itself.
int KplmManager::GetSelectedDataReduce()
{
    switch (Current()) {
    case Output::Printer: return GetGdiDataReduce();
    case Output::None: return -1;
    case Output::Plotter: return SelectedPlotter()->GetDataReduce();
    }
    return -1;
}

int KplmManager::SetSelectedDataReduce(int v)
{
    switch (Current()) {
    case Output::Printer: return SetGdiDataReduce(v);
    case Output::None: return 0;
    case Output::Plotter: return SelectedPlotter()->SetDataReduce(v);
    }
    return 0;
}

// ---- Properties of the model --------------------------------------------------------------------------

int KplmManager::ModelInt(int (KplmModel::*get)() const, int fallback, const int* printerAnswer, bool printerFirst)
{
    // The order of the tests decides who answers when sample mode is on and a printer is selected.
    // With printerFirst the printer wins, so GetModelPenMax gives 256; without it the sample model
    // wins, so GetModelPlotterType gives the sample's type. printerAnswer points to a local of the
    // caller and is used only during this call.
    const bool printer = m_printerSelected == 1;
    if (printerFirst && printer && printerAnswer != nullptr)
        return *printerAnswer;
    // The raw pointer is taken because the standard smart pointers do not offer the ->* operator.
    if (m_sampleMode == 1)
        return (m_sampleModel.get()->*get)();
    // A printer stops here even when it has no answer of its own. GetModelOrigin, for example,
    // passes a null printerAnswer and so gives -1 for a printer, and no plotter's model is looked
    // at.
    if (printer)
        return printerAnswer != nullptr ? *printerAnswer : fallback;
    // A missing model and one whose status is not 1 both give the fallback, so the caller cannot
    // tell the two apart.
    const KplmModel* model = SelectedModel();
    return model != nullptr && model->GetStatus() == 1 ? (model->*get)() : fallback;
}

int KplmManager::ModelSet(int (KplmModel::*set)(int), int value)
{
    // Unlike ModelInt this does not look at the status, so the setter is also called on a model
    // that was not read. The sample model cannot be changed this way, since sample mode is refused
    // before the selected model is touched.
    KplmModel* model = SelectedModel();
    if (m_sampleMode == 1 || model == nullptr)
        return 0;
    return (model->*set)(value);
}

int KplmManager::GetModelPlotterType()
{
    // The 3 is for a selected printer without a record and is the type EnumPrinters gives to a
    // printer without colour. When no printer is selected ModelInt does not use it, and without a
    // readable model the answer is -1.
    const KplotPrinterDBPrm* record = SelectedPrinterRecord();
    const int type = record != nullptr ? record->PlotterType() : 3;
    return ModelInt(&KplmModel::GetPlotterType, -1, &type, false);
}
int KplmManager::SetModelPlotterType(int v) { return ModelSet(&KplmModel::SetPlotterType, v); }
int KplmManager::GetModelFormatCode()
{
    const int gdi = 30;
    return ModelInt(&KplmModel::GetFormatCode, -1, &gdi, false);
}
int KplmManager::SetModelFormatCode(int v) { return ModelSet(&KplmModel::SetFormatCode, v); }

KplmIntArray KplmManager::GetModelConnections()
{
    // Written out because ModelInt carries only int values. The two failures are kept apart here:
    // a list of -1 for no model, a list of 0 for a model that was not read. There is no separate
    // answer for a printer.
    if (m_sampleMode == 1)
        return m_sampleModel->GetConnections();
    const KplmModel* model = SelectedModel();
    if (model == nullptr)
        return ListOf(-1);
    return model->GetStatus() == 1 ? model->GetConnections() : ListOf(0);
}

int KplmManager::SetModelConnections(KplmIntArray v)
{
    // The same rule as in ModelSet, which accepts only setters of a single int. The setters for
    // margins, minimum unit and fonts below repeat it for the same reason.
    KplmModel* model = SelectedModel();
    return m_sampleMode == 1 || model == nullptr ? 0 : model->SetConnections(v);
}

int KplmManager::GetModelMargins(KplmIntArray& margins, int mode)
{
    // The sample's margins are returned as they are; mode has no effect on them because the
    // function leaves before the sums below.
    if (m_sampleMode == 1) {
        margins = m_sampleModel->GetMargins();
        return 1;
    }
    // Starting from four zeros lets the printer branch assign by index and gives a defined result
    // when neither a printer record nor a readable model exists. The function returns 1 in that
    // case too, so zeros do not show whether margins were known.
    margins.SetSize(0);
    for (int i = 0; i < 4; ++i)
        margins.Add(0);
    // The order is top, bottom, left, right, as EnumPrinters stores the pairs. A printer record
    // takes precedence over the selected model.
    if (const KplotPrinterDBPrm* record = SelectedPrinterRecord()) {
        margins[0] = record->VerticalMargins().first;
        margins[1] = record->VerticalMargins().second;
        margins[2] = record->HorizontalMargins().first;
        margins[3] = record->HorizontalMargins().second;
    } else if (const KplmModel* model = SelectedModel(); model != nullptr && model->GetStatus() == 1) {
        margins = model->GetMargins();
    }
    // Mode 1 joins each pair into one number: 5, 7, 3, 4 becomes 12, 0, 0, 7. The vertical sum
    // lands in the first place and the horizontal sum in the last. Each sum is taken before its
    // other half is cleared. The count is tested because a model's list replaces the four zeros
    // and may have another length.
    if (mode == 1 && margins.Count() >= 4) {
        margins[0] = margins[0] + margins[1];
        margins[1] = 0;
        margins[3] = margins[2] + margins[3];
        margins[2] = 0;
    }
    return 1;
}

int KplmManager::SetModelMargins(KplmIntArray v)
{
    KplmModel* model = SelectedModel();
    return m_sampleMode == 1 || model == nullptr ? 0 : model->SetMargins(v);
}

// With no printer answer passed, -1 covers a printer, a missing model and a model that was not
// read. The other getters that pass nullptr work the same way, with their own fallback.
int KplmManager::GetModelOrigin() { return ModelInt(&KplmModel::GetOrigin, -1, nullptr, false); }
int KplmManager::SetModelOrigin(int v) { return ModelSet(&KplmModel::SetOrigin, v); }

float KplmManager::GetModelMinUnit()
{
    if (m_sampleMode == 1)
        return m_sampleModel->GetMinUnit();
    // 0.0 is the default here, not -1 as for most int properties.
    const KplmModel* model = SelectedModel();
    return model != nullptr && model->GetStatus() == 1 ? model->GetMinUnit() : 0.0f;
}

int KplmManager::SetModelMinUnit(float v)
{
    KplmModel* model = SelectedModel();
    return m_sampleMode == 1 || model == nullptr ? 0 : model->SetMinUnit(v);
}

int KplmManager::GetModelUnit() { return ModelInt(&KplmModel::GetUnit, -1, nullptr, false); }
int KplmManager::SetModelUnit(int v) { return ModelSet(&KplmModel::SetUnit, v); }
int KplmManager::GetModelPenMax()
{
    // The last argument puts the printer ahead of the sample model, so the limit stays 256 for a
    // selected printer in sample mode as well. GetModelPaletteMax does the same with 1024.
    const int pens = 256;
    return ModelInt(&KplmModel::GetPenMax, -1, &pens, true);
}
int KplmManager::SetModelPenMax(int v) { return ModelSet(&KplmModel::SetPenMax, v); }
int KplmManager::GetModelPaletteMax()
{
    const int palettes = 1024;
    return ModelInt(&KplmModel::GetPaletteMax, -1, &palettes, true);
}
int KplmManager::SetModelPaletteMax(int v) { return ModelSet(&KplmModel::SetPaletteMax, v); }
int KplmManager::GetModelAutoCut() { return ModelInt(&KplmModel::GetAutoCut, -1, nullptr, false); }
int KplmManager::SetModelAutoCut(int v) { return ModelSet(&KplmModel::SetAutoCut, v); }
int KplmManager::GetModelAutolay() { return ModelInt(&KplmModel::GetAutolay, -1, nullptr, false); }
int KplmManager::SetModelAutolay(int v) { return ModelSet(&KplmModel::SetAutolay, v); }
int KplmManager::GetModelMerge() { return ModelInt(&KplmModel::GetMerge, -1, nullptr, false); }
int KplmManager::SetModelMerge(int v) { return ModelSet(&KplmModel::SetMerge, v); }
int KplmManager::GetModelArc()
{
    const int ok = 1;
    return ModelInt(&KplmModel::GetArc, -1, &ok, true);
}
int KplmManager::SetModelArc(int v)
{
    // This test must stay ahead of ModelSet, which would answer 0 in sample mode or without a
    // model, and the caller would take that as a refusal.
    if (m_printerSelected == 1)
        return 1;   // a printer draws every arc: nothing to change
    return ModelSet(&KplmModel::SetArc, v);
}
int KplmManager::GetModelPolygon() { return ModelInt(&KplmModel::GetPolygon, -1, nullptr, false); }
int KplmManager::SetModelPolygon(int v) { return ModelSet(&KplmModel::SetPolygon, v); }
int KplmManager::GetModelPolygonArc()
{
    const int ok = 1;
    return ModelInt(&KplmModel::GetPolygonArc, -1, &ok, true);
}
int KplmManager::SetModelPolygonArc(int v) { return ModelSet(&KplmModel::SetPolygonArc, v); }
int KplmManager::GetModelRectAngle()
{
    const int ok = 1;
    return ModelInt(&KplmModel::GetRectAngle, -1, &ok, true);
}
int KplmManager::SetModelRectAngle(int v) { return ModelSet(&KplmModel::SetRectAngle, v); }
// The fallback is 0 here, so a missing model cannot be told from a model whose font mode is 0.
int KplmManager::GetModelFontMode() { return ModelInt(&KplmModel::GetFontMode, 0, nullptr, false); }
int KplmManager::SetModelFontMode(int v) { return ModelSet(&KplmModel::SetFontMode, v); }

KString KplmManager::GetModelSingleByteFont()
{
    if (m_sampleMode == 1)
        return m_sampleModel->GetSingleByteFont();
    // Without a readable model the caller gets a font name, not an empty text.
    // SetModelSingleByteFont does not store this default in any model.
    const KplmModel* model = SelectedModel();
    return model != nullptr && model->GetStatus() == 1 ? model->GetSingleByteFont() : KString("Courier");
}

int KplmManager::SetModelSingleByteFont(KString v)
{
    KplmModel* model = SelectedModel();
    return m_sampleMode == 1 || model == nullptr ? 0 : model->SetSingleByteFont(v);
}

KString KplmManager::GetModelDoubleByteFont()
{
    if (m_sampleMode == 1)
        return m_sampleModel->GetDoubleByteFont();
    // Works like GetModelSingleByteFont, with its own default font name.
    const KplmModel* model = SelectedModel();
    return model != nullptr && model->GetStatus() == 1 ? model->GetDoubleByteFont() : KString("Ryumin-Light-H");
}

int KplmManager::SetModelDoubleByteFont(KString v)
{
    KplmModel* model = SelectedModel();
    return m_sampleMode == 1 || model == nullptr ? 0 : model->SetDoubleByteFont(v);
}

int KplmManager::GetModelRotate180()
{
    // For a printer the answer is the manager's GDI setting, but the sample model goes first in
    // sample mode. The fallback is 0, not -1.
    const int rotate = m_gdiR180;
    return ModelInt(&KplmModel::GetRotate180, 0, &rotate, false);
}
// Reaches only the selected model; m_gdiR180, from which GetModelRotate180 answers for a printer,
// is not changed here.
int KplmManager::SetModelRotate180(int v) { return ModelSet(&KplmModel::SetRotate180, v); }

// ---- Colour table, pen table, palette -----------------------------------------------------------

KplmColorTable* KplmManager::ColorTarget(bool& usable) const
{
    // Set before the first return, because the callers pass an uninitialised variable. It stays
    // true for the sample and GDI tables, whose state on disk is not looked at. The GDI table may
    // be missing, as SaveGdiColorTable allows for, so a caller must test the pointer as well as
    // the flag.
    usable = true;
    if (m_sampleMode == 1)
        return m_sampleColorTable.get();
    if (m_printerSelected == 1)
        return m_gdiColorTable.get();
    // The plotter test guards the use of m_selected as an index. A table that exists but was not
    // found is still returned, with usable false: TableSet can then fill it while TableGet refuses
    // to read it.
    KplmColorTable* table = SelectedPlotter() != nullptr ? m_colorTables.Get(m_selected) : nullptr;
    usable = table != nullptr && table->IsFound() == 1;
    return table;
}

// Chooses in the same order as ColorTarget: sample, then printer, then the selected plotter. The
// three target functions should change together, or the colour, pen and palette settings of one
// output would come from different sources.
KplmPenTable* KplmManager::PenTarget(bool& usable) const
{
    usable = true;
    if (m_sampleMode == 1)
        return m_samplePenTable.get();
    if (m_printerSelected == 1)
        return m_gdiPenTable.get();
    KplmPenTable* table = SelectedPlotter() != nullptr ? m_penTables.Get(m_selected) : nullptr;
    usable = table != nullptr && table->IsFound() == 1;
    return table;
}

// The palette's version of ColorTarget, with the same meaning of a null result and of usable.
KplmPaletteTable* KplmManager::PaletteTarget(bool& usable) const
{
    usable = true;
    if (m_sampleMode == 1)
        return m_samplePalette.get();
    if (m_printerSelected == 1)
        return m_gdiPalette.get();
    KplmPaletteTable* table = SelectedPlotter() != nullptr ? m_palettes.Get(m_selected) : nullptr;
    usable = table != nullptr && table->IsFound() == 1;
    return table;
}

KString KplmManager::GetColorResourceName(int index)
{
    bool usable;
    KplmColorTable* t = ColorTarget(usable);
    // The pointer and the flag are both needed, since a missing GDI table comes with usable still
    // true. The empty text covers both failures.
    return t != nullptr && usable ? t->ResourceColorName(index) : KString();
}

KString KplmManager::GetColorNameOf(int index)
{
    bool usable;
    KplmColorTable* t = ColorTarget(usable);
    return t != nullptr && usable ? t->ColorNameOf(index) : KString();
}

int KplmManager::SetColorFormatName(KString name)
{
    bool usable;
    // The flag is filled but not used. Passing false for refused means that the format name of the
    // sample table can be changed in sample mode, unlike its pen and palette numbers.
    return TableSet(ColorTarget(usable), false, &KplmColorTable::SetFormatName, name);
}

KString KplmManager::GetColorFormatName()
{
    bool usable;
    return TableGet(ColorTarget(usable), usable, KString(), KString(), &KplmColorTable::GetFormatName);
}

int KplmManager::GetColorNumbersByName(KString name, int* pen, int* palette)
{
    bool usable;
    // On -1 from a missing or unusable table the method is not called, so pen and palette keep
    // what the caller had in them. The same holds for the other getters here that answer through
    // pointers.
    return TableGet(ColorTarget(usable), usable, -1, -1, &KplmColorTable::GetNumbersByName, name, pen, palette);
}

int KplmManager::SetColorNumbersByName(KString name, int pen, int palette)
{
    bool usable;
    return TableSet(ColorTarget(usable), m_sampleMode == 1, &KplmColorTable::SetNumbersByName, name, pen, palette);
}

int KplmManager::GetColorBaseNames(KStringArray& names)
{
    bool usable;
    // Despite its name SetBaseNames is the reading side: it is called through a const pointer and
    // is given the caller's list. TableGet takes only non-const methods, so the tests are written
    // out here. On -1 from these tests names is left untouched.
    const KplmColorTable* t = ColorTarget(usable);
    return t != nullptr && usable ? t->SetBaseNames(names) : -1;
}

int KplmManager::SetColorPenNumbers(KplmIntArray v)
{
    bool usable;
    return TableSet(ColorTarget(usable), m_sampleMode == 1, &KplmColorTable::SetPenNumbers, v);
}

KplmIntArray KplmManager::GetColorPenNumbers()
{
    bool usable;
    // A list of -1 means no table, a list of 0 a table that was not found on disk;
    // GetColorPaletteNumbers and GetPenPaletteNumbers use the same marks.
    return TableGet(ColorTarget(usable), usable, ListOf(-1), ListOf(0), &KplmColorTable::GetPenNumbers);
}

int KplmManager::SetColorPaletteNumbers(KplmIntArray v)
{
    bool usable;
    return TableSet(ColorTarget(usable), m_sampleMode == 1, &KplmColorTable::SetPaletteNumbers, v);
}

KplmIntArray KplmManager::GetColorPaletteNumbers()
{
    bool usable;
    return TableGet(ColorTarget(usable), usable, ListOf(-1), ListOf(0), &KplmColorTable::GetPaletteNumbers);
}

int KplmManager::SetColorPenByName(KString name, int pen)
{
    bool usable;
    return TableSet(ColorTarget(usable), m_sampleMode == 1, &KplmColorTable::SetPenByName, name, pen);
}

int KplmManager::GetColorPenByName(KString name, int* pen)
{
    bool usable;
    return TableGet(ColorTarget(usable), usable, -1, -1, &KplmColorTable::GetPenByName, name, pen);
}

int KplmManager::SetColorPaletteByName(KString name, int palette)
{
    bool usable;
    return TableSet(ColorTarget(usable), m_sampleMode == 1, &KplmColorTable::SetPaletteByName, name, palette);
}

int KplmManager::GetColorPaletteByName(KString name, int* palette)
{
    bool usable;
    return TableGet(ColorTarget(usable), usable, -1, -1, &KplmColorTable::GetPaletteByName, name, palette);
}

int KplmManager::SetPenFormatCode(int code)
{
    bool usable;
    // Allowed in sample mode, as SetColorFormatName is; the palette numbers and widths of the
    // sample pen table are refused there.
    return TableSet(PenTarget(usable), false, &KplmPenTable::SetFormatCode, code);
}

int KplmManager::GetPenFormatCode()
{
    bool usable;
    return TableGet(PenTarget(usable), usable, -1, -1, &KplmPenTable::GetFormatCode);
}

int KplmManager::SetPenPaletteNumbers(KplmIntArray v)
{
    bool usable;
    return TableSet(PenTarget(usable), m_sampleMode == 1, &KplmPenTable::SetPaletteNumbers, v);
}

KplmIntArray KplmManager::GetPenPaletteNumbers()
{
    bool usable;
    return TableGet(PenTarget(usable), usable, ListOf(-1), ListOf(0), &KplmPenTable::GetPaletteNumbers);
}

int KplmManager::SetPenWidths(KFloatArray v)
{
    bool usable;
    return TableSet(PenTarget(usable), m_sampleMode == 1, &KplmPenTable::SetWidths, v);
}

KFloatArray KplmManager::GetPenWidths()
{
    bool usable;
    // The marks are floats because none and unusable must have exactly the type that GetWidths
    // returns.
    return TableGet(PenTarget(usable), usable, FloatListOf(-1.0f), FloatListOf(0.0f), &KplmPenTable::GetWidths);
}

int KplmManager::SetPenPaletteNumber(int pen, int palette)
{
    bool usable;
    return TableSet(PenTarget(usable), m_sampleMode == 1, &KplmPenTable::SetPaletteNumber, pen, palette);
}

int KplmManager::GetPenPaletteNumber(int pen, int* palette)
{
    bool usable;
    return TableGet(PenTarget(usable), usable, -1, -1, &KplmPenTable::GetPaletteNumber, pen, palette);
}

int KplmManager::SetPenWidth(int pen, float width)
{
    bool usable;
    return TableSet(PenTarget(usable), m_sampleMode == 1, &KplmPenTable::SetWidth, pen, width);
}

int KplmManager::GetPenWidth(int pen, float* width)
{
    bool usable;
    return TableGet(PenTarget(usable), usable, -1, -1, &KplmPenTable::GetWidth, pen, width);
}

int KplmManager::SetPen(int pen, int palette, float width)
{
    bool usable;
    // Palette number and width of one pen go to the table in a single call; SetPenPaletteNumber
    // and SetPenWidth change one of them alone.
    return TableSet(PenTarget(usable), m_sampleMode == 1, &KplmPenTable::SetPen, pen, palette, width);
}

int KplmManager::GetPen(int pen, int* palette, float* width)
{
    bool usable;
    return TableGet(PenTarget(usable), usable, -1, -1, &KplmPenTable::GetPen, pen, palette, width);
}

int KplmManager::SetPaletteFormatCode(int code)
{
    bool usable;
    // Refused in sample mode, unlike the format setters of the colour table and the pen table.
    return TableSet(PaletteTarget(usable), m_sampleMode == 1, &KplmPaletteTable::SetFormatCode, code);
}

int KplmManager::GetPaletteFormatCode()
{
    bool usable;
    return TableGet(PaletteTarget(usable), usable, -1, -1, &KplmPaletteTable::GetFormatCode);
}

namespace {

using Colour = KplmPaletteTable::Colour;

} // namespace

// Makes four methods for one colour: set and get of the whole table, then of one entry. Name is
// used twice, pasted into the method names and as the enumerator, so Red gives SetPaletteRedTable,
// GetPaletteRedTable, SetPaletteRed and GetPaletteRed, working on Colour::Red. The backslashes
// join the body into one line, so a // comment inside it would swallow the rest.
#define KPLM_PALETTE_COLOUR(Name)                                                                            \
    int KplmManager::SetPalette##Name##Table(KplmIntArray v)                                                 \
    {                                                                                                        \
        bool usable;                                                                                         \
        return TableSet(PaletteTarget(usable), m_sampleMode == 1, &KplmPaletteTable::SetTable, Colour::Name, v); \
    }                                                                                                        \
    KplmIntArray KplmManager::GetPalette##Name##Table()                                                      \
    {                                                                                                        \
        bool usable;                                                                                         \
        return TableGet(PaletteTarget(usable), usable, ListOf(-1), ListOf(0), &KplmPaletteTable::GetTable,   \
                        Colour::Name);                                                                       \
    }                                                                                                        \
    int KplmManager::SetPalette##Name(int number, int value)                                                 \
    {                                                                                                        \
        bool usable;                                                                                         \
        return TableSet(PaletteTarget(usable), m_sampleMode == 1, &KplmPaletteTable::SetValue, Colour::Name, \
                        number, value);                                                                      \
    }                                                                                                        \
    int KplmManager::GetPalette##Name(int number, int* value)                                                \
    {                                                                                                        \
        bool usable;                                                                                         \
        return TableGet(PaletteTarget(usable), usable, -1, -1, &KplmPaletteTable::GetValue, Colour::Name,     \
                        number, value);                                                                      \
    }

// Each name must be an enumerator of Colour and have its four methods declared in the class. The
// seven lines define 28 methods, so a text search for a full name such as SetPaletteCyan finds no
// definition in this place.
KPLM_PALETTE_COLOUR(Red)
KPLM_PALETTE_COLOUR(Green)
KPLM_PALETTE_COLOUR(Blue)
KPLM_PALETTE_COLOUR(Yellow)
KPLM_PALETTE_COLOUR(Magenta)
KPLM_PALETTE_COLOUR(Cyan)
KPLM_PALETTE_COLOUR(Black)
#undef KPLM_PALETTE_COLOUR

int KplmManager::SetPaletteRGB(int number, int red, int green, int blue)
{
    bool usable;
    // The entry number and the three parts are passed on unchecked; what SetRGB answers goes back
    // to the caller.
    return TableSet(PaletteTarget(usable), m_sampleMode == 1, &KplmPaletteTable::SetRGB, number, red, green, blue);
}

int KplmManager::GetPaletteRGB(int number, int* red, int* green, int* blue)
{
    bool usable;
    return TableGet(PaletteTarget(usable), usable, -1, -1, &KplmPaletteTable::GetRGB, number, red, green, blue);
}

int KplmManager::SetPaletteYMCK(int number, int yellow, int magenta, int cyan, int black)
{
    bool usable;
    // The order is yellow, magenta, cyan, black, not the common cyan-first order. All of them are
    // plain ints, so a swapped pair would compile without complaint and store wrong colours.
    return TableSet(PaletteTarget(usable), m_sampleMode == 1, &KplmPaletteTable::SetYMCK, number, yellow, magenta,
                    cyan, black);
}

int KplmManager::GetPaletteYMCK(int number, int* yellow, int* magenta, int* cyan, int* black)
{
    bool usable;
    // The pointers follow the same yellow-first order as SetPaletteYMCK and are not written when
    // the palette is missing or was not found.
    return TableGet(PaletteTarget(usable), usable, -1, -1, &KplmPaletteTable::GetYMCK, number, yellow, magenta,
                    cyan, black);
}
