// KhbvPstkRead: shows one padstack of a footprint library: the pads of each of its layers and its holes,
// each on the display layer of its footprint layer. The footprint reader without footprint, pins and
// placement; its display attributes come from disppsk.rsc (khbv_foot_layers.h): a table
// "DisplayAttributes" of at least 3 columns, 0 the layer name, 1 its colour, 2 "y" visible or any other
// text hidden.
#pragma once

#include "viewer/core/khbv_foot_layers.h"

class KhbvDispLayerList;
class KhbvReadHost;
class KlayFootContainer;
class KlayPadTemp;
class KlayPadstk;
class KlayPadstkHole;

class KhbvPstkRead {
public:
    KhbvPstkRead(KhbvReadHost& host, KlayDatabase* database, int optionValue);
    virtual ~KhbvPstkRead() = default;

    int AddLayer(KtechFootLayer* layer) { return layers_.AddLayer(layer); }
    int AddAllLayers();
    KtechFootLayer* FindFootLayer(std::uint16_t number) const { return layers_.FindFootLayer(number); }
    // Defaults and the user's file in the given list; 1.
    int ApplyDisplayAttributes(KhbvDispLayerList& list);
    // 1 when the padstack of that name was read; 0 (nothing changed) when there is no library, padstack
    // manager or such padstack.
    int ReadPadstack(const char* name);

private:
    void AddPadstack(const KlayPadstk& padstack);
    void AddPad(const KlayPadTemp& pad, const char* layerName, const char* padstackName);
    int AddHole(const KlayPadstkHole* hole, const char* padstackName);
    KlayFootContainer* Library() const;

    KhbvReadHost& host_;
    KlayDatabase* database_;
    int optionValue_;
    KhbvFootLayers layers_;
};
