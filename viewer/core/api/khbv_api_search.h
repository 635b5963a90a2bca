/* The C interface of the viewer core: searches, lists and queries, and the pick chain (see khbv_api.h for
 * the conventions: a null context answers 0 and touches no output).
 *
 *   searches   KhbvSearchRef, KhbvSearchNet, KhbvSearchPin, KhbvSearchBoardAssy: highlight what was found
 *              on visible layers (zooming to it with a nonzero zoom); 1 when found
 *   lists      KhbvGetAllRefs (references in natural order, each followed by its pins; flags 0 not placed,
 *              1 placed on side A, 2 on side B, -1 for a pin), KhbvGetAllNets, KhbvGetAllPins
 *   queries    KhbvRefPoint, KhbvFootTermPoint (outputs 0x7fffffff when not found), KhbvTermNetName,
 *              KhbvPartName; on a panel with a target board they answer for that board's placement
 *   nets       KhbvNetAttr: an attribute of a net as a variant ("SignalType", any case: the net's class
 *              word as a 32-bit integer; other attributes leave the variant empty); 1 when the net exists
 *              and carries a class word
 *   centring   KhbvCenteringPins: the view centred on the listed pins (zoomed to them with zoom 1)
 *   picking    KhbvAskExistNext, KhbvClearSelect
 *   pins       KhbvSelectPins (clearing the selection first unless toggle; with toggle a selected pin is
 *              dropped), KhbvCancelPins, KhbvGetSelectedPins: pin names for footprint data, a component
 *              reference, one blank and a pin name for other data
 */
#ifndef HBV_VIEWER_CORE_API_KHBV_API_SEARCH_H
#define HBV_VIEWER_CORE_API_KHBV_API_SEARCH_H

#include "viewer/core/api/khbv_api.h"

#ifdef __cplusplus
class KString;
struct ComVariant;
template <typename T>
class KArray;
typedef KArray<int32_t> KhbvIntArray;
extern "C" {
#else
typedef struct KString KString;
typedef struct ComVariant ComVariant;
typedef struct KhbvIntArray KhbvIntArray;
#endif

int KhbvSearchRef(KhbvContext* context, const char* reference, const char* terminal, int32_t zoom);
int KhbvSearchNet(KhbvContext* context, const char* name, int32_t zoom);
int KhbvSearchPin(KhbvContext* context, const char* pin, int32_t zoom);
int KhbvSearchBoardAssy(KhbvContext* context, const char* name, int32_t zoom);
int KhbvAskExistNext(KhbvContext* context);
int KhbvCenteringPins(KhbvContext* context, const KStringArray* pins, int32_t zoom);
void KhbvClearSelect(KhbvContext* context);

int KhbvGetAllRefs(KhbvContext* context, KStringArray* names, KhbvIntArray* flags);
int KhbvGetAllNets(KhbvContext* context, KStringArray* names);
int KhbvGetAllPins(KhbvContext* context, KStringArray* names);

int KhbvRefPoint(KhbvContext* context, const char* reference, const char* terminal, int32_t* x, int32_t* y);
int KhbvFootTermPoint(KhbvContext* context, const char* pin, int32_t* x, int32_t* y);
int KhbvTermNetName(KhbvContext* context, const char* reference, const char* terminal, KString* name);
int KhbvPartName(KhbvContext* context, const char* reference, KString* name);
int KhbvNetAttr(KhbvContext* context, const char* net, const char* attribute, ComVariant* value);

int KhbvSelectPins(KhbvContext* context, const KStringArray* pins, int32_t toggle);
int KhbvCancelPins(KhbvContext* context, const KStringArray* pins);
int KhbvGetSelectedPins(KhbvContext* context, KStringArray* pins);

#ifdef __cplusplus
}
#endif

#endif
