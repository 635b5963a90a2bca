// KhbvFtpRead: shows one footprint of a footprint library (.ftp) in the viewer. It reads the footprint's
// primitives on the footprint layers of the library (the padstack positions of its pins under "PADSTK"
// first), the pads of its pins through their padstacks, its wire bonds and its pin positions into the
// display database, and sets up the display layers of footprint data: one per footprint layer with
// default colours, then the user's display attributes (dispftp.rsc, see khbv_foot_layers.h).
//
// The caller opens the library inside a schema scope, makes the reader on its stack, applies the display
// attributes and reads a footprint, then closes the library; the display database keeps copies.
//
// dispftp.rsc: a table "DisplayAttributes" of at least 8 columns, one row per display layer: 0 the layer
// name, 1 its colour number, 3 "f" for a filled layer (mode 1), 7 "y" visible or any other text hidden.
#pragma once

#include "foundation/kgeo_point.h"
#include "viewer/core/khbv_foot_layers.h"

class KgeoAffine;
class KhbvDispLayerList;
class KhbvReadHost;
class KlayFootContainer;
class KlayLayoutPrim;
class KlayPadMgr;
class KlayPadstk;
class KlayPadstkMgr;

class KhbvFtpRead {
public:
    // optionValue: the context's option value, the pad variant of padstacks (-1: no pads).
    KhbvFtpRead(KhbvReadHost& host, KlayDatabase* database, int optionValue);

    int AddLayer(KtechFootLayer* layer) { return layers_.AddLayer(layer); }
    // The display database has no conductive layers; every footprint layer is listed.
    int AddAllLayers();
    KtechFootLayer* FindFootLayer(std::uint16_t number) const { return layers_.FindFootLayer(number); }
    // Default settings, the user's file and the groups of footprint layers by kind, in the given list; 1.
    int ApplyDisplayAttributes(KhbvDispLayerList& list);
    // 1 when the footprint of that name was read; 0 (the display database unchanged) when the library, its
    // managers or the footprint are missing.
    int ReadFootprint(const char* name);

private:
    void AddPrimitive(const char* layerName, KlayLayoutPrim* prim, int depth);
    void AddPadstack(const KlayPadstk& padstack, const char* pinName, const KgeoAffine& placement,
                     const KgeoPoint& position);
    KlayFootContainer* Library() const;
    // The library's pad manager, found when a pad first needs it and kept for the rest of the footprint:
    // a footprint without pads never loads it, so that a damaged pad manager refuses only the footprints
    // that use it.
    KlayPadMgr* Pads();

    KhbvReadHost& host_;
    KlayDatabase* database_;
    int optionValue_;
    KhbvFootLayers layers_;
    // The library's padstack manager, found once by ReadFootprint for the primitives it reads (never null
    // then), and its pad manager (Pads; a library may hold no pads).
    KlayPadstkMgr* padstacks_ = nullptr;
    KlayPadMgr* pads_ = nullptr;
    bool padsFound_ = false;
};

// The noun kind of a hole shape by its shape kind (106 and 111 oblong, 107 square, else round).
int KhbvHoleNounKind(int shapeKind);
