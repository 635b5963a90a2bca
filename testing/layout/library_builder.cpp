// The footprint library builder: see library_builder.h.
#include "testing/layout/library_builder.h"

#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_oblong.h"
#include "geometry/kgeo_rectangle.h"
#include "geometry/kgeo_vector_text.h"
#include "model/layout/klay_circle.h"
#include "model/layout/klay_dictionary.h"
#include "model/layout/klay_heelprint.h"
#include "model/layout/klay_lib_configs.h"
#include "model/layout/klay_foot_container.h"
#include "model/layout/klay_foot_name_tbl.h"
#include "model/layout/klay_foot_pad.h"
#include "model/layout/klay_foot_padstk_pos.h"
#include "model/layout/klay_footprint.h"
#include "model/layout/klay_footprint_mgr.h"
#include "model/layout/klay_geo_list.h"
#include "model/layout/klay_geo_pat_shapes.h"
#include "model/layout/klay_lib_mgr.h"
#include "model/layout/klay_line.h"
#include "model/layout/klay_pad_temp.h"
#include "model/layout/klay_padstk.h"
#include "model/layout/klay_padstk_grp.h"
#include "model/layout/klay_prop_object.h"
#include "model/layout/klay_roots.h"
#include "model/layout/klay_toeprint.h"
#include "pattern/kpat_polyline.h"

// Builds the library half of a layout database on top of a layout builder. The constructor makes
// the four managers with their name tables, ties them together in one container and registers that
// as the library root, so the Add methods have somewhere to file their objects. Each named entry
// gets a number from its manager's name table, and that number serves as the entry's name. Layers
// and toeprints hang off a footprint instead. TstWriteFootprintLibrary drives these methods in
// order, pad templates and padstacks before the footprint whose pads name them, and ends by
// closing the builder.
TstLibraryBuilder::TstLibraryBuilder(LayoutDbBuilder& builder) : m_builder(builder)
{
    DesignDbBuilder& base = builder.Base();
    m_pads = base.Create<KlayPadMgr>(base.Create<KlayFootNameTbl>());
    m_padstacks = base.Create<KlayPadstkMgr>(base.Create<KlayFootNameTbl>());
    m_footprints = base.Create<KlayFootprintMgr>(base.Create<KlayDictionary>(31), base.Create<KlayFootNameTbl>());
    m_groups = base.Create<KlayPadstkGrpMgr>(base.Create<KlayDictionary>(7), base.Create<KlayFootNameTbl>());
    m_root = base.Create<KlayFootContainer>(m_footprints, m_groups, m_padstacks, m_pads);
    base.AddRoot(KlayRootName(KlayRootLibrary).c_str(), m_root);
}

// The number of the name is used twice, as the pad's stored name and as its index in the manager,
// so both have to come from the same lookup or the pad would be listed under a name that is not
// its own.
KlayPadTemp* TstLibraryBuilder::AddPadTemplate(const std::string& name)
{
    auto* pad = m_builder.Base().Create<KlayPadTemp>();
    const std::int32_t number = m_pads->NameNumber(name.c_str());
    pad->SetName(static_cast<std::uint32_t>(number));
    m_pads->SetAt(number, pad);
    return pad;
}

KlayPadstk* TstLibraryBuilder::AddPadstack(const std::string& name)
{
    auto* padstack = m_builder.Base().Create<KlayPadstk>();
    const std::int32_t number = m_padstacks->NameTable()->FindOrAdd(name.c_str());
    padstack->SetName(static_cast<std::uint32_t>(number));
    m_padstacks->SetAt(number, padstack);
    return padstack;
}

// A group takes its number in the constructor, so the name is looked up before the object is made.
// The cast keeps 16 bits, so name numbers have to stay at or below 65535. Groups go into the
// manager's dictionary, not into an indexed slot as padstacks do.
KlayPadstkGrp* TstLibraryBuilder::AddPadstackGroup(const std::string& name)
{
    const std::int32_t number = m_groups->NameTable()->FindOrAdd(name.c_str());
    auto* group = m_builder.Base().Create<KlayPadstkGrp>(static_cast<std::uint16_t>(number));
    m_groups->Dictionary()->Insert(group);
    return group;
}

// The number is narrowed to 16 bits as for padstack groups. The footprint gets its property
// object, its referred owner and its library index before it enters the dictionary, so what the
// dictionary receives is already complete.
KlayFootprint* TstLibraryBuilder::AddFootprint(const std::string& name)
{
    DesignDbBuilder& base = m_builder.Base();
    const std::int32_t number = m_footprints->NameTable()->FindOrAdd(name.c_str());
    auto* footprint = base.Create<KlayFootprint>(static_cast<std::uint16_t>(number));
    footprint->SetPropertyObject(base.Create<KlayPropObject>());
    footprint->SetReferred(base.Create<KlayPrimOwner>());
    // The index is whatever the library root hands back for a new record use, which is why the
    // constructor has to have made the root first.
    footprint->SetLibraryIndex(m_root->AddRecordUse(nullptr));
    m_footprints->Dictionary()->Insert(footprint);
    return footprint;
}

KlayLayer* TstLibraryBuilder::AddLayer(KlayFootprint* footprint)
{
    auto* layer = m_builder.Base().Create<KlayLayer>();
    footprint->AppendLayer(layer);
    return layer;
}

KlayToeprint* TstLibraryBuilder::AddToeprint(KlayFootprint* footprint, const std::string& name)
{
    auto* toeprint = m_builder.Base().Create<KlayToeprint>(name.c_str());
    footprint->AddPad(toeprint);
    return toeprint;
}

