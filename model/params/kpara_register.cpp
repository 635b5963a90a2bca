// Registration of the design-parameter classes: see kpara_register.h.
#include "model/params/kpara_register.h"

#include "model/params/kpara_bitmap.h"
#include "model/params/kpara_cam_definitions.h"
#include "model/params/kpara_cam_params.h"
#include "model/params/kpara_char_size.h"
#include "model/params/kpara_command_params.h"
#include "model/params/kpara_container.h"
#include "model/params/kpara_dim_parameter.h"
#include "model/params/kpara_dimension.h"
#include "model/params/kpara_edit_params.h"
#include "model/params/kpara_flex_art.h"
#include "model/params/kpara_hole_text.h"
#include "model/params/kpara_lay_param.h"
#include "model/params/kpara_lay_place.h"
#include "model/params/kpara_lay_tools.h"
#include "model/params/kpara_layer_refs.h"
#include "model/params/kpara_list_params.h"
#include "model/params/kpara_place_commands.h"
#include "model/params/kpara_place_param.h"
#include "model/params/kpara_si_check.h"
#include "model/params/kpara_si_check3.h"
#include "model/params/kpara_text_size_table.h"
#include "model/params/kpara_tool_holders.h"
#include "model/params/kpara_vfont_table.h"
#include "model/params/kpara_wir2_cmpr.h"
#include "model/params/kpara_wir_cmpr.h"
#include "objectdb/pk_class.h"

namespace {

// Puts the descriptors of the design-parameter classes into the class table that the caller hands
// over. KparaRegisterClasses names the classes in type lists, and RegisterEach walks each list at
// compile time. Its comma fold runs left to right, so the order in which the types are written is
// the order of the Register calls. A class reaches the table only by being named in one of the
// lists.
template <class... X>
void RegisterEach(PkClassTable* table)
{
    (table->Register(PkTypedClass<X>::Get()), ...);
}

}  // namespace

// Makes 62 + 1 + 12 = 75 Register calls; a class added to a list also changes the counts given in
// the header.
int KparaRegisterClasses(PkClassTable* table)
{
    // The identifiers ascend but are not consecutive: KparaSICheck (17063) stands directly before
    // KparaTextSizeTable (17065). A new class belongs between its neighbours by number, not at the
    // end of the list.
    RegisterEach<KparaBitmap, KparaCamArtParam, KparaCamCamParam, KparaCamComCmdParam, KparaCamDefDimAngle,
                 KparaCamDefDimension, KparaCamDefLeader, KparaCamDefDimRadius, KparaCamDefSymbol, KparaCamDefText,
                 KparaCamPnlParam, KparaCamTools, KparaCdbTools, KparaCharSize, KparaDimParameter,
                 KparaHoleTextTable, KparaMoveCompParam, KparaArrangeCompParam, KparaFormCompParam,
                 KparaGeneAreaParam, KparaEditAreaParam, KparaMoveAreaParam, KparaJumperParam, KparaExPlaceParam,
                 KparaPlaceParam, KparaPGridParam, KparaPExpandParam, KparaPCInfoParam, KparaCamDefDimLinear,
                 KparaLayPlace, KparaLayTools, KparaInsSfPr, KparaErasePr, KparaLayUtil, KparaLayWire,
                 Kpara_WT_Comm, Kpara_IL_CmPr, Kpara_IS_CmPr, Kpara_WM_CmPr, Kpara_HG_CmPr, Kpara_OP_CmPr,
                 Kpara_MV_CmPr, Kpara_ER_CmPr, Kpara_RQ_CmPr, Kpara_DC_CmPr, Kpara_EV_CmPr, Kpara_WA_CmPr,
                 Kpara_AT_CmPr, Kpara_FO_CmPr, Kpara_AR_CmPr, Kpara_SIC_CmPr, Kpara_LC_CmPr, Kpara_IB_CmPr,
                 Kpara_PR_CmPr, Kpara_CP_CmPr, Kpara_WIR_CmPr, KparaLayerRefs, KparaSICheck, KparaTextSizeTable,
                 KparaCompSelectParam, Kpara_WIR2_CmPr, KparaContainer>(table);
    // A call of its own keeps this entry between KparaContainer and KparaHoleText, as the 63rd of
    // the 75.
    RegisterEach<PkObject>(table);   // in the place of the abstract KparaParaBase
    RegisterEach<KparaHoleText, KparaDimension, KparaFlexArt, KparaLayParam, KparaCharSizeTable, KparaLayerRefsTbl,
                 KparaPlot, KparaThermal, KparaVFontTable, KparaWirNetEdt, KparaSICheck2, KparaSICheck3>(table);
    return 1;
}
