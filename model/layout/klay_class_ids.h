// Class identifiers of the layout data model. A stored image names its class only by this number, so the
// numbers are part of the file format: a registry must map each to the same class and stored layout.
//
//   10000-10021  layout core classes          13003-13010  technology (layer stack)
//   12007-12075  layout classes               15004-15012  parts library
//   16001-16004  packages
//
// Unused: 10002, 10009-10017; 12009, 12013, 12015, 12022, 12023, 12032, 12033; 13006. 12010 (KlayGeometry,
// the base of padstack shapes, marking an absent shape in a shape stream) and 12011 (KlayLayoutPrim) are
// answered by classes that are never stored as objects. Padstack shapes and dimension figures are kept in
// tables of their own (klay_register.h, klay_dim_figures.h), keyed by the identifiers below.
#pragma once

#include <cstdint>

enum : std::int32_t {
    // Layout core classes, in the order KlayRegisterCoreClasses registers them.
    KlayClassConfigMgr = 10000,
    KlayClassDictionary = 10001,
    KlayClassStringTbl = 10004,
    KlayClassTrash = 10005,
    KlayClassHeader = 10006,
    KlayClassContainer = 10007,
    KlayClassConfig = 10008,
    KlayClassTrashMngr = 10018,
    KlayClassPropNameTbl = 10019,
    KlayClassUserNameTbl = 10020,
    KlayClassDBStatus = 10003,
    KlayClassPropObject = 10021,

    // Layout classes, in the order KlayRegisterLayoutClasses registers them.
    KlayClassFootprint = 12007,
    KlayClassFootprintMgr = 12008,
    KlayClassLayout = 12012,
    KlayClassPadMgr = 12014,
    KlayClassPadTemp = 12016,
    KlayClassPadstk = 12017,
    KlayClassPadstkMgr = 12018,
    KlayClassPadstkGrp = 12019,
    KlayClassPrimOwner = 12020,
    KlayClassPadstkGrpMgr = 12021,
    KlayClassFootConfig = 12024,
    KlayClassPadConfig = 12025,
    KlayClassPadstkConfig = 12026,
    KlayClassFootContainer = 12027,
    KlayClassFootNameTbl = 12028,
    KlayClassToeprint = 12029,
    KlayClassHeelprint = 12030,
    KlayClassLayer = 12031,
    KlayClassNounRefer = 12044,
    KlayClassNullPrim = 12045,
    KlayClassGrpDimension = 12046,
    KlayClassDimension = 12047,
    KlayClassFootPad = 12048,
    KlayClassFootPadstkPos = 12049,
    KlayClassPadRefer = 12050,
    KlayClassPadstkRefer = 12051,
    KlayClassMessage = 12052,
    KlayClassBasePoint = 12053,
    KlayClassInformation = 12054,
    KlayClassHole = 12055,
    KlayClassCircle = 12056,
    KlayClassHiePort = 12057,
    KlayClassJunction = 12058,
    KlayClassDonut = 12059,
    KlayClassObHole = 12060,
    KlayClassSymbol = 12061,
    KlayClassText = 12062,
    KlayClassLine = 12063,
    KlayClassSurface = 12064,
    KlayClassBoardAssy = 12065,
    KlayClassRuleArea = 12066,
    KlayClassArea = 12067,
    KlayClassMeshPlane = 12068,
    KlayClassDimLeader = 12069,
    KlayClassRdLand = 12070,
    KlayClassSqLand = 12071,
    KlayClassSqHole = 12072,
    KlayClassSLine = 12073,
    KlayClassPadInst = 12074,
    KlayClassPadstkInst = 12075,

    // Answered by classes that are never stored as objects of their own.
    KlayClassGeometry = 12010,
    KlayClassLayoutPrim = 12011,

    // Padstack shapes (the shape table), in registration order, each with the shape kind it answers.
    KlayClassGeoSqLand = 12039,     // kind 109
    KlayClassGeoRdLand = 12037,     // kind 108
    KlayClassGeoDonut = 12034,      // kind 105
    KlayClassGeoCircle = 101,       // kind 101: the identifier equals the kind
    KlayClassGeoOblong = 12035,     // kind 106
    KlayClassGeoOval = 12043,       // kind 111
    KlayClassGeoRect = 12040,       // kind 110
    KlayClassGeoText = 12042,       // kind 104
    KlayClassGeoPolyline = 12036,   // kind 102
    KlayClassGeoSurface = 12041,    // kind 103
    KlayClassGeoSqHole = 12038,     // kind 107

    // Dimension figures (the dimension table), in registration order: their figure type codes.
    KlayClassDimDiameter = 39,
    KlayClassDimRadius = 40,
    KlayClassDimLinear = 37,
    KlayClassDimAngle = 38,
    KlayClassDimText = 41,
    KlayClassDimLeaderText = 42,

    // Technology, in the order KtechRegisterClasses registers them.
    KtechClassContainer = 13005,
    KtechClassTech = 13003,
    KtechClassFootLayer = 13007,
    KtechClassNonCondLayer = 13009,
    KtechClassCondLayer = 13008,
    KtechClassSubLayer = 13010,
    KtechClassLayerMap = 13004,

    // Parts library (KpartRegisterClasses).
    KpartClassContainer = 15004,
    KpartClassFunction = 15005,
    KpartClassPart = 15006,
    KpartClassPinAssign = 15007,
    KpartClassStockInfo = 15008,
    KpartClassGateDef = 15009,
    KpartClassGateTermDef = 15010,
    KpartClassPartTerm = 15011,
    KpartClassFuncTerm = 15012,

    // Packages (KpkgRegisterClasses).
    KpkgClassMountForm = 16001,
    KpkgClassPackage = 16002,
    KpkgClassContainer = 16003,
    KpkgClassPkgType = 16004,
};
