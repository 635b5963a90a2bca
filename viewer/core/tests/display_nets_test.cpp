// Display nets: equality by name (case counts) and board assembly, the class word taken from a board
// net, and the sort order with unnamed nets last.
#include "viewer/core/khbv_disp.h"

#include "model/netlist/kpcb_net.h"

#include <gtest/gtest.h>

#include <string>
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
