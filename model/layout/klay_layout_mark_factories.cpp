// The layout factories of areas, information and message markers, dimensions, leader texts and noun
// references (klay_layout.h).
#include "foundation/k_mb_code_set.h"
#include "model/layout/klay_area.h"
#include "model/layout/klay_dim_leader.h"
#include "model/layout/klay_dimension.h"
#include "model/layout/klay_grp_dimension.h"
#include "model/layout/klay_information.h"
#include "model/layout/klay_layout.h"
#include "model/layout/klay_message.h"
#include "model/layout/klay_noun_refer.h"

// Makes areas, markers, leader texts, dimensions and noun references through the generic Add,
// which links the new primitive into this layout and into the owner when one is given. Leader
// texts may have their code set converted beforehand. Dimensions and noun references get a further
// step after Add, which must allow for a null result.
KlayArea* KlayLayout::AddArea(KlayPrimOwner* owner, const KpatSurface& surface)
{
    return Add<KlayArea>(owner, surface);
}

KlayInformation* KlayLayout::AddInformation(KlayPrimOwner* owner, const KgeoBox& box)
{
    return Add<KlayInformation>(owner, box);
}

KlayMessage* KlayLayout::AddMessage(KlayPrimOwner* owner, const KgeoDot& dot)
{
    return Add<KlayMessage>(owner, dot);
}

KlayDimLeader* KlayLayout::AddDimLeader(KlayPrimOwner* owner, const KpatDimLeaderText& text, bool convert)
{
    const int codeSet = KGetMbCodeSet();
    if (!convert || !(codeSet & 0x200) || codeSet == KMbCodeSetSjis)
        return Add<KlayDimLeader>(owner, text);
    // The conversion rewrites text in place, so it is done on a copy; the casts give the three
    // parts one pointer type for the loop.
    KpatDimLeaderText copy(text);
    if (codeSet == KMbCodeSetEuc)
        for (KgeoVectorText* part : {static_cast<KgeoVectorText*>(&copy.main), static_cast<KgeoVectorText*>(&copy.tailer),
                                     static_cast<KgeoVectorText*>(&copy.tolerance)})
            part->ToSjis();
    return Add<KlayDimLeader>(owner, copy);
}

KlayGrpDimension* KlayLayout::AddGrpDimension(KlayPrimOwner* owner)
{
    return Add<KlayGrpDimension>(owner);
}

KlayDimension* KlayLayout::AddDimension(KlayPrimOwner* owner, const KgeoFigure* figure, bool convert)
{
    KlayDimension* dimension = Add<KlayDimension>(owner);
    // The dimension is already in its lists at this point; without a figure it simply stays there
    // with none.
    if (dimension && figure)
        dimension->SetFigure(*figure, convert);
    return dimension;
}

KlayNounRefer* KlayLayout::AddNounRefer(KlayPrimOwner* owner, const KlayLayoutPrim* referred)
{
    KlayNounRefer* refer = Add<KlayNounRefer>(owner, referred);
    std::int16_t layer = 0;
    // GetLayer has to succeed before the layer is compared. A referred layer of 12 is taken over;
    // with 31 the reference keeps the layer it was made with.
    if (refer && referred && const_cast<KlayLayoutPrim*>(referred)->GetLayer(&layer) && layer <= 30)
        refer->SetLayer(layer);
    return refer;
}
