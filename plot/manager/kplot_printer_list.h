// KplotPrinterDBPrm and KplotPrinterList: the printers of the system to which the plotter manager can send
// a plot besides its configured plotters. A record holds a printer's name, whether it prints in colour
// (plotter type 2) or not (3), its paper code and its unprintable margins in millimetres; the list holds
// at most one record per name (exact comparison) and owns its records.
#pragma once

#include "foundation/k_ring.h"
#include "foundation/k_string.h"

#include <utility>

class KplotPrinterDBPrm : public KRing {
public:
    using Margins = std::pair<int, int>;

    KplotPrinterDBPrm() = default;

    int SetName(const char* name);                  // null or empty refused (0)
    void SetPlotterType(const int& type);           // 2 or 3; other values ignored
    int SetPaperCode(const int& code);              // 1 to 15, else 0
    int SetVerticalMargins(const Margins& margins); // (top, bottom); refused (0) when either is negative
    int SetHorizontalMargins(const Margins& margins);   // (left, right); the same rule
    void Assign(const KplotPrinterDBPrm& other);

    const char* Name() const { return m_name.Text(); }
    int PlotterType() const { return m_plotterType; }
    int PaperCode() const { return m_paperCode; }
    Margins VerticalMargins() const { return m_vertical; }
    Margins HorizontalMargins() const { return m_horizontal; }

private:
    KString m_name;
    int m_plotterType = 2;
    int m_paperCode = 1;
    Margins m_vertical{0, 0};
    Margins m_horizontal{0, 0};
};

class KplotPrinterList {
public:
    KplotPrinterList() = default;
    KplotPrinterList(const KplotPrinterList&) = delete;
    KplotPrinterList& operator=(const KplotPrinterList&) = delete;

    // Appends a copy of the record unless one of that name is listed; 1 when added.
    int Add(const KplotPrinterDBPrm& record);
    // The first record of that name; null for a null or empty name or when none.
    const KplotPrinterDBPrm* FindByName(const char* name) const;
    // Deletes every record, then adds copies of the other list's records in order.
    void Assign(const KplotPrinterList& other);
    int Count() const { return m_chain.Count(); }
    const KplotPrinterDBPrm* At(int i) const;

private:
    KChain m_chain;
};
