// A plotter's block of the plot environment file plotEnv.ple: its entries are named by the post name and a
// key ("post1*Label"), each read by the rule of its key and written in the order of the key table:
//
//   key           field            read from             written as          separator after the key
//   *Post         post name        a text value only     quoted text         blank TAB TAB : TAB
//   *Model        model            a text value only     quoted text         blank TAB TAB : TAB
//   *Label        label            any value's text      quoted text         blank TAB TAB : TAB
//   *Format       format name      a text value only     quoted text         blank TAB TAB : TAB
//   *Conect       connection       a text value only     quoted text         blank TAB TAB : TAB
//   *Baudrate     baud rate        an integer only       decimal             blank TAB : TAB
//   *Node         node             any value's text      quoted text         blank TAB TAB : TAB
//   *Device       device           any value's text      quoted text         blank TAB TAB : TAB
//   *Option       option           any value's text      quoted text         blank TAB TAB : TAB
//   *Spool        spool            any value's text      quoted text         blank TAB TAB : TAB
//   *PltModel     plot model       any value's text      quoted text         TAB : TAB
//   *PenTable     pen table file   a text value only     quoted text         blank TAB : TAB
//   *PalTable     palette file     a text value only     quoted text         blank TAB : TAB
//   *ColTable     colour table     a text value only     quoted text         blank TAB : TAB
//   *Data         data format      a text value only     quoted text         blank TAB TAB : TAB
//   *MinPen       minimum pen      a real or an integer  real                blank TAB TAB : TAB
//   *Version      version          a text value only     quoted text         blank TAB : TAB
//   *AutolayDiv   layout division  a text: "on" is 1     "on" or "off"       blank TAB : TAB
//   *DataReduce   data reduction   a text: "on" is 1     "on" or "off"       blank TAB : TAB
//
// An absent entry, or one of a kind its key does not take, leaves the field; "*Spool" is cleared first and
// "*MinPen" becomes 0.0 when absent. The baud rate is stored as read, without the setter's check.
#include "plot/manager/kplm_plotter.h"

#include "foundation/kio_rsc_file.h"
#include "plot/manager/kplm_files.h"

#include <ostream>
#include <string>

enum class KplmEnvRule { Text, AnyText, Integer, Real, OnOff };

struct KplmPlotterEnvKeys {
    struct Key {
        const char* name;
        const char* separator;
        KplmEnvRule rule;
        KString KplmPlotter::*text;   // the string field, for the text rules
    };
    static const Key kKeys[19];

    static void Read(KplmPlotter& p, const Key& key, const KioRscValue* value);
    static void Write(const KplmPlotter& p, const Key& key, std::ostream& out);
};

namespace {

constexpr const char* kWide = " \t\t:\t";
constexpr const char* kNarrow = " \t:\t";

} // namespace

const KplmPlotterEnvKeys::Key KplmPlotterEnvKeys::kKeys[19] = {
    {"*Post", kWide, KplmEnvRule::Text, &KplmPlotter::m_post},
    {"*Model", kWide, KplmEnvRule::Text, &KplmPlotter::m_model},
    {"*Label", kWide, KplmEnvRule::AnyText, &KplmPlotter::m_label},
    {"*Format", kWide, KplmEnvRule::Text, &KplmPlotter::m_format},
    {"*Conect", kWide, KplmEnvRule::Text, &KplmPlotter::m_connection},
    {"*Baudrate", kNarrow, KplmEnvRule::Integer, nullptr},
    {"*Node", kWide, KplmEnvRule::AnyText, &KplmPlotter::m_node},
    {"*Device", kWide, KplmEnvRule::AnyText, &KplmPlotter::m_device},
    {"*Option", kWide, KplmEnvRule::AnyText, &KplmPlotter::m_option},
    {"*Spool", kWide, KplmEnvRule::AnyText, &KplmPlotter::m_spool},
    {"*PltModel", "\t:\t", KplmEnvRule::AnyText, &KplmPlotter::m_pltModel},
    {"*PenTable", kNarrow, KplmEnvRule::Text, &KplmPlotter::m_penTable},
    {"*PalTable", kNarrow, KplmEnvRule::Text, &KplmPlotter::m_palTable},
    {"*ColTable", kNarrow, KplmEnvRule::Text, &KplmPlotter::m_colTable},
    {"*Data", kWide, KplmEnvRule::Text, &KplmPlotter::m_data},
    {"*MinPen", kWide, KplmEnvRule::Real, nullptr},
    {"*Version", kNarrow, KplmEnvRule::Text, &KplmPlotter::m_version},
    {"*AutolayDiv", kNarrow, KplmEnvRule::OnOff, nullptr},
    {"*DataReduce", kNarrow, KplmEnvRule::OnOff, nullptr},
};

