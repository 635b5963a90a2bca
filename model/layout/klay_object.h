// KlayObject: the layout-side base of every persistent class of the layout database (and of the netlist
// and parameter families). It stores nothing beyond the store's object header. It adds the dictionary chain
// of named objects (successor and key, overridden by the classes kept in a name dictionary; the base
// pushes 20008 with severity 4) and access to the object's property list (none in the base), with the
// property helpers built on it.
#pragma once

#include "foundation/kgeo_point.h"
#include "model/layout/klay_prop_list.h"
#include "objectdb/pk_object.h"

#include <cstdint>

class KlayDatabase;

// Built-in property ids that the model reads itself.
enum : std::int32_t {
    KlayPropTestPadId = 11,       // "testpadID"
    KlayPropTpProbeId = 29,       // "tpProbeID"
    KlayPropAttachPointX = 31,    // "wbondAttachPointX"
    KlayPropAttachPointY = 32,    // "wbondAttachPointY"
};

class KlayObject : public PkObject {
public:
    KlayObject() = default;
    explicit KlayObject(PkArchive& archive) : PkObject(archive) {}

    // Virtual operations added after those of PkObject, in this order.
    virtual void SetDictNext(KlayObject* next);
    virtual KlayObject* GetDictNext();
    virtual const char* GetDictName();
    virtual KlayPropList* GetPropList() { return nullptr; }
    virtual KlayPropList* GetMutablePropList() { return nullptr; }

    // Property helpers; without a list they answer null or 0.
    KlayPropEntry* FirstProp();
    KlayPropEntry* FindPropById(std::int32_t id);
    KlayPropEntry* FindPropByName(const char* text);
    KlayPropEntry* SetProp(std::int32_t id, const char* text, bool convert);
    KlayPropEntry* SetValueProp(std::int32_t id, std::int32_t value);
    int RemoveProp(KlayPropEntry* entry);
    void ReleasePropList();
    void CopyProps(KlayObject* source);
    // The values of properties 31 and 32 as (x, y) with flag 1 when both exist, else (0, 0) and flag 0.
    KgeoPoint GetPropPair(int* flag);
    // Stores x in property 31 and y in 32 (updating or creating them); 1 when both succeed.
    int SetPropPair(const KgeoPoint& point);
};

// The layout database that holds a persistent object (the application database of its store database).
KlayDatabase* KlayDatabaseOf(const PkObject* object);
