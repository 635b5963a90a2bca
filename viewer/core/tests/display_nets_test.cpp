// Display nets: equality by name (case counts) and board assembly, the class word taken from a board
// net, and the sort order with unnamed nets last.
#include "viewer/core/khbv_disp.h"

#include "model/netlist/kpcb_net.h"

#include <gtest/gtest.h>

#include <algorithm>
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

TEST(DisplayNets, SortOrdersEveryKindOfNameAsTheNaturalComparison)
{
    // Prefix-and-number names beside names the natural walk must decide (leading zeros, points, digits
    // inside, numbers longer than 18 digits, bytes above 0x7f), prefixes that start one another, and a
    // letter against a digit at the same place: the sort must give what the comparison itself gives.
    const std::vector<const char*> names = {
        "N10", "N2", "N", "NA", "N1A", "A1", "AB", "A", "N01", "N0", "N1.5", "N1.25", "", "N9", "NE1", "NET1",
        "N1", "N12345678901234567890", "N12345678901234567891", "N999999999999999999", "N1000000000000000000",
        "\xb1\xa2" "7", "\xb1\xa2" "10", "\xb1" "1", "_5", "-5", "a", "B", "N2", "GND", "GND2", "N1.5"};
    KhbvDispNetMgr nets;
    for (std::int32_t assembly : {0, 1}) {
        for (const char* name : names)
            nets.FindOrAdd(name, assembly);
    }
    std::vector<const KhbvDispNet*> expected;
    for (int i = 0; i < nets.Count(); ++i)
        expected.push_back(nets.At(i));
    std::stable_sort(expected.begin(), expected.end(),
                     [](const KhbvDispNet* a, const KhbvDispNet* b) { return KhbvCompareNetNames(*a, *b) < 0; });
    nets.SortByName();
    for (int i = 0; i < nets.Count(); ++i)
        EXPECT_EQ(nets.At(i), expected[static_cast<std::size_t>(i)]) << i << " " << expected[static_cast<std::size_t>(i)]->Name().Text();
}

TEST(DisplayNets, FindAnswersTheEntryOfTheNameAndNumberAcrossGrowth)
{
    // Enough entries that the index grows several times, also past room taken midway, names that share
    // their bytes but not their length, and the same name under two numbers.
    KhbvDispNetMgr nets;
    std::vector<KhbvDispNet*> added;
    for (int i = 0; i < 300; ++i) {
        if (i == 70)
            nets.Reserve(150);
        const std::string name = "N" + std::to_string(i);
        added.push_back(nets.FindOrAdd(name.c_str(), i % 3));
        EXPECT_EQ(nets.FindOrAdd(name.c_str(), i % 3), added.back());
    }
    EXPECT_EQ(nets.Count(), 300);
    for (int i = 0; i < 300; ++i) {
        const std::string name = "N" + std::to_string(i);
        EXPECT_EQ(nets.Find(name.c_str(), i % 3), added[static_cast<std::size_t>(i)]) << name;
        EXPECT_EQ(nets.Find(name.c_str(), i % 3 + 1), nullptr) << name;
    }
    EXPECT_EQ(nets.Find("N", 0), nullptr);
    EXPECT_EQ(nets.Find(nullptr, 0), nullptr);
    nets.SortByName();
    EXPECT_EQ(nets.Find("N150", 0), added[150]);
    nets.DeleteAll();
    EXPECT_EQ(nets.Find("N150", 0), nullptr);
    EXPECT_NE(nets.FindOrAdd("N150", 0), nullptr);
    EXPECT_EQ(nets.Count(), 1);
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
    // Names whose natural order is not their byte order ("N01" before "N1", "N2" before "N10"), every name
    // under several assembly numbers (more entries than a sort leaves to insertion, so that an unstable sort
    // shows), an empty name, and the assembly nets added in another order than the display nets.
    const std::vector<const char*> displayOrder = {"N10", "N01", "", "B2", "N1", "a", "N2", "B10"};
    struct Entry {
        const char* name;
        std::int32_t assembly;
    };
    const std::vector<Entry> assemblyOrder = {{"N1", 2}, {"B10", 1}, {"N01", 1}, {"", 1}, {"N2", 1}, {"N1", 1},
                                              {"a", 3},  {"N10", 1}, {"B2", 2}, {"N01", 2}, {"B2", 1},
                                              {"N2", 5}, {"a", 5},   {"B10", 5}, {"N10", 5}, {"N01", 5},
                                              {"", 5},   {"B2", 5},  {"N1", 5}, {"N10", 4}, {"", 4},
                                              {"N2", 4}, {"a", 4},   {"N1", 4}, {"B10", 4}, {"N01", 4}};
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