void KplmPlotterEnvKeys::Read(KplmPlotter& p, const Key& key, const KioRscValue* value)
{
    const bool isSpool = key.text == &KplmPlotter::m_spool;
    if (isSpool)
        p.m_spool = "";
    const bool isMinPen = key.rule == KplmEnvRule::Real;
    if (value == nullptr) {
        if (isMinPen)
            p.m_minPen = 0.0f;
        return;
    }
    const int kind = value->Kind();
    switch (key.rule) {
    case KplmEnvRule::Text:
        if (kind == KioRscKindText)
            p.*key.text = value->StringValue();
        break;
    case KplmEnvRule::AnyText:
        if (value->StringValue() != nullptr)
            p.*key.text = value->StringValue();
        break;
    case KplmEnvRule::Integer:
        if (kind == KioRscKindInteger)
            p.m_baudrate = value->IntValue();
        break;
    case KplmEnvRule::Real:
        if (kind == KioRscKindReal || kind == KioRscKindInteger)
            p.m_minPen = static_cast<float>(value->DoubleValue());
        break;
    case KplmEnvRule::OnOff:
        if (kind == KioRscKindText) {
            const int on = KStringEqualsText(KString(value->StringValue()), "on");
            (key.name[1] == 'A' ? p.m_autolayDiv : p.m_dataReduce) = on;
        }
        break;
    }
}

void KplmPlotterEnvKeys::Write(const KplmPlotter& p, const Key& key, std::ostream& out)
{
    out << p.m_post << key.name << key.separator;
    switch (key.rule) {
    case KplmEnvRule::Text:
    case KplmEnvRule::AnyText:
        out << KplmQuoted((p.*key.text).Text());
        break;
    case KplmEnvRule::Integer:
        out << p.m_baudrate;
        break;
    case KplmEnvRule::Real:
        out << KplmRealText(p.m_minPen);
        break;
    case KplmEnvRule::OnOff:
        out << ((key.name[1] == 'A' ? p.m_autolayDiv : p.m_dataReduce) == 1 ? "\"on\"" : "\"off\"");
        break;
    }
    out << "\n";
}

int KplmPlotter::ReadEnvEntry(KString entryName)
{
    const char* root = KplmLocalRoot();
    if (root == nullptr)
        return 0;
    m_localRoot = root;
    KString path;
    if (!KplmEtcPath(root, "plotEnv.ple", path) || !KplmFileExists(path.Text()))
        return 0;
    KioRscFile file(path.Text());
    for (const KplmPlotterEnvKeys::Key& key : KplmPlotterEnvKeys::kKeys) {
        const std::string name = std::string(entryName.Text() ? entryName.Text() : "") + key.name;
        const auto value = file.Lookup(name.c_str());
        KplmPlotterEnvKeys::Read(*this, key, value.get());
    }
    return 1;
}

int KplmPlotter::WriteEnvEntry(std::ostream& out) const
{
    const std::string rule(59, '#');
    out << rule << "\n#\n#   " << m_post << "\n#\n" << rule << "\n";
    for (const KplmPlotterEnvKeys::Key& key : KplmPlotterEnvKeys::kKeys)
        KplmPlotterEnvKeys::Write(*this, key, out);
    return 1;
}
