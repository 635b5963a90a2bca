// Display nets: equality by name (case counts) and board assembly, the class word taken from a board
// net, and the sort order with unnamed nets last.
#include "viewer/core/khbv_disp.h"

#include "model/netlist/kpcb_net.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

TEST(DisplayNets, EqualityNeedsTheSameNameAndAssembly)
{
    const KhbvDispNet net("GND", 2);
    struct Case {
        const char* name;
        std::int32_t assembly;
        int equal;
    };
    for (const Case& c : {Case{"GND", 2, 1}, Case{"gnd", 2, 0}, Case{"GND", 0, 0}, Case{"GND1", 2, 0}})
        EXPECT_EQ(net.Equals(KhbvDispNet(c.name, c.assembly)), c.equal) << c.name << " " << c.assembly;
}

TEST(DisplayNets, ClassWordKeepsTheLowTwoBits)
{
    KhbvDispNet display("VCC", 0);
    EXPECT_EQ(display.NetClass(), nullptr);
    KpcbNet source("VCC");
    source.attributes = 0x0e;
    EXPECT_EQ(&display.SetClassWord(source), &source);
    ASSERT_NE(display.NetClass(), nullptr);
    EXPECT_EQ(*display.NetClass(), 2);
}

TEST(DisplayNets, SortPutsNamedNetsInNaturalOrderThenUnnamedOnes)
{
    KhbvDispNetMgr nets;
    for (const char* name : {"N10", "", "N2", "N1"})
        nets.FindOrAdd(name);
    nets.SortByName();
    std::vector<std::string> names;
    for (int i = 0; i < nets.Count(); ++i)
        names.emplace_back(nets.At(i)->Name().Text() != nullptr ? nets.At(i)->Name().Text() : "");
    EXPECT_EQ(names, (std::vector<std::string>{"N1", "N2", "N10", ""}));
    EXPECT_EQ(KhbvCompareNetNames(*nets.At(3), KhbvDispNet(nullptr, 0)), 0);
}

namespace {

std::vector<std::pair<std::string, std::int32_t>> Entries(const KhbvNetMgr& nets)
{
    std::vector<std::pair<std::string, std::int32_t>> out;
    for (int i = 0; i < nets.Count(); ++i)
        out.emplace_back(nets.At(i)->Name().Text() != nullptr ? nets.At(i)->Name().Text() : "", nets.At(i)->Value());
    return out;
}

}  // namespace

TEST(DisplayNets, SortTakenFromSortedNetsMatchesTheSortByName)
{
    // Names the natural order holds equal ("N01" and "N1"), one name under several assembly numbers, an
    // empty name, and the assembly nets added in another order than the display nets.
    const std::vector<const char*> displayOrder = {"N10", "N01", "", "B2", "N1", "a", "N2", "B10"};
    struct Entry {
        const char* name;
        std::int32_t assembly;
    };
    const std::vector<Entry> assemblyOrder = {{"N1", 2}, {"B10", 1}, {"N01", 1}, {"", 1}, {"N2", 1}, {"N1", 1},
                                              {"a", 3},  {"N10", 1}, {"B2", 2}, {"N01", 2}, {"B2", 1}};
    KhbvDispNetMgr display;
    for (const char* name : displayOrder)
        display.FindOrAdd(name);
    display.SortByName();
    struct Case {
        const char* what;
        std::vector<Entry> extra;   // assembly nets besides those of the display nets
    };
    for (const Case& c : {Case{"every name a display net's", {}}, Case{"a name missing there", {{"N3", 1}}}}) {
        KhbvNetMgr byName;
        KhbvNetMgr taken;
        for (const std::vector<Entry>* list : {&assemblyOrder, &c.extra}) {
            for (const Entry& e : *list) {
                byName.FindOrAdd(e.name, e.assembly);
                taken.FindOrAdd(e.name, e.assembly);
            }
        }
        byName.SortByName();
        taken.SortByNameAs(display);
        EXPECT_EQ(Entries(taken), Entries(byName)) << c.what;
    }
}
