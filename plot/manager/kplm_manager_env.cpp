// The global part of the plot environment file $KLOCALROOT/ksys/etc/plotEnv.ple (the plotters' own
// blocks are kplm_plotter_env.cpp). Entries:
//
//   PloterPost   3   {                          one row per plotter: post name, model file, label
//   	"post1"	"HPGL2standardA1.plm"	"plotter A"
//   }
//   DimScale	:	0                              integer 0 to 2 (else 0 and message 3329)
//   GDIMinPen	:	0.0                            real or integer; a word leaves the value
//   GDIAutoDiv	:	"off"                          "on" gives 1, anything else 0
//   GDIDataReduce	:	"off"                      the same
//   GDIR180	:	"off"                          the same
//   GDIArc		:	"ok"                           no ok x100 x10 x1 x0.1 x0.01 (0, 1, 2 .. 6); another word keeps 1
//
// A missing file gives message 3328, a missing or malformed plotter list 3329 (both severity 3); without
// KLOCALROOT the read fails silently.
#include "plot/manager/kplm_manager.h"

#include "foundation/k_config.h"
#include "foundation/k_error_stack.h"
#include "foundation/kio_rsc_file.h"
#include "plot/manager/kplm_files.h"
#include "plot/manager/kplm_plotter.h"

#include <cstring>
#include <ostream>
#include <sstream>

namespace {

constexpr const char* kArcNames[] = {"no", "ok", "x100", "x10", "x1", "x0.1", "x0.01"};
constexpr int kMessageSeverity = 3;

const char* CellText(const KioRscTable& table, unsigned row, unsigned column)
{
    const KioRscValue* cell = table.At(row, column);
    const char* text = cell != nullptr ? cell->StringValue() : nullptr;
    return text != nullptr ? text : "";
}

// "on" gives 1, any other value 0; an absent entry leaves field.
void ReadOnOff(KioRscFile& file, const char* name, int& field)
{
    if (const auto v = file.Lookup(name))
        field = v->StringValue() != nullptr && std::strcmp(v->StringValue(), "on") == 0 ? 1 : 0;
}

} // namespace

int KplmManager::ReadPlotEnv()
{
    const char* root = KplmLocalRoot();
    if (root == nullptr)
        return 0;
    m_localRoot = root;
    if (const char* system = KGetConfigVar("KSYSROOT"))
        m_systemRoot = system;
    KString path;
    if (!KplmEtcPath(root, "plotEnv.ple", path) || !KplmFileExists(path.Text())) {
        KErrorStack::Push(KplmMsgNoEnvFile, kMessageSeverity);
        return 0;
    }
    KioRscFile file(path.Text());
    const auto list = file.Lookup("PloterPost");
    if (!list || list->Kind() != KioRscKindTable) {
        KErrorStack::Push(KplmMsgBadEnvFile, kMessageSeverity);
        return 0;
    }
    const KioRscTable& table = *list->AsTable();
    m_postNames.SetSize(0);
    m_modelNames.SetSize(0);
    m_labels.SetSize(0);
    for (unsigned r = 0; r < table.Rows(); ++r) {
        m_postNames.AddEmpty() = CellText(table, r, 0);
        m_modelNames.AddEmpty() = CellText(table, r, 1);
        m_labels.AddEmpty() = CellText(table, r, 2);
    }
    m_dimScale = 0;
    if (const auto v = file.Lookup("DimScale")) {
        if (v->Kind() == KioRscKindInteger && v->IntValue() >= 0 && v->IntValue() <= 2)
            m_dimScale = v->IntValue();
        else
            KErrorStack::Push(KplmMsgBadEnvFile, kMessageSeverity);
    }
    if (const auto v = file.Lookup("GDIMinPen"); v && (v->Kind() == KioRscKindReal || v->Kind() == KioRscKindInteger))
        SetGdiMinPen(static_cast<float>(v->DoubleValue()));
    ReadOnOff(file, "GDIAutoDiv", m_gdiAutoDiv);
    ReadOnOff(file, "GDIDataReduce", m_gdiDataReduce);
    ReadOnOff(file, "GDIR180", m_gdiR180);
    if (const auto v = file.Lookup("GDIArc"); v && v->Kind() == KioRscKindText) {
        for (int mode = 0; mode < 7; ++mode) {
            if (std::strcmp(v->StringValue(), kArcNames[mode]) == 0)
                m_gdiArc = mode;
        }
    }
    return 1;
}

int KplmManager::WritePlotEnv(std::ostream& out) const
{
    auto onOff = [](int value) { return value == 1 ? "\"on\"" : "\"off\""; };
    KplmWriteBanner(out, "PLOT ENVIRONMENT FILE");
    out << "PloterPost   3   {\n";
    for (int i = 0; i < m_postNames.Count(); ++i) {
        out << "\t" << KplmQuoted(m_postNames[i].Text()) << "\t" << KplmQuoted(m_modelNames[i].Text()) << "\t"
            << KplmQuoted(m_labels[i].Text()) << "\n";
    }
    out << "}\n\n";
    out << "DimScale\t:\t" << m_dimScale << "\n\n\n";
    out << "GDIMinPen\t:\t" << KplmRealText(m_gdiMinPen) << "\n\n\n";
    out << "GDIAutoDiv\t:\t" << onOff(m_gdiAutoDiv) << "\n\n\n";
    out << "GDIDataReduce\t:\t" << onOff(m_gdiDataReduce) << "\n\n\n";
    out << "GDIR180\t:\t" << onOff(m_gdiR180) << "\n\n\n";
    const char* arc = m_gdiArc >= 1 && m_gdiArc <= 6 ? kArcNames[m_gdiArc] : "no";
    out << "GDIArc\t\t:\t\"" << arc << "\"\n\n";
    return 1;
}

int KplmManager::SavePlotEnv()
{
    KString path;
    if (!KplmEtcPath(m_localRoot.Length() > 0 ? m_localRoot.Text() : nullptr, "plotEnv.ple", path))
        return 0;
    std::ostringstream out;
    WritePlotEnv(out);
    for (int i = 0; i < m_postNames.Count(); ++i) {
        if (const KplmPlotter* plotter = m_plotters.Get(i))
            plotter->WriteEnvEntry(out);
    }
    return KplmSaveText(path.Text(), out.str());
}
