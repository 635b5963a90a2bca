// Printers of the system: records and the list, the manager's one-time enumeration with the defaults of a
// printer that cannot be described, the debug messages, the paper of a medium, and the CUPS source
// without a server.
#include "plot/manager/kplm_manager.h"
#include "plot/manager/kplot_printer_list.h"

#include "plot/manager/tests/plm_fakes.h"
#include "plot/manager/tests/plm_setup.h"

#include <gtest/gtest.h>

TEST(KplotPrinterList, RecordsAndNames)
{
    KplotPrinterDBPrm record;
    EXPECT_EQ(record.SetName(""), 0);
    EXPECT_EQ(record.SetPaperCode(16), 0);
    EXPECT_EQ(record.PaperCode(), 1);
    EXPECT_EQ(record.SetVerticalMargins({5, -1}), 0);
    EXPECT_EQ(record.VerticalMargins(), std::make_pair(0, 0));
    record.SetPlotterType(7);
    EXPECT_EQ(record.PlotterType(), 2);

    KplotPrinterList list;
    record.SetName("Laser");
    EXPECT_EQ(list.Add(record), 1);
    record.SetPlotterType(3);
    EXPECT_EQ(list.Add(record), 0);   // the first of a name is kept
    record.SetName("laser");
    EXPECT_EQ(list.Add(record), 1);   // names differ in case: both kept
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.FindByName("Laser")->PlotterType(), 2);
    EXPECT_EQ(list.FindByName(""), nullptr);
    KplotPrinterList copy;
    copy.Assign(list);
    EXPECT_EQ(copy.Count(), 2);
    EXPECT_STREQ(copy.At(1)->Name(), "laser");
}

TEST(KplmManager, PrintersAreListedOnce)
{
    PlmSetup setup;
    MessageCollector messages;
    KplmPrinterInfo unknown;
    unknown.name = "Remote";
    int calls = 0;
    KplmManagerServices services;
    services.printers = std::make_unique<FakePrinters>(
        std::vector<KplmPrinterInfo>{Printer("Laser", false, 5, 5, 7, 0, -1), unknown, Printer("Laser", true, 1, 0, 0, 0, 0)},
        1, &calls);
    KplmManager manager(std::move(services));
    EXPECT_EQ(manager.EnumPrinters(), 1);
    EXPECT_EQ(manager.EnumPrinters(), 1);
    EXPECT_EQ(calls, 1);
    const KplotPrinterList& list = manager.PrinterList();
    ASSERT_EQ(list.Count(), 2);
    const KplotPrinterDBPrm* laser = list.FindByName("Laser");
    EXPECT_EQ(laser->PlotterType(), 3);
    EXPECT_EQ(laser->PaperCode(), 5);
    EXPECT_EQ(laser->VerticalMargins(), std::make_pair(5, 7));
    EXPECT_EQ(laser->HorizontalMargins(), std::make_pair(10, 10));   // a negative margin keeps the default
    const KplotPrinterDBPrm* remote = list.FindByName("Remote");
    EXPECT_EQ(remote->PlotterType(), 2);
    EXPECT_EQ(remote->PaperCode(), 1);
    EXPECT_EQ(remote->VerticalMargins(), std::make_pair(10, 10));
    EXPECT_TRUE(messages.Lines().empty());   // the debug switch is off
}

TEST(KplmManager, FailedListingIsNotRetriedAndDebugMessagesShow)
{
    PlmSetup setup;
    setup.Set("KPLOTMGR_DEBUG", "On");
    MessageCollector messages;
    int calls = 0;
    KplmManagerServices services;
    services.printers = std::make_unique<FakePrinters>(std::vector<KplmPrinterInfo>{}, 0, &calls);
    KplmManager manager(std::move(services));
    EXPECT_EQ(manager.EnumPrinters(), 0);
    EXPECT_EQ(manager.EnumPrinters(), 1);
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(messages.Lines().size(), 2u);
    EXPECT_EQ(messages.Lines()[0], "Plotter manager: EnumPrinters() Failed.");

    KplmDebugMessage("OpenPrinter() Failed.", "Laser");
    EXPECT_EQ(messages.Lines().back(), "Plotter manager: OpenPrinter() Failed. (Laser)");
}

TEST(KplmPrinters, PaperOfAMedium)
{
    struct Case {
        int width, length, code;
    } cases[] = {
        {21000, 29700, 5},    // A4
        {29700, 21000, 5},    // either orientation
        {21590, 27940, 11},   // US letter: paper A
        {18200, 25700, 10},   // JIS B5
        {17600, 25000, 10},   // ISO B5 is held by JIS B5, the smallest paper that holds it
        {21000, 29500, 5},    // within 2 mm
        {200000, 200000, 1},  // held by no paper: A0
    };
    for (const Case& c : cases)
        EXPECT_EQ(KplmPaperCodeOfMedium(c.width, c.length), c.code) << c.width << " x " << c.length;
}

TEST(KplmPrinters, CupsWithoutAServerListsNothing)
{
    PlmSetup setup;
    setup.Set("CUPS_SERVER", setup.Path("no-cups.sock").c_str());
    std::vector<KplmPrinterInfo> printers;
    KplmNewCupsPrinterSource()->List(printers);
    EXPECT_TRUE(printers.empty());
}
