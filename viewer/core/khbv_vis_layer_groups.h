// Visible-layer groups: named sets of display layers that the user shows together (selecting a group
// makes exactly its layers visible). Design-defined groups come with the board (the board reader makes
// one per layer display set of the design's parameters); user groups are made by the host from the
// layers visible at that moment and kept in the design's parameter file. A layer name of a group is a
// display layer's name, with "[DOC]" in front for the documentation side of a layer.
//
// The manager belongs to the display database and lives as long as the display data of one design. Its
// two dictionaries own their groups; within one the names are unique, the same name may be in both. The
// order of a dictionary (PredefAt, UserAt) is its hash order, not the order of creation.
#pragma once

#include "foundation/k_arrays.h"
#include "foundation/k_dictionary.h"

class KhbvVisLayGrp : public KStrAssoc {
public:
    KhbvVisLayGrp(const char* name, int userFlag);
    KAssoc* Clone() const override;

    int UserFlag() const { return userFlag_; }
    // Appends a copy at the end.
    void AddLayerName(const char* name);
    // The name at the index; null outside 0 to LayerNameCount() - 1.
    const char* LayerNameAt(int index) const;
    int LayerNameCount() const { return layerNames_.Count(); }
    bool HasLayerName(const char* name) const;

private:
    int userFlag_;
    KStringArray layerNames_;
};

class KhbvVisLayGrpMgr {
public:
    KhbvVisLayGrpMgr() = default;
    virtual ~KhbvVisLayGrpMgr();
    KhbvVisLayGrpMgr(const KhbvVisLayGrpMgr&) = delete;
    KhbvVisLayGrpMgr& operator=(const KhbvVisLayGrpMgr&) = delete;

    KhbvVisLayGrp* FindPredef(const char* name) const { return Find(predef_, name); }
    KhbvVisLayGrp* FindUser(const char* name) const { return Find(user_, name); }
    // A new empty group; null when that dictionary has the name (or for a null name).
    KhbvVisLayGrp* AddPredef(const char* name) { return Add(predef_, name, 0); }
    KhbvVisLayGrp* AddUser(const char* name) { return Add(user_, name, 1); }
    // Removes and deletes the user group of that name; 1, or 0 when there is none.
    int RemoveUser(const char* name);
    // The group at a position of the dictionary's order, or null past the end.
    KhbvVisLayGrp* PredefAt(int index) const { return At(predef_, index); }
    KhbvVisLayGrp* UserAt(int index) const { return At(user_, index); }
    int PredefCount() const { return static_cast<int>(predef_.Count()); }
    int UserCount() const { return static_cast<int>(user_.Count()); }

private:
    static KhbvVisLayGrp* Find(const KStrDictionary& dictionary, const char* name);
    static KhbvVisLayGrp* Add(KStrDictionary& dictionary, const char* name, int userFlag);
    static KhbvVisLayGrp* At(const KStrDictionary& dictionary, int index);

    KStrDictionary predef_;
    KStrDictionary user_;
};
