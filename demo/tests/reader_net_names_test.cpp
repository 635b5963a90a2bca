// The net name the board reader gives each display primitive: the name of the net of its primitive's
// subnet, read through the primitive's reference object. The reader names a primitive found to have a
// subnet later than its own emission (at the next one, or as the layer walk ends), so the check covers
// every primitive a walk hands out, its last one included, on a generated board whose tracks, pads and
// holes carry references to random subnets.
#include "demo/demo_large_board.h"
#include "demo/tests/demo_read_host.h"
#include "model/layout/klay_class_cast.h"
#include "model/layout/klay_layout_prim.h"
#include "model/netlist/kpcb_net.h"
#include "model/netlist/kpcb_subnet.h"
#include "testing/temp_dir.h"
#include "viewer/core/khbv_display_db.h"
#include "viewer/core/khbv_pcb_read.h"
#include "viewer/core/khbv_schema_scope.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Notes, by the first figure of each emission (which the display primitive goes on to hold), the name of
// the net its primitive's reference leads to, looked up object by object without the reader's caches.
class NetNotingReader : public KhbvPcbRead {
public:
    using KhbvPcbRead::KhbvPcbRead;

    // The reference is loaded only after the reader's emission: the reader finds a subnet ahead only in
    // the stored image of a reference not loaded yet.
    void Emit(std::vector<KgeoFigure*>& figures) override
    {
        const KgeoFigure* first = figures.empty() ? nullptr : figures.front();
        const KlayLayoutPrim* source = currentPrim_ != nullptr ? currentPrim_ : topPrim_;
        KhbvPcbRead::Emit(figures);
        const auto* reference = source != nullptr ? KlayClassCast<KpcbPrimRef>(source->GetLinkedObject()) : nullptr;
        const KpcbNet* net = reference != nullptr ? reference->GetNet() : nullptr;
        if (first != nullptr && net != nullptr && net->Name() != nullptr)
            expected[first] = net->Name();
    }

    std::map<const KgeoFigure*, std::string> expected;
};

}  // namespace

TEST(ReaderNetNames, EveryPrimitiveWithASubnetHoldsTheNameOfItsNet)
{
    TstTempDir dir;
    {
        KhbvSchemaScope scope;
        ASSERT_TRUE(DemoWriteLargeBoard(dir.File("large.pcb"), scope.AcquireClassTable(), 3000, 4));
    }
    int checked = 0;
    const bool opened = DemoReadDesign<NetNotingReader>(
        dir.File("large.pcb"), 2, [&](NetNotingReader& reader, DemoReadHost& host, bool layersRead) {
            ASSERT_TRUE(layersRead);
            for (KChainIterator layers(host.DisplayDatabase().Layers()); layers.Current() != nullptr; layers.Step()) {
                const auto* layer = static_cast<const KhbvDBLayer*>(layers.Current());
                for (KChainIterator nouns(layer->Nouns()); nouns.Current() != nullptr; nouns.Step()) {
                    const auto* noun = static_cast<const KhbvDBNoun*>(nouns.Current());
                    for (KChainIterator prims(noun->Prims()); prims.Current() != nullptr; prims.Step()) {
                        const auto* prim = static_cast<const KhbvDBPrim*>(prims.Current());
                        const auto found = prim->FigureCount() > 0 ? reader.expected.find(prim->FigureAt(0))
                                                                   : reader.expected.end();
                        if (found == reader.expected.end())
                            continue;
                        ++checked;
                        EXPECT_EQ(prim->NetName() != nullptr ? prim->NetName() : "(none)", found->second);
                    }
                }
            }
            EXPECT_EQ(checked, static_cast<int>(reader.expected.size()));
        });
    ASSERT_TRUE(opened);
    EXPECT_GT(checked, 100);
}
