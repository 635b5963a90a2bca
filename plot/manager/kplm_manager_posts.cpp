// The post file set: every configured plotter is a post "post<n>" (n = its index + 1) whose files live
// below the local root the manager read its environment with:
//
//   ksys/bin/post<n>.bat                       the batch file a plot job runs
//   ksys/etc/post<n>.plm .plc .plp .plt        model, colour table, pen table, palette
//
// Adding appends post n + 1 and selects it. Removing the selected post renumbers the later posts and
// their files so that the numbers stay 1 to the number of posts. The removal is all or nothing: the
// removed post's files are first moved aside into a staging folder, the later posts' files are renamed
// down one number, and only when every needed rename succeeded are the tables renumbered and the staged
// files deleted; a failed rename undoes the renames made so far and puts the staged files back, so tables
// and files keep agreeing.
#include "plot/manager/kplm_manager.h"

#include "plot/manager/kplm_batch_maker.h"
#include "plot/manager/kplm_color_table.h"
#include "plot/manager/kplm_files.h"
#include "plot/manager/kplm_format.h"
#include "plot/manager/kplm_palette_table.h"
#include "plot/manager/kplm_pen_table.h"
#include "plot/manager/kplm_plotter.h"

#include <cstdio>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

std::string PostName(int number)
{
    return "post" + std::to_string(number);
}

// The five files of post number n, in the order they are moved: batch file, model, colour table, pen
// table, palette. Empty when the root is not set or a path would be too long.
std::vector<std::string> PostFiles(const KString& root, int number)
{
    const std::string name = PostName(number);
    std::vector<std::string> files;
    const char* r = root.Length() > 0 ? root.Text() : nullptr;
    KString path;
    if (!KplmSysPath(r, "bin", (name + ".bat").c_str(), path))
        return {};
    files.push_back(path.Text());
    for (const char* ext : {".plm", ".plc", ".plp", ".plt"}) {
        if (!KplmEtcPath(r, (name + ext).c_str(), path))
            return {};
        files.push_back(path.Text());
    }
    return files;
}

// The renames of one removal, undone in reverse when the removal cannot finish.
class RenameJournal {
public:
    bool Move(const std::string& from, const std::string& to)
    {
        if (std::rename(from.c_str(), to.c_str()) != 0)
            return false;
        m_moves.emplace_back(from, to);
        return true;
    }
    void Undo()
    {
        for (auto it = m_moves.rbegin(); it != m_moves.rend(); ++it)
            std::rename(it->second.c_str(), it->first.c_str());
        m_moves.clear();
    }

private:
    std::vector<std::pair<std::string, std::string>> m_moves;
};

} // namespace

template <typename T>
void KplmManager::ResetSlot(KplmTable<T>& table, int n, T* object)
{
    if (table.Count() < n + 1)
        table.SetSize(n + 1);
    delete table.Get(n);
    table.At(n) = object;
}

int KplmManager::AddPlotter()
{
    const int n = m_postNames.Count();
    const std::string name = PostName(n + 1);
    if (!KplmIsValidPostName(name.c_str()))
        return 0;
    m_selected = n;
    m_printerSelected = 0;
    m_postNames.AddEmpty() = name.c_str();
    m_labels.SetSize(n + 1);
    m_labels[n] = name.c_str();
    m_modelNames.SetSize(n + 1);
    auto* plotter = new KplmPlotter(name.c_str(), n);
    ResetSlot(m_plotters, n, plotter);
    plotter->SetLabel(name.c_str());
    plotter->SetPost(name.c_str());
    return 1;
}

int KplmManager::AddModel()
{
    const int n = m_postNames.Count() - 1;
    if (m_sampleMode == 1 || n < 0)
        return 0;
    const KString name = PostName(n + 1).c_str();
    ResetSlot(m_models, n, new KplmModel(name, name, 1));
    m_selected = n;
    return 1;
}

int KplmManager::AddColorTable()
{
    const int n = m_postNames.Count() - 1;
    if (n < 0)
        return 0;
    const KString name = PostName(n + 1).c_str();
    ResetSlot(m_colorTables, n, new KplmColorTable(name, name, "HP-GL", m_colorResource.get(), 1));
    m_selected = n;
    return 1;
}

