/* The C interface of the viewer core: the lists the control's dialogs exchange with the core (see
 * khbv_api.h for the conventions; entry arrays in khbv_entry_arrays.h).
 *
 *   layers    KhbvGetLayerAttrs / KhbvSetLayerAttrs (the settings of display-layer list A, by position),
 *             KhbvGetLayerOrder / KhbvSetLayerOrder (the drawing order of list B, listed backwards)
 *   nets      KhbvGetNetAttrs / KhbvSetNetAttrs (the display nets, by position)
 *   options   KhbvGetDisplayOptions / KhbvSetDisplayOptions (rows: pin numbers, pin reference points,
 *             padstack reference points; the option value and the pin-number placement index 0 to 7)
 *   comments  KhbvGetComments (every record of the comment store, deleted ones too)
 *
 * The set functions take as many entries as the array holds: display layers or nets past its count keep
 * their settings.
 */
#ifndef HBV_VIEWER_CORE_API_KHBV_API_LISTS_H
#define HBV_VIEWER_CORE_API_KHBV_API_LISTS_H

#include "viewer/core/api/khbv_api.h"

#ifdef __cplusplus
class KhbvLayerEntryArray;
class KhbvNetEntryArray;
class KhbvCommentEntryArray;
extern "C" {
#else
typedef struct KhbvLayerEntryArray KhbvLayerEntryArray;
typedef struct KhbvNetEntryArray KhbvNetEntryArray;
typedef struct KhbvCommentEntryArray KhbvCommentEntryArray;
#endif

void KhbvGetLayerAttrs(KhbvContext* context, KhbvLayerEntryArray* entries);
void KhbvSetLayerAttrs(KhbvContext* context, const KhbvLayerEntryArray* entries);
void KhbvGetLayerOrder(KhbvContext* context, KhbvLayerEntryArray* entries);
void KhbvSetLayerOrder(KhbvContext* context, const KhbvLayerEntryArray* entries);
void KhbvGetNetAttrs(KhbvContext* context, KhbvNetEntryArray* entries);
void KhbvSetNetAttrs(KhbvContext* context, const KhbvNetEntryArray* entries);
void KhbvGetDisplayOptions(KhbvContext* context, KhbvLayerEntryArray* rows, int32_t* optionValue, int32_t* placement);
KhbvContext* KhbvSetDisplayOptions(KhbvContext* context, const KhbvLayerEntryArray* rows, int32_t optionValue,
                                   int32_t placement);
void KhbvGetComments(KhbvContext* context, KhbvCommentEntryArray* entries);

#ifdef __cplusplus
}
#endif

#endif
