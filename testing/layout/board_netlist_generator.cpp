// The logical board of generated boards: see board_netlist_generator.h.
#include "testing/layout/board_netlist_generator.h"

#include "model/layout/klay_footprint.h"
#include "model/layout/klay_layout.h"
#include "model/layout/klay_line.h"
#include "model/layout/klay_padstk_inst.h"
#include "model/layout/klay_padstk_refer.h"
#include "model/layout/klay_toeprint.h"
#include "model/netlist/kpcb_board.h"
#include "model/netlist/kpcb_comp.h"
#include "model/netlist/kpcb_net.h"
#include "model/netlist/kpcb_subnet.h"
#include "testing/layout/library_builder.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

// Gives a generated board its components, nets and primitive references. The first function
// creates the logical board before there are any primitives, sizing its net buckets from the
// planned number. The second runs once the primitives exist: it collects those that can carry a
// net, then deals component terminals and primitives out to the nets in turn.
constexpr int kTermsPerComp = 10;
constexpr std::int32_t kBoardWidth = 30000000;    // the generator's 300 x 200 mm
constexpr std::int32_t kBoardHeight = 20000000;

std::int64_t CompCount(std::int64_t primitives) { return std::max<std::int64_t>(1, primitives / 100); }
// 1000 primitives give 30 nets for the 100 terminals of 10 components, so 3 or 4 terminals a net.
// The floor of one keeps the net lists from being empty, which the modulo steps below rely on.
std::int64_t NetCount(std::int64_t primitives) { return std::max<std::int64_t>(1, 3 * primitives / 100); }

// A bucket count near a quarter of the entries (chains of about four).
std::uint32_t Buckets(std::int64_t entries) { return static_cast<std::uint32_t>(entries / 4 + 1); }

bool IsConnected(const KlayLayoutPrim* primitive)
{
    return dynamic_cast<const KlayLine*>(primitive) || dynamic_cast<const KlayPadstkRefer*>(primitive) ||
           dynamic_cast<const KlayPadstkInst*>(primitive);
}

}  // namespace

TstLogicalBoard TstAddGeneratedLogicalBoard(LayoutDbBuilder& builder, int layers, std::int64_t primitives)
{
    return TstAddLogicalBoard(builder, layers, Buckets(NetCount(primitives)));
}

void TstAddGeneratedNetlist(TstLogicalBoard& board, TstLibraryBuilder& library, std::uint64_t seed)
{
    std::vector<KlayLayoutPrim*> connected;
    KlayLayoutIter it(board.layout);
    for (KlayLayoutPrim* primitive = it.First(); primitive; primitive = it.Next())
        if (IsConnected(primitive))
            connected.push_back(primitive);
    const std::int64_t primitives = board.layout->Count();

    KlayFootprint* footprint = library.AddFootprint("GEN10");
    for (int i = 1; i <= kTermsPerComp; ++i)
        library.AddToeprint(footprint, std::to_string(i));

    std::vector<KpcbNet*> nets;
    std::vector<KpcbSubnet*> subnets;
    for (std::int64_t n = 0; n < NetCount(primitives); ++n) {
        nets.push_back(board.AddNet(("N" + std::to_string(n + 1)).c_str()));
        subnets.push_back(board.AddSubnet(nets.back()));
    }
    // The seed is mixed with a constant so that this engine does not repeat the draws of the
    // primitive generator, which starts from the plain seed.
    std::mt19937_64 random(seed ^ 0x6e65746c69737431ULL);
    std::size_t nextNet = 0;
    for (std::int64_t c = 0; c < CompCount(primitives); ++c) {
        const KgeoPoint origin{static_cast<std::int32_t>(random() % kBoardWidth),
                               static_cast<std::int32_t>(random() % kBoardHeight)};
        KpcbComp* comp = board.AddComp(("U" + std::to_string(c + 1)).c_str(), footprint, kTermsPerComp, origin,
                                       float(random() % 4 * 90));
        // nextNet carries on from one component to the next: with 30 nets the fourth component
        // starts again at the first net.
        for (int t = 0; t < kTermsPerComp; ++t, nextNet = (nextNet + 1) % nets.size())
            board.Connect(nets[nextNet], comp->GetTermAt(t));
    }
    // Primitives are dealt by their order in the layout, not by position, so those of one net need
    // not touch: with 30 subnets, items 0, 30 and 60 go to the first.
    for (std::size_t i = 0; i < connected.size(); ++i)
        board.AddPrimRef(subnets[i % subnets.size()], connected[i]);
}