int KplmManager::AddPenTable()
{
    const int n = m_postNames.Count() - 1;
    if (n < 0)
        return 0;
    const KString name = PostName(n + 1).c_str();
    ResetSlot(m_penTables, n, new KplmPenTable(name, name, KplmFormatHpgl, 1));
    m_selected = n;
    return 1;
}

int KplmManager::AddPalette()
{
    const int n = m_postNames.Count() - 1;
    if (n < 0)
        return 0;
    const KString name = PostName(n + 1).c_str();
    ResetSlot(m_palettes, n, new KplmPaletteTable(name, name, KplmFormatHpgl, 1));
    m_selected = n;
    return 1;
}

int KplmManager::RemoveSelectedPlotter()
{
    const int c = m_plotters.Count();
    const int s = m_selected;
    if (SelectedPlotter() == nullptr)
        return 0;   // meant for a selected post
    if (c <= 1)
        return 1;
    const std::vector<std::string> removed = PostFiles(m_localRoot, s + 1);
    if (removed.empty())
        return 0;

    // Stage the removed post's files beside them, so that a failure can put them back.
    std::string staging = m_localRoot.Text() + std::string("/ksys/.kplm-removed-XXXXXX");
    if (mkdtemp(staging.data()) == nullptr)
        return 0;
    RenameJournal journal;
    for (std::size_t k = 0; k < removed.size(); ++k)
        journal.Move(removed[k], staging + "/" + std::to_string(k));

    bool ok = true;
    for (int i = s; ok && i <= c - 2; ++i) {
        const std::vector<std::string> to = PostFiles(m_localRoot, i + 1);
        const std::vector<std::string> from = PostFiles(m_localRoot, i + 2);
        ok = !to.empty() && !from.empty();
        for (std::size_t k = 0; ok && k < from.size(); ++k) {
            // The batch file and the model must move; a missing table file is no failure.
            if (!journal.Move(from[k], to[k]) && k < 2)
                ok = false;
        }
    }
    if (!ok) {
        journal.Undo();
        rmdir(staging.c_str());
        return 0;
    }
    for (std::size_t k = 0; k < removed.size(); ++k)
        unlink((staging + "/" + std::to_string(k)).c_str());
    rmdir(staging.c_str());

    delete m_plotters.Get(s);
    delete m_models.Get(s);
    delete m_colorTables.Get(s);
    delete m_penTables.Get(s);
    delete m_palettes.Get(s);
    m_plotters.RemoveAt(s);
    m_models.RemoveAt(s);
    m_colorTables.RemoveAt(s);
    m_penTables.RemoveAt(s);
    m_palettes.RemoveAt(s);
    m_postNames.RemoveAt(s);
    m_modelNames.RemoveAt(s);
    m_labels.RemoveAt(s);
    if (s == c - 1) {
        m_selected = s - 1;
        return 1;
    }
    for (int i = s; i <= c - 2; ++i) {
        const std::string f = PostName(i + 1);
        const KString name = f.c_str();
        KplmPlotter* plotter = m_plotters.Get(i);
        plotter->SetPost(name);
        if (KplmModel* t = m_models.Get(i))
            t->SetPlotterName(name);
        if (KplmColorTable* t = m_colorTables.Get(i))
            t->SetPlotterName(name);
        if (KplmPenTable* t = m_penTables.Get(i))
            t->SetPlotterName(name);
        if (KplmPaletteTable* t = m_palettes.Get(i))
            t->SetPlotterName(name);
        m_postNames[i] = name;

        const KString model = (f + ".plm").c_str();
        m_modelNames[i] = model;
        plotter->SetModel(model);
        if (KplmModel* t = m_models.Get(i))
            t->SetFileName(model);

        const int code = plotter->GetFormatCode();
        const KString device = plotter->GetDevice();
        const bool keepsTables = (code == KplmFormatHpgl2 || code == KplmFormatPostScript || code == KplmFormatGdi) &&
                                 (device.Length() == 0 || device == "lp");
        const KString pen = keepsTables ? KString((f + ".plp").c_str()) : KString();
        const KString palette = keepsTables ? KString((f + ".plt").c_str()) : KString();
        plotter->SetPenTable(pen);
        plotter->SetPalTable(palette);
        if (KplmPenTable* t = m_penTables.Get(i))
            t->SetFileName(pen);
        if (KplmPaletteTable* t = m_palettes.Get(i))
            t->SetFileName(palette);

        const KString colour = (f + ".plc").c_str();
        plotter->SetColTable(colour);
        if (KplmColorTable* t = m_colorTables.Get(i))
            t->SetFileName(colour);
    }
    return 1;
}

