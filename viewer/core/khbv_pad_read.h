// KhbvPadRead: shows one pad of a footprint library: every figure of the pad on the one display layer
// "temporaryPadLayer", whose colour is "Pad*padColor" of pad.rsc (khbv_foot_layers.h), 3 without it; each
// figure a noun of the kind its figure type gives (KhbvPadNounKind).
#pragma once

class KhbvDispLayerList;
class KhbvReadHost;
class KlayDatabase;
class KlayPadTemp;
class KgeoFigure;
class KhbvDBPrim;

// The noun kind of a pad figure by its type code: 3 lines, 4 areas, 24 circles, 25 donuts, 26 round and
// 27 square thermal lands, 11 anything else.
int KhbvPadNounKind(int typeCode);

class KhbvPadRead {
public:
    KhbvPadRead(KhbvReadHost& host, KlayDatabase* database);
    virtual ~KhbvPadRead() = default;

    // "temporaryPadLayer" visible in the pad colour, then every layer's settings copied to list B; 1.
    int ApplyDisplayAttributes(KhbvDispLayerList& list);
    // 1 when the pad of that name was read (also a pad without shapes); 0 (nothing changed) when there is
    // no library, pad manager or such pad.
    int ReadPad(const char* name);

private:
    void AddFigure(const KgeoFigure& figure, KhbvDBPrim* prim);

    KhbvReadHost& host_;
    KlayDatabase* database_;
};
