// The control's fixed identifiers: its class, its interfaces, its type library and its property page. The
// container creates the control by kHbvControlClassId.
#pragma once

#include "platform/com/com_types.h"

inline constexpr ComGuid kHbvTypeLibId = {0x5B1D7A10, 0x3C2E, 0x4F81, {0x9A, 0x6B, 0x0D, 0x2E, 0x48, 0x42, 0x56, 0x01}};
inline constexpr ComGuid kHbvControlClassId = {0x5B1D7A11, 0x3C2E, 0x4F81, {0x9A, 0x6B, 0x0D, 0x2E, 0x48, 0x42, 0x56, 0x01}};
inline constexpr ComGuid kHbvDispatchIid = {0x5B1D7A12, 0x3C2E, 0x4F81, {0x9A, 0x6B, 0x0D, 0x2E, 0x48, 0x42, 0x56, 0x01}};
inline constexpr ComGuid kHbvEventsIid = {0x5B1D7A13, 0x3C2E, 0x4F81, {0x9A, 0x6B, 0x0D, 0x2E, 0x48, 0x42, 0x56, 0x01}};
inline constexpr ComGuid kHbvPropPageClassId = {0x5B1D7A14, 0x3C2E, 0x4F81, {0x9A, 0x6B, 0x0D, 0x2E, 0x48, 0x42, 0x56, 0x01}};

inline constexpr const char* kHbvControlProgId = "HBVCTL.HBViewerCtrl.1";
inline constexpr const char* kHbvPropPageProgId = "HBVCTL.HBViewerPropPage.1";
// The class key's default value, written by DllRegisterServer whatever the language.
inline constexpr const char* kHbvControlTypeName = "HB-Viewer Control";

// OLEMISC_SETCLIENTSITEFIRST | ACTIVATEWHENVISIBLE | INSIDEOUT | CANTLINKINSIDE | RECOMPOSEONRESIZE.
inline constexpr std::uint32_t kHbvMiscStatus = 0x20191;

// Event DISPIDs.
enum : ComDispId {
    kHbvEventOutputStrChange = 1,
    kHbvEventOutputStrChangeByFile = 2,
    kHbvEventCompSelected = 3,
    kHbvEventPinSelected = 4,
    kHbvEventEndExpose = 5,
    kHbvEventCanvasUpdated = 6,
    kHbvEventButtonUp = 7,
    kHbvEventDoubleClicked = 8,
    kHbvEventSelPinUpdated = 9,
    kHbvEventRulerModeSwitched = 10,
};
