// TstLibraryBuilder: writes the library part of a layout database (root KR11) through the layout builder:
// the library root with its four managers and their name tables, pad templates, padstacks, padstack groups
// and footprints with layers, toeprints, footprint pads and padstack positions. Every object is made by
// the classes' own constructors and stored by their own Write operations.
//
//   LayoutDbBuilder b(path, classes);
//   TstLibraryBuilder lib(b);                                   // KR11 and the managers
//   KlayPadTemp* pad = lib.AddPadTemplate("P1");                // then add shapes: pad->Shapes().AddCircle(...)
//   KlayPadstk* via = lib.AddPadstack("VIA{B}X");
//   KlayFootprint* fp = lib.AddFootprint("SOP8");
//   KlayToeprint* pin = lib.AddToeprint(fp, "1");
//   b.Close();
//
// TstWriteFootprintLibrary writes a whole small library of every shape kind and every library class.
#pragma once

#include "testing/layout/layout_builder.h"

#include <cstdint>
#include <string>

class KlayDictionary;
class KlayFootContainer;
class KlayFootNameTbl;
class KlayFootprint;
class KlayFootprintMgr;
class KlayLayer;
class KlayPadMgr;
class KlayPadTemp;
class KlayPadstk;
class KlayPadstkGrp;
class KlayPadstkGrpMgr;
class KlayPadstkMgr;
class KlayPrimOwner;
class KlayToeprint;

class TstLibraryBuilder {
public:
    explicit TstLibraryBuilder(LayoutDbBuilder& builder);

    // A pad template (empty, no shapes) listed under the number of its name.
    KlayPadTemp* AddPadTemplate(const std::string& name);
    // A padstack listed under the number of its name.
    KlayPadstk* AddPadstack(const std::string& name);
    KlayPadstkGrp* AddPadstackGroup(const std::string& name);
    // A footprint in the dictionary with a property object, and its referred primitive owner ("PADSTK").
    KlayFootprint* AddFootprint(const std::string& name);
    KlayLayer* AddLayer(KlayFootprint* footprint);
    KlayToeprint* AddToeprint(KlayFootprint* footprint, const std::string& name);

    KlayFootContainer* Root() const { return m_root; }
    KlayPadMgr* Pads() const { return m_pads; }
    KlayPadstkMgr* Padstacks() const { return m_padstacks; }
    KlayFootprintMgr* Footprints() const { return m_footprints; }
    KlayPadstkGrpMgr* Groups() const { return m_groups; }
    LayoutDbBuilder& Base() { return m_builder; }

private:
    LayoutDbBuilder& m_builder;
    KlayPadMgr* m_pads;
    KlayPadstkMgr* m_padstacks;
    KlayFootprintMgr* m_footprints;
    KlayPadstkGrpMgr* m_groups;
    KlayFootContainer* m_root;
};

// Pad shapes of every kind the library's shape classes take, put into a list.
void TstAddEveryShapeKind(class KlayGeoList& list);
// A library of kind 2 (a footprint library) with header, status and user tables, pad templates holding
// every shape kind, padstacks with holes, layer pads and optional pads, a padstack group and a footprint
// with two toeprints, a layer and its primitives. True when the file was written.
bool TstWriteFootprintLibrary(const std::string& path, PkClassTable* classes);
