// The printers of the system in the plotter manager's printer list, and the debug messages of the
// manager. The list is filled once in the manager's life (also when the first attempt failed): one record
// per printer, with its colour, the paper code of its default medium and its unprintable margins; a
// printer the system cannot describe keeps plotter type 2, paper code 1 and margins (10, 10), (10, 10).
#include "plot/manager/kplm_manager.h"

#include "foundation/k_config.h"
#include "plot/manager/kplm_system.h"

#include <cerrno>
#include <cstring>
#include <strings.h>
#include <string>
#include <vector>

namespace {

constexpr int kDefaultMargin = 10;

bool DebugSwitchOn()
{
    const char* value = KGetConfigVar("KPLOTMGR_DEBUG");
    return value != nullptr && strcasecmp(value, "ON") == 0;
}

} // namespace

void KplmDebugMessage(const char* text, const char* detail)
{
    const int error = errno;
    if (!DebugSwitchOn())
        return;
    if (text == nullptr) {
        KplmShowMessage("Plotter manager", std::strerror(error));
        return;
    }
    std::string message = text;
    if (detail != nullptr)
        message += std::string(" (") + detail + ")";
    KplmShowMessage("Plotter manager", message.c_str());
}

int KplmManager::EnumPrinters()
{
    if (m_printersEnumerated == 1)
        return 1;
    m_printersEnumerated = 1;
    if (!m_services.printers)
        m_services.printers = KplmNewCupsPrinterSource();
    std::vector<KplmPrinterInfo> printers;
    if (!m_services.printers->List(printers)) {
        KplmDebugMessage("EnumPrinters() Failed.", nullptr);
        KplmDebugMessage(nullptr, nullptr);
        return 0;
    }
    for (const KplmPrinterInfo& info : printers) {
        KplotPrinterDBPrm record;
        if (!record.SetName(info.name.c_str()))
            continue;
        const int type = info.colour ? 2 : 3;
        record.SetPlotterType(type);
        record.SetPaperCode(1);
        record.SetVerticalMargins({kDefaultMargin, kDefaultMargin});
        record.SetHorizontalMargins({kDefaultMargin, kDefaultMargin});
        if (info.described) {
            record.SetPaperCode(info.paperCode);
            record.SetVerticalMargins({info.top, info.bottom});
            record.SetHorizontalMargins({info.left, info.right});
        } else {
            KplmDebugMessage("GetPrinter() Failed.", info.name.c_str());
            KplmDebugMessage(nullptr, nullptr);
        }
        m_printers.Add(record);
    }
    return 1;
}
