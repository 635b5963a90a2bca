// Printer records and the printer list (see kplot_printer_list.h).
#include "plot/manager/kplot_printer_list.h"

#include "plot/manager/kplm_format.h"

#include <cstring>

// Checks values on their way into a printer record and keeps the records in a chain. A refused
// value leaves the field as it was, so a record stays usable after a failed call. Add looks the
// name up first, and Assign refills the list through Add, so both follow the same duplicate check.
int KplotPrinterDBPrm::SetName(const char* name)
{
    if (name == nullptr || name[0] == '\0')
        return 0;
    m_name = name;
    return 1;
}

void KplotPrinterDBPrm::SetPlotterType(const int& type)
{
    if (type == 2 || type == 3)
        m_plotterType = type;
}

int KplotPrinterDBPrm::SetPaperCode(const int& code)
{
    // Codes count from 1, so the count itself is the last valid code.
    if (code < 1 || code > KplmPaperCodeCount)
        return 0;
    m_paperCode = code;
    return 1;
}

int KplotPrinterDBPrm::SetVerticalMargins(const Margins& margins)
{
    if (margins.first < 0 || margins.second < 0)
        return 0;
    m_vertical = margins;
    return 1;
}

int KplotPrinterDBPrm::SetHorizontalMargins(const Margins& margins)
{
    if (margins.first < 0 || margins.second < 0)
        return 0;
    m_horizontal = margins;
    return 1;
}

// Copies the five fields and leaves the KRing base untouched.
void KplotPrinterDBPrm::Assign(const KplotPrinterDBPrm& other)
{
    m_name = other.m_name;
    m_plotterType = other.m_plotterType;
    m_paperCode = other.m_paperCode;
    m_vertical = other.m_vertical;
    m_horizontal = other.m_horizontal;
}

int KplotPrinterList::Add(const KplotPrinterDBPrm& record)
{
    if (FindByName(record.Name()) != nullptr)
        return 0;
    auto* copy = new KplotPrinterDBPrm;
    copy->Assign(record);
    m_chain.Append(copy);
    return 1;
}

const KplotPrinterDBPrm* KplotPrinterList::FindByName(const char* name) const
{
    if (name == nullptr || name[0] == '\0')
        return nullptr;
    for (KChainIterator it(m_chain); it.Current() != nullptr; it.Step()) {
        const auto* record = static_cast<const KplotPrinterDBPrm*>(it.Current());
        // The wanted name is not empty here, so a record without a name, compared as "", cannot
        // match.
        if (std::strcmp(record->Name() != nullptr ? record->Name() : "", name) == 0)
            return record;
    }
    return nullptr;
}

void KplotPrinterList::Assign(const KplotPrinterList& other)
{
    // Without this test, DeleteAll would empty the source before it is copied.
    if (this == &other)
        return;
    m_chain.DeleteAll();
    for (KChainIterator it(other.m_chain); it.Current() != nullptr; it.Step())
        Add(*static_cast<const KplotPrinterDBPrm*>(it.Current()));
}

// Walks from the start; a negative index or one past the end never equals k and gives null.
const KplotPrinterDBPrm* KplotPrinterList::At(int i) const
{
    int k = 0;
    for (KChainIterator it(m_chain); it.Current() != nullptr; it.Step(), ++k) {
        if (k == i)
            return static_cast<const KplotPrinterDBPrm*>(it.Current());
    }
    return nullptr;
}
