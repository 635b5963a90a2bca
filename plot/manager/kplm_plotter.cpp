// KplmPlotter: defaults, copying and the accessors with their rules (see kplm_plotter.h).
#include "plot/manager/kplm_plotter.h"

#include "plot/manager/kplm_files.h"
#include "plot/manager/kplm_format.h"

#include <string>

// Holds one plotter's settings and checks some of the values callers set. Construction fills in
// the numbered defaults, then lets ReadEnvEntry overwrite them from the environment file and keeps
// its result as the status. A setter that refuses a value returns 0 and leaves the field as it
// was. Format, data format and version are stored as text and turned into a code or flag on each
// query.
KplmPlotter::KplmPlotter(KString entryName, int index)
{
    const std::string n = std::to_string(index + 1);
    m_post = ("post" + n).c_str();
    m_label = m_post;
    m_spool = ("kplot" + n).c_str();
    m_pltModel = m_spool;
    // Must come last, so that entries found replace the defaults. A successful read clears the
    // spool even when its entry is absent, so the default spool survives only a failed read; the
    // plot model keeps its default in both cases.
    m_status = ReadEnvEntry(entryName);
}

KplmPlotter& KplmPlotter::operator=(const KplmPlotter& other)
{
    if (this == &other)
        return *this;
    // The fields are copied by hand, so a new member needs its own line here or assignment drops
    // it.
    m_post = other.m_post;
    m_model = other.m_model;
    m_label = other.m_label;
    m_format = other.m_format;
    m_connection = other.m_connection;
    m_baudrate = other.m_baudrate;
    m_node = other.m_node;
    m_device = other.m_device;
    m_option = other.m_option;
    m_spool = other.m_spool;
    m_pltModel = other.m_pltModel;
    m_penTable = other.m_penTable;
    m_palTable = other.m_palTable;
    m_colTable = other.m_colTable;
    m_data = other.m_data;
    m_minPen = other.m_minPen;
    m_version = other.m_version;
    m_autolayDiv = other.m_autolayDiv;
    m_dataReduce = other.m_dataReduce;
    return *this;
}

int KplmPlotter::SetPost(KString post)
{
    if (!KplmIsValidPostName(post.Text()))
        return 0;
    // WriteEnvEntry starts every entry name with the post, so this renames the plotter's whole
    // block; label and spool do not follow.
    m_post = post;
    return 1;
}

int KplmPlotter::SetModel(KString model)
{
    m_model = model;
    return 1;
}

int KplmPlotter::SetLabel(KString label)
{
    if (label == "X-Window")
        return 0;
    m_label = label;
    return 1;
}

int KplmPlotter::GetFormatCode() const
{
    return KplmFormatCode(m_format.Text());
}

int KplmPlotter::SetFormatCode(int code)
{
    const char* name = KplmFormatName(code);
    m_format = name != nullptr ? name : "";
    return 1;
}

int KplmPlotter::SetConnection(KString connection)
{
    m_connection = connection;
    return 1;
}

int KplmPlotter::SetBaudrate(int rate)
{
    if (rate != 9600 && rate != 19200 && rate != 38400)
        return 0;
    m_baudrate = rate;
    return 1;
}

int KplmPlotter::SetNode(KString node)
{
    m_node = node.Length() > 0 ? node : KString("dummynode");
    return 1;
}

int KplmPlotter::SetDevice(KString device)
{
    m_device = device;
    return 1;
}

int KplmPlotter::SetOption(KString option)
{
    m_option = option;
    return 1;
}

int KplmPlotter::SetSpool(KString spool)
{
    m_spool = spool;
    return 1;
}

int KplmPlotter::SetPltModel(KString model)
{
    m_pltModel = model;
    return 1;
}

int KplmPlotter::SetPenTable(KString name)
{
    m_penTable = name;
    return 1;
}

int KplmPlotter::SetPalTable(KString name)
{
    m_palTable = name;
    return 1;
}

int KplmPlotter::SetColTable(KString name)
{
    m_colTable = name;
    return 1;
}

int KplmPlotter::GetDataFormat() const
{
    // Other text, even an empty one, counts as 1, so passing this result to SetDataFormat turns an
    // unknown name into "MT6400".
    return m_data == "MT4300" ? 2 : 1;
}

int KplmPlotter::SetDataFormat(int format)
{
    m_data = format == 2 ? "MT4300" : "MT6400";
    return 1;
}

int KplmPlotter::SetMinPen(float pen)
{
    // Refuses NaN as well as zero, so this setter cannot return the pen to its unset 0.0.
    if (!(pen > 0.0f))
        return 0;
    m_minPen = pen;
    return 1;
}

int KplmPlotter::IsOldVersion() const
{
    return m_version == "new" ? 0 : 1;
}

int KplmPlotter::SetVersion(int old)
{
    if (old != 0 && old != 1)
        return 0;
    m_version = old == 0 ? "new" : "old";
    return 1;
}

int KplmPlotter::SetAutolayDiv(int value)
{
    // WriteEnvEntry writes "on" for 1 and "off" for the rest, so only 0 and 1 survive a write and
    // a read.
    if (value != 0 && value != 1)
        return 0;
    m_autolayDiv = value;
    return 1;
}

int KplmPlotter::SetDataReduce(const int& value)
{
    if (value != 0 && value != 1)
        return 0;
    m_dataReduce = value;
    return 1;
}