// Each local figure is filled in completely before it is handed to the list. Sizes are chosen so
// that the parts nest: an inner size is smaller than its outer one.
void TstAddEveryShapeKind(KlayGeoList& list)
{
    list.AddCircle(KgeoCircle({0, 0}, 5000));
    KpatPolyline polyline;
    polyline.AppendPoint({-4000, 0});
    polyline.AppendPoint({4000, 0});
    polyline.SetWidth(1000, -1);
    list.AddPolyline(polyline);
    KgeoVectorText text;
    text.SetString("P");
    text.characterWidth = 1000;
    text.characterHeight = 1500;
    list.AddText(text, false);
    list.AddDonut(KgeoDonut({0, 0}, 6000, 3000));
    list.AddOblong(KgeoOblong({-2000, 0}, {2000, 0}, 1500));
    list.AddOval(KgeoOval({0, 0}, 8000, 3000, 0.5));
    KpatSurface surface(KgeoBox(-4000, -4000, 4000, 4000));
    // The window spans 2000 by 2000 in the middle of an 8000 by 8000 surface, so the stored shape
    // has a hole and not just an outline.
    surface.AddNewWindow(KgeoBox(-1000, -1000, 1000, 1000));
    list.AddSurface(surface);
    list.AddSqHole(KpatSquareHole({0, 0}, KgeoEVector(0x40000000, 0), 3000, 2000, 200));
    KpatThrmRndLand round;
    round.centre = {0, 0};
    round.radius = 5000;
    round.inner = 3000;
    round.spokeWidth = 800;
    list.AddRdLand(round);
    // The square land is constructed from the round one, so centre, radii and spoke width must be
    // set above before this line.
    list.AddSqLand(KpatThrmSqrLand(round));
    KpatRectangle rectangle(KgeoRectangle({0, 0}, 6000, 4000, 0.0));
    rectangle.penWidth = 200;
    list.AddRect(rectangle);
}

// Returns false at once when the builder did not open; otherwise the result is that of Close, so a
// failure while finishing the file also reaches the caller.
bool TstWriteFootprintLibrary(const std::string& path, PkClassTable* classes)
{
    LayoutDbBuilder builder(path, classes);
    if (!builder.IsOpen())
        return false;
    builder.AddUserNames({"builder"});
    builder.AddUserPropNames({"virtualPad"});
    builder.AddHeader(KlayKindFootprintLibrary);
    builder.AddStatus(true);
    TstLibraryBuilder library(builder);

    KlayPadTemp* every = library.AddPadTemplate("EVERY");
    TstAddEveryShapeKind(every->Shapes());
    KlayPadTemp* round = library.AddPadTemplate("R60");
    round->Shapes().AddCircle(KgeoCircle({0, 0}, 3000));
    round->SetProp(-1, "NO", false);

    // The braces in the name go with the CutAtBrace flag set below; a name without them would
    // leave that flag nothing to act on.
    KlayPadstk* via = library.AddPadstack("VIA{B}X");
    via->SetFlags(KlayPadstk::BottomSide | KlayPadstk::CutAtBrace | KlayPadstk::ReferenceFlag);
    // The circle is allocated in the heap that holds the padstack, so the hole and its owner share
    // one heap.
    via->AddHole(new (PkMemHeap::Of(via)) KlayGeoCircle(KgeoCircle({0, 0}, 1500)), 0)->attribute1 = 7;
    // Layer 0 fills slot 0 and layer 1 fills slot 1, with different values, so a reader that mixes
    // up layers or slots gives a visibly different result.
    via->SetLayerPads(0)->pads[0] = 2;
    via->SetLayerPads(1)->pads[1] = 1;
    via->AddOptPad(5, 2);
    via->AddOptPad(-1, 0);
    via->SetBoxes({-3000, -3000, 3000, 3000}, {-3000, -3000, 3000, 3000});
    via->SetCapacities(2, 4, 3);
    library.AddPadstackGroup("VIAS");
    // Configurations hang off the managers' second references.
    DesignDbBuilder& base = builder.Base();
    auto* configs = base.Create<KlayConfigMgr>();
    configs->Append(base.Create<KlayPadstkConfig>());
    configs->Append(base.Create<KlayPadConfig>());
    configs->Append(base.Create<KlayFootConfig>());
    library.Padstacks()->Second().Assign(configs);

    KlayFootprint* footprint = library.AddFootprint("SOP8");
    footprint->SetCorners({-10000, -5000}, {10000, 5000});
    footprint->AddItem({1, 2, 3, {4, 5}, {6, 7}});
    KlayLayer* layer = library.AddLayer(footprint);
    auto* heelprint = base.Create<KlayHeelprint>();
    heelprint->values[2] = 3;
    heelprint->AddCircle(layer, KgeoCircle({0, 0}, 100));
    footprint->SetOwned(heelprint);
    for (const char* name : {"1", "2"}) {
        KlayToeprint* pin = library.AddToeprint(footprint, name);
        pin->SetGeometry({0, 0}, {-1000, -1000}, {1000, 1000});
        // The pad refers to its template by name; R60 is the template added above.
        KlayFootPad* pad = pin->AddFootPad(layer, "R60", {0, 0}, 30);
        KlayFootPadstkPos* position = pin->AddFootPadstkPos(layer, {100, 50}, 0);
        position->AddPair(1, 1);
        pad->SetFlagBit6(true);
        position->SetFlagBit7(true);
        // The pair joins the pad's position (0, 0) to the padstack's position (100, 50), so it has
        // to change together with those two.
        pin->AddPointPair(0, 0, 100, 50);
    }
    KpatPolyline outline;
    outline.AppendPoint({-10000, -5000});
    outline.AppendPoint({10000, -5000});
    // The outline is a single segment along the lower edge of the footprint's corners. It belongs
    // to toeprint 0, which exists only once the loop has run.
    footprint->GetPadAt(0)->AddLine(layer, outline);
    return builder.Close();
}
