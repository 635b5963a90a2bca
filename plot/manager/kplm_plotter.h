// KplmPlotter: one configured plotter of the plot environment: its post (the batch file a plot job runs is
// named after it), label, transfer format, connection, node and device, spool, table files, data format
// and version. The plotter manager makes one per row of the environment file's plotter list and reads the
// plotter's own entries ("<post>*Label" and so on) from the same file at construction.
//
// Invariants kept by the setters (values read from the file are stored as found): the baud rate is 9600,
// 19200 or 38400; the minimum pen is 0.0 (unset) or above 0; the two switches are 0 or 1; the label is
// never "X-Window" (the preview's label); the node is never empty; the post name is a valid post name
// (kplm_files.h), so that file names and environment entries formed from it stay bounded.
#pragma once

#include "foundation/k_string.h"

#include <iosfwd>

class KplmPlotter {
public:
    // The defaults (post and label "post<n>", spool and plot model "kplot<n>", n = index + 1), then the
    // plotter's entries from plotEnv.ple; the status is 1 when they were read.
    KplmPlotter(KString entryName, int index);

    // Every field but the status and the local root.
    KplmPlotter& operator=(const KplmPlotter& other);
    KplmPlotter(const KplmPlotter&) = delete;

    // Reads the entries named entryName + key from plotEnv.ple; 1, or 0 when KLOCALROOT is unset or the
    // file is missing.
    int ReadEnvEntry(KString entryName);
    // Writes the plotter's block of the environment file; 1.
    int WriteEnvEntry(std::ostream& out) const;

    int GetStatus() const { return m_status; }
    KString GetPost() const { return m_post; }
    int SetPost(KString post);            // refused (0) unless a valid post name
    KString GetModel() const { return m_model; }
    int SetModel(KString model);
    KString GetLabel() const { return m_label; }
    int SetLabel(KString label);          // refuses exactly "X-Window"
    int GetFormatCode() const;            // -1 when the format name is none of the table
    int SetFormatCode(int code);          // another code stores an empty name; 1
    KString GetConnection() const { return m_connection; }
    int SetConnection(KString connection);
    int GetBaudrate() const { return m_baudrate; }
    int SetBaudrate(int rate);            // 9600, 19200 or 38400
    KString GetNode() const { return m_node; }
    int SetNode(KString node);            // empty stores "dummynode"; 1
    KString GetDevice() const { return m_device; }
    int SetDevice(KString device);
    KString GetOption() const { return m_option; }
    int SetOption(KString option);
    KString GetSpool() const { return m_spool; }
    int SetSpool(KString spool);
    KString GetPltModel() const { return m_pltModel; }
    int SetPltModel(KString model);
    KString GetPenTable() const { return m_penTable; }
    int SetPenTable(KString name);
    KString GetPalTable() const { return m_palTable; }
    int SetPalTable(KString name);
    KString GetColTable() const { return m_colTable; }
    int SetColTable(KString name);
    int GetDataFormat() const;            // 2 for "MT4300", else 1
    int SetDataFormat(int format);        // "MT4300" for 2, "MT6400" otherwise; 1
    float GetMinPen() const { return m_minPen; }
    int SetMinPen(float pen);             // only above 0
    int IsOldVersion() const;             // 0 when the version is "new", else 1
    int SetVersion(int old);              // 0 "new", 1 "old", else refused
    int GetAutolayDiv() const { return m_autolayDiv; }
    int SetAutolayDiv(int value);         // 0 or 1
    int GetDataReduce() const { return m_dataReduce; }
    int SetDataReduce(const int& value);  // 0 or 1

    // The value of KLOCALROOT with which the file was read; empty until then.
    const KString& LocalRoot() const { return m_localRoot; }

private:
    friend struct KplmPlotterEnvKeys;

    int m_status = 1;
    KString m_post;
    KString m_model;
    KString m_label;
    KString m_format{"HP-GL"};
    KString m_connection{"PARALLEL"};
    int m_baudrate = 9600;
    KString m_node{"dummynode"};
    KString m_device{"/dev/plt_parallel"};
    KString m_option;
    KString m_spool;
    KString m_pltModel;
    KString m_penTable{"Kdefault.plp"};
    KString m_palTable{"Kdefault.plt"};
    KString m_colTable{"Kdefault.plc"};
    KString m_data{"MT6400"};
    KString m_localRoot;
    float m_minPen = 0.0f;
    KString m_version{"old"};
    int m_autolayDiv = 0;
    int m_dataReduce = 0;
};
