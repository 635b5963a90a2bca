// Registration of the layout model's classes: see klay_register.h.
#include "model/layout/klay_register.h"

#include "model/layout/klay_area.h"
#include "model/layout/klay_base_point.h"
#include "model/layout/klay_board_assy.h"
#include "model/layout/klay_dim_figures.h"
#include "model/layout/klay_dim_leader.h"
#include "model/layout/klay_dimension.h"
#include "model/layout/klay_grp_dimension.h"
#include "model/layout/klay_information.h"
#include "model/layout/klay_message.h"
#include "model/layout/klay_noun_refer.h"
#include "model/layout/klay_circle.h"
#include "model/layout/klay_config.h"
#include "model/layout/klay_donut.h"
#include "model/layout/klay_foot_container.h"
#include "model/layout/klay_foot_name_tbl.h"
#include "model/layout/klay_foot_pad.h"
#include "model/layout/klay_foot_padstk_pos.h"
#include "model/layout/klay_footprint.h"
#include "model/layout/klay_footprint_mgr.h"
#include "model/layout/klay_heelprint.h"
#include "model/layout/klay_hie_port.h"
#include "model/layout/klay_hole.h"
#include "model/layout/klay_junction.h"
#include "model/layout/klay_lands.h"
#include "model/layout/klay_lib_configs.h"
#include "model/layout/klay_lib_mgr.h"
#include "model/layout/klay_mesh_plane.h"
#include "model/layout/klay_line.h"
#include "model/layout/klay_null_prim.h"
#include "model/layout/klay_ob_hole.h"
#include "model/layout/klay_pad_refer.h"
#include "model/layout/klay_pad_temp.h"
#include "model/layout/klay_padstk.h"
#include "model/layout/klay_padstk_grp.h"
#include "model/layout/klay_padstk_inst.h"
#include "model/layout/klay_rule_area.h"
#include "model/layout/klay_sq_hole.h"
#include "model/layout/klay_surface.h"
#include "model/layout/klay_text.h"
#include "model/layout/klay_toeprint.h"
#include "model/layout/klay_db_status.h"
#include "model/layout/klay_dictionary.h"
#include "model/layout/klay_geo_pat_shapes.h"
#include "model/layout/klay_header.h"
#include "model/layout/klay_prop_object.h"
#include "model/layout/klay_string_tbl.h"
#include "model/layout/klay_trash.h"
#include "objectdb/pk_class.h"

// Fills a class table with the descriptors of the layout model's persistent classes. The core
// classes go in by direct calls, the layout classes through a helper that takes them as a type
// list. Shapes and dimension figures go into two process-wide tables instead, which are then
// chained behind the given one. Both registration functions return 1 on every path.
int KlayRegisterCoreClasses(PkClassTable* table)
{
    table->Register(PkTypedClass<KlayConfigMgr>::Get());
    table->Register(PkTypedClass<KlayDictionary>::Get());
    table->Register(PkTypedClass<KlayStringTbl>::Get());
    table->Register(PkTypedClass<KlayTrash>::Get());
    table->Register(PkTypedClass<KlayHeader>::Get());
    table->Register(PkTypedClass<KlayContainer>::Get());
    table->Register(PkTypedClass<KlayConfig>::Get());
    table->Register(PkTypedClass<KlayTrashMngr>::Get());
    table->Register(PkTypedClass<KlayPropNameTbl>::Get());
    table->Register(PkTypedClass<KlayUserNameTbl>::Get());
    table->Register(PkTypedClass<KlayDBStatus>::Get());
    table->Register(PkTypedClass<KlayPropObject>::Get());
    return 1;
}

namespace {

// The comma fold expands to one Register call per class, run from left to right:
// KlayRegisterEach<A, B>(table) registers A and then B. An empty list would make no call.
template <class... Classes>
void KlayRegisterEach(PkClassTable* table)
{
    (table->Register(PkTypedClass<Classes>::Get()), ...);
}

}  // namespace

// The first call builds the static, and the language makes other threads wait until that is done;
// later calls get the same pointer. The registration below relies on this, as it fills the table
// and then asks for it again when chaining.
PkClassTable* KlayGeoClassTable()
{
    // The process keeps one reference for the life of the program; each chaining table takes another.
    static PkClassTable* const table = PkClassTable::Create();
    return table;
}

// Works in three steps: the layout classes go straight into the given table, the shapes and
// dimension figures into their own tables, and those two are then linked behind it. Called for a
// second table, it fills the process-wide ones again with the same descriptors and adds one
// reference to each for the new holder.
int KlayRegisterLayoutClasses(PkClassTable* table)
{
    KlayRegisterEach<KlayFootprint, KlayFootprintMgr, KlayLayout, KlayPadMgr, KlayPadTemp, KlayPadstk, KlayPadstkMgr,
                     KlayPadstkGrp, KlayPrimOwner, KlayPadstkGrpMgr>(table);
    // KlayPropOwner and KlayIDObject are abstract bases answering with the store's generic descriptor.
    table->Register(PkTypedClass<PkObject>::Get());
    // One call stands for each of the two bases. Both pass the same descriptor, so the second
    // leaves the table as the first made it.
    table->Register(PkTypedClass<PkObject>::Get());
    KlayRegisterEach<KlayFootConfig, KlayPadConfig, KlayPadstkConfig, KlayFootContainer, KlayFootNameTbl, KlayToeprint,
                     KlayHeelprint, KlayLayer, KlayNounRefer, KlayNullPrim, KlayGrpDimension, KlayDimension,
                     KlayFootPad, KlayFootPadstkPos, KlayPadRefer, KlayPadstkRefer, KlayMessage, KlayBasePoint,
                     KlayInformation, KlayHole, KlayCircle, KlayHiePort, KlayJunction, KlayDonut, KlayObHole,
                     KlaySymbol, KlayText, KlayLine, KlaySurface, KlayBoardAssy, KlayRuleArea, KlayArea,
                     KlayMeshPlane, KlayDimLeader, KlayRdLand, KlaySqLand, KlaySqHole, KlaySLine, KlayPadInst,
                     KlayPadstkInst>(table);
    PkClassTable* shapes = KlayGeoClassTable();
    // The braced list converts each descriptor to the common KlayGeoClass pointer, so one loop can
    // register them all. A shape left out here is not put into the shape table by this function.
    for (KlayGeoClass* shape : {KlayGeoSqLand::Descriptor(), KlayGeoRdLand::Descriptor(), KlayGeoDonut::Descriptor(),
                                KlayGeoCircle::Descriptor(), KlayGeoOblong::Descriptor(), KlayGeoOval::Descriptor(),
                                KlayGeoRect::Descriptor(), KlayGeoText::Descriptor(), KlayGeoPolyline::Descriptor(),
                                KlayGeoSurface::Descriptor(), KlayGeoSqHole::Descriptor()})
        shapes->Register(shape);
    KlayRegisterDimFigures(KlayDimFigureClasses());
    // The shape and dimension tables live for the process (their static pointers keep one reference each);
    // chaining hands one more over.
    for (PkClassTable* chained : {KlayGeoClassTable(), KlayDimFigureClasses()}) {
        // The reference must be taken before Chain, which takes one over. Without it the given
        // table would later drop the reference that the static pointer relies on, and that pointer
        // could outlive its table. With two tables registered, the shape table holds three
        // references: one for the static and one for each chaining.
        chained->AddRef();
        table->Chain(chained);
    }
    return 1;
}
