// The printers of the system through the CUPS library: one entry per destination (instances of a
// destination, which are only option sets of the same queue, are left out), coloured when the queue's
// printer-type says so, with the paper and the unprintable margins of its default medium.
#include "plot/manager/kplm_system.h"

#include "plot/manager/kplm_format.h"

#include <cups/cups.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

// Short and long side of the fifteen papers, hundredths of a millimetre, in paper-code order.
constexpr std::pair<int, int> kPaperSizes[KplmPaperCodeCount] = {
    {84100, 118900}, {59400, 84100}, {42000, 59400}, {29700, 42000}, {21000, 29700},   // A0 .. A4
    {72800, 103000}, {51500, 72800}, {36400, 51500}, {25700, 36400}, {18200, 25700},   // B1 .. B5 (JIS)
    {21590, 27940},  {27940, 43180}, {43180, 55880}, {55880, 86360}, {86360, 111760},  // A .. E
};
constexpr int kTolerance = 200;   // 2 mm: media sizes of drivers are rounded to whole points

// A margin of hundredths of a millimetre as the record keeps it: whole millimetres with one added, as
// the design system rounds a printer's unprintable band up.
int MarginMillimetres(int hundredths)
{
    return hundredths < 0 ? -1 : hundredths / 100 + 1;
}

class CupsPrinterSource : public KplmPrinterSource {
public:
    int List(std::vector<KplmPrinterInfo>& printers) override
    {
        cups_dest_t* dests = nullptr;
        const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
        if (count == 0) {
            const ipp_status_t status = cupsLastError();
            return status == IPP_STATUS_OK || status == IPP_STATUS_ERROR_NOT_FOUND ? 1 : 0;
        }
        for (int i = 0; i < count; ++i) {
            if (dests[i].instance == nullptr && dests[i].name != nullptr)
                printers.push_back(Describe(&dests[i]));
        }
        cupsFreeDests(count, dests);
        return 1;
    }

private:
    static KplmPrinterInfo Describe(cups_dest_t* dest)
    {
        KplmPrinterInfo info;
        info.name = dest->name;
        if (const char* type = cupsGetOption("printer-type", dest->num_options, dest->options))
            info.colour = (std::strtoul(type, nullptr, 10) & CUPS_PRINTER_COLOR) != 0;
        cups_dinfo_t* dinfo = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest);
        if (dinfo == nullptr)
            return info;
        cups_size_t size;
        if (cupsGetDestMediaDefault(CUPS_HTTP_DEFAULT, dest, dinfo, 0, &size)) {
            info.described = true;
            info.paperCode = KplmPaperCodeOfMedium(size.width, size.length);
            info.top = MarginMillimetres(size.top);
            info.bottom = MarginMillimetres(size.bottom);
            info.left = MarginMillimetres(size.left);
            info.right = MarginMillimetres(size.right);
        }
        cupsFreeDestInfo(dinfo);
        return info;
    }
};

} // namespace

std::unique_ptr<KplmPrinterSource> KplmNewCupsPrinterSource()
{
    return std::make_unique<CupsPrinterSource>();
}

int KplmPaperCodeOfMedium(int width, int length)
{
    const int s = std::min(width, length);
    const int l = std::max(width, length);
    for (int code = 1; code <= KplmPaperCodeCount; ++code) {
        const auto [ps, pl] = kPaperSizes[code - 1];
        if (std::abs(ps - s) <= kTolerance && std::abs(pl - l) <= kTolerance)
            return code;
    }
    int best = 1;
    long long bestArea = -1;
    for (int code = 1; code <= KplmPaperCodeCount; ++code) {
        const auto [ps, pl] = kPaperSizes[code - 1];
        const long long area = static_cast<long long>(ps) * pl;
        if (ps >= s && pl >= l && (bestArea < 0 || area < bestArea)) {
            best = code;
            bestArea = area;
        }
    }
    return best;
}