// Writes a table into ksys/etc/<name>; whenAbsent answers a missing table.
template <typename T>
int KplmManager::SaveTable(T* table, const std::string& name, int whenAbsent)
{
    if (table == nullptr)
        return whenAbsent;
    std::ostringstream out;
    table->Write(out);
    KString path;
    if (!KplmEtcPath(m_localRoot.Length() > 0 ? m_localRoot.Text() : nullptr, name.c_str(), path))
        return 0;
    return KplmSaveText(path.Text(), out.str());
}

// The selected post's file of an extension, or empty without a selected plotter.
std::string KplmManager::SelectedPostFile(const char* extension) const
{
    const KplmPlotter* plotter = SelectedPlotter();
    return plotter != nullptr ? std::string(plotter->GetPost().Text()) + extension : std::string();
}

int KplmManager::SaveModel()
{
    return m_sampleMode == 1 ? 0 : SaveTable(SelectedModel(), SelectedPostFile(".plm"), 0);
}

int KplmManager::SaveColorTable()
{
    return SaveTable(SelectedPlotter() != nullptr ? m_colorTables.Get(m_selected) : nullptr, SelectedPostFile(".plc"), 0);
}

int KplmManager::SavePenTable()
{
    KplmPenTable* table = SelectedPlotter() != nullptr ? m_penTables.Get(m_selected) : nullptr;
    if (table != nullptr && table->HasNoFile())
        return 1;
    return SaveTable(table, SelectedPostFile(".plp"), 0);
}

int KplmManager::SavePalette()
{
    KplmPaletteTable* table = SelectedPlotter() != nullptr ? m_palettes.Get(m_selected) : nullptr;
    if (table != nullptr && table->HasNoFile())
        return 1;
    return SaveTable(table, SelectedPostFile(".plt"), 0);
}

int KplmManager::SaveGdiColorTable()
{
    return SaveTable(m_gdiColorTable.get(), "GDIcolor.plc", 1);
}

int KplmManager::SaveGdiPenTable()
{
    return SaveTable(m_gdiPenTable.get(), "GDIpen.plp", 1);
}

int KplmManager::SaveGdiPalette()
{
    return SaveTable(m_gdiPalette.get(), "GDIpalette.plt", 1);
}

int KplmManager::LoadSampleTable(KString fileName, int kind)
{
    switch (kind) {
    case 0: return m_sampleModel->Read(fileName);
    case 1: return m_sampleColorTable->Locate(fileName) ? m_sampleColorTable->Read() : 0;
    case 2: return m_samplePenTable->Locate(fileName) ? m_samplePenTable->Read() : 0;
    case 3: return m_samplePalette->Locate(fileName) ? m_samplePalette->Read() : 0;
    default: return 1;
    }
}

int KplmManager::WriteBatchFile(int spoolRequest)
{
    const KplmPlotter* plotter = SelectedPlotter();
    return plotter != nullptr && m_batchMaker->WriteBatchFile(*plotter, spoolRequest) == 1 ? 1 : 0;
}

int KplmManager::SetDefaultSpool()
{
    const KplmPlotter* plotter = SelectedPlotter();
    return plotter != nullptr ? m_batchMaker->SetDefaultSpool(*plotter) : 0;
}

int KplmManager::PassBatchNames(KString a, KString b)
{
    return m_batchMaker->PassNames(a, b);
}

int KplmManager::SetBatchLocalDir(KString directory)
{
    return m_batchMaker->SetLocalDir(directory);
}

int KplmManager::LocateColorFile(KString fileName)
{
    return m_sampleColorTable->Locate(fileName);
}

int KplmManager::LocatePenFile(KString fileName)
{
    return m_samplePenTable->Locate(fileName);
}

int KplmManager::LocatePaletteFile(KString fileName)
{
    return m_samplePalette->Locate(fileName);
}
