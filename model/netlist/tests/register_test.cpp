// Registration of the logical board and the panel root: each of the 20 identifiers once, with the class
// of its table row, no other identifier of the block, and registering again (also over descriptors the
// table already holds) changes neither the table nor the descriptors' reference counts.
#include "model/netlist/kpcb_board.h"
#include "model/netlist/kpcb_bus.h"
#include "model/netlist/kpcb_cgroup.h"
#include "model/netlist/kpcb_comp.h"
#include "model/netlist/kpcb_comp_term.h"
#include "model/netlist/kpcb_container.h"
#include "model/netlist/kpcb_gate.h"
#include "model/netlist/kpcb_layer.h"
#include "model/netlist/kpcb_layer_map.h"
#include "model/netlist/kpcb_net.h"
#include "model/netlist/kpcb_owning_dict.h"
#include "model/netlist/kpcb_sub_board.h"
#include "model/netlist/kpcb_subnet.h"
#include "objectdb/pk_class.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

// Registers the logical board's classes in a new class table and compares each slot of the
// identifier block with a map of expected descriptors. It then registers a second time and expects
// the same table size and the same reference counts. The panel root is registered last, as one
// further class outside the block. The order matters: the counts are taken after the first
// registration, so that only the second one can change them.
TEST(NetlistRegisterTest, EachIdentifierOnceWithItsClass)
{
    const std::map<std::int32_t, PkClass*> expected{
        {11000, PkTypedClass<KpcbSubnet>::Get()},     {11001, PkTypedClass<KpcbPrimRef>::Get()},
        {11005, PkTypedClass<KpcbBoardTerm>::Get()},  {11006, PkTypedClass<KpcbBoard>::Get()},
        {11007, PkTypedClass<KpcbBus>::Get()},        {11008, PkTypedClass<KpcbConnector>::Get()},
        {11009, PkTypedClass<KpcbContainer>::Get()},  {11010, PkTypedClass<KpcbGateTerm>::Get()},
        {11011, PkTypedClass<KpcbGate>::Get()},       {11014, PkTypedClass<KpcbLayerMap>::Get()},
        {11015, PkTypedClass<KpcbNet>::Get()},        {11016, PkTypedClass<KpcbSubBoard>::Get()},
        {11017, PkTypedClass<KpcbCGroup>::Get()},     {11018, PkTypedClass<KpcbCompTerm>::Get()},
        {11019, PkTypedClass<KpcbComp>::Get()},       {11020, PkTypedClass<KpcbLayer>::Get()},
        {11023, PkTypedClass<KpcbNetDict>::Get()},    {11024, PkTypedClass<KpcbCompDict>::Get()},
        {11025, PkTypedClass<KpcbCGroupDict>::Get()}, {11026, PkTypedClass<KpcbBusDict>::Get()},
    };
    PkClassTable* table = PkClassTable::Create();
    table->Register(PkTypedClass<KpcbNet>::Get());   // already there before
    // The net class is already in the table and is also one of the 20 expected, so it is taken off
    // here. If the table starts with n classes, the count is now n + 1, before is n, and
    // registration must end at n + 20, not n + 21.
    const std::size_t before = table->Count() - 1;
    EXPECT_EQ(KpcbRegisterClasses(table), 1);
    EXPECT_EQ(table->Count(), before + expected.size());
    // The range covers 27 identifiers, of which 20 are expected. The other seven, such as 11002
    // and 11012, must give null, so a class registered under a wrong number in the block shows up.
    for (std::int32_t id = 11000; id <= 11026; ++id) {
        const auto found = expected.find(id);
        EXPECT_EQ(table->Find(id), found == expected.end() ? nullptr : found->second) << id;
    }
    std::map<std::int32_t, std::int32_t> counts;
    for (const auto& [id, descriptor] : expected)
        counts[id] = descriptor->RefCount();
    KpcbRegisterClasses(table);
    EXPECT_EQ(table->Count(), before + expected.size());
    for (const auto& [id, descriptor] : expected)
        EXPECT_EQ(descriptor->RefCount(), counts[id]) << id;

    EXPECT_EQ(KpnlRegisterClasses(table), 1);
    EXPECT_EQ(table->Find(20000), PkTypedClass<KpnlContainer>::Get());
    EXPECT_EQ(table->Count(), before + expected.size() + 1);
    // The table is released by hand. The checks above are all EXPECT, not ASSERT, so a failed one
    // doesn't leave the test before this line.
    table->Release();
}
