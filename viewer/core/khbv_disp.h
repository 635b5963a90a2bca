// The display settings of layers and nets: what a user switches per layer side and per net (visibility,
// colour number, display mode, comment) and the display-list key under which the drawing keeps their
// records. They are apart from the display database's tree of figures (khbv_display_db.h): a database
// layer finds its settings by the display layer of the same name and side, a display primitive its net's
// settings by its net name.
//
//   KhbvDisp          colour (1), mode (0; 1 = drawn filled), visible (0), key (0 = none yet)
//   KhbvDispLayer     + name, documentation flag, comment; equal by name (bytes) and flag
//   KhbvDispNet       + name, net class word (null until set), value (board-assembly number, 0 for
//                     the board itself); equal by name and value
//   KhbvDispLayerList owned display layers in order, and three name lists of the footprint reader
//   KhbvNetMgr        owned display nets in order (KhbvDispNetMgr: the display nets of a database)
//
// Searches answer the first equal entry in order, as a linear search would, but through a hash index
// (khbv_disp_index.h: the lists hold thousands of nets in a large design); a null name finds nothing.
#pragma once

#include "foundation/k_arrays.h"
#include "foundation/k_string.h"
#include "viewer/core/khbv_disp_index.h"

#include <cstdint>
#include <deque>
#include <vector>

class KhbvDisp {
public:
    enum EntryType { kDisp = 0, kLayer = 1, kNet = 2 };

    KhbvDisp() = default;
    virtual ~KhbvDisp() = default;
    virtual int Type() const { return kDisp; }

    std::int32_t Colour() const { return colour_; }
    std::int32_t Mode() const { return mode_; }
    std::int32_t Visible() const { return visible_; }
    std::int32_t Key() const { return key_; }
    int SetColour(std::int32_t v) { colour_ = v; return 1; }
    int SetMode(std::int32_t v) { mode_ = v; return 1; }
    int SetVisible(std::int32_t v) { visible_ = v; return 1; }
    int SetKey(std::int32_t v) { key_ = v; return 1; }
    // Colour, mode, visibility and key of another entry.
    void CopySettings(const KhbvDisp& other);

private:
    std::int32_t colour_ = 1;
    std::int32_t mode_ = 0;
    std::int32_t visible_ = 0;
    std::int32_t key_ = 0;
};

class KhbvDispLayer : public KhbvDisp {
public:
    KhbvDispLayer(const char* name, std::int32_t documentation) : name_(name), documentation_(documentation) {}
    int Type() const override { return kLayer; }
    const KString& Name() const { return name_; }
    std::int32_t Documentation() const { return documentation_; }
    const KString& Comment() const { return comment_; }
    void SetComment(const char* text) { comment_ = text; }
    bool IsEqual(const char* name, std::int32_t documentation) const
    {
        return documentation_ == documentation && name_ == name;
    }

private:
    KString name_;
    std::int32_t documentation_;
    KString comment_;
};

class KpcbNet;

class KhbvDispNet : public KhbvDisp {
public:
    KhbvDispNet(const char* name, std::int32_t value) : name_(name), value_(value) {}
    int Type() const override { return kNet; }
    const KString& Name() const { return name_; }
    std::int32_t Value() const { return value_; }
    // The net class word, null until set.
    const std::int32_t* NetClass() const { return hasNetClass_ ? &netClass_ : nullptr; }
    void SetNetClass(std::int32_t word)
    {
        netClass_ = word;
        hasNetClass_ = true;
    }
    // The low two bits of the source net's class flags as the class word; answers the source
    // (khbv_disp_net.cpp).
    const KpcbNet& SetClassWord(const KpcbNet& source);
    // 1 for the same name (case counts) and the same board-assembly number.
    int Equals(const KhbvDispNet& other) const;

private:
    KString name_;
    std::int32_t netClass_ = 0;
    bool hasNetClass_ = false;
    std::int32_t value_;
};

class KhbvDispLayerList {
public:
    KhbvDispLayerList() = default;
    ~KhbvDispLayerList() { DeleteAll(); }
    KhbvDispLayerList(const KhbvDispLayerList&) = delete;
    KhbvDispLayerList& operator=(const KhbvDispLayerList&) = delete;

    int Count() const { return static_cast<int>(layers_.size()); }
    KhbvDispLayer* At(int i) const { return layers_[static_cast<std::size_t>(i)]; }
    KhbvDispLayer* Find(const char* name, std::int32_t documentation) const;
    KhbvDispLayer* FindOrAdd(const char* name, std::int32_t documentation);
    void DeleteAll();
    // Reverses the order in place.
    void Reverse();
    // For each layer in order: FindOrAdd in the other list and copy its settings. 1.
    int CopySettingsTo(KhbvDispLayerList& other) const;
    // Names of the second name list that match "^WIR[0-9]*$" and are longer than three bytes, halved (the
    // footprint reader lists each conductive layer's two sides); 0 for board data.
    int ConductiveLayerCount() const;

    // The footprint reader's lists: layer categories, the layers of each category (each category closed by
    // an empty name), and a third list nothing fills.
    KStringArray categories;
    KStringArray layerNames;
    KStringArray third;

private:
    std::vector<KhbvDispLayer*> layers_;
    KhbvDispIndex<KhbvDispLayer, &KhbvDispLayer::Documentation> index_;
};

class KhbvNetMgr {
public:
    KhbvNetMgr() = default;
    virtual ~KhbvNetMgr() { DeleteAll(); }
    KhbvNetMgr(const KhbvNetMgr&) = delete;
    KhbvNetMgr& operator=(const KhbvNetMgr&) = delete;

    int Count() const { return static_cast<int>(nets_.size()); }
    KhbvDispNet* At(int i) const { return nets_[static_cast<std::size_t>(i)]; }
    KhbvDispNet* Find(const char* name, std::int32_t value = 0) const;
    KhbvDispNet* FindOrAdd(const char* name, std::int32_t value = 0);
    // Room for `count` nets in all, so that adding that many does not grow the order and the index by
    // doubling through fresh memory (a hint: more may be added).
    void Reserve(std::size_t count);
    void DeleteAll();
    // Natural order of names (digit runs by value); entries without a name last.
    void SortByName();
    // The same order (stable, as SortByName) taken from a manager sorted by name that holds each of these
    // names with the number 0: names compare there once, not once per entry here. Sorts by name when one is
    // missing there.
    void SortByNameAs(const KhbvNetMgr& sorted);

private:
    // The nets where they stay until DeleteAll, made in blocks of several (a design makes thousands in a
    // row): a net costs no heap block of its own. nets_ holds them in order.
    std::deque<KhbvDispNet> store_;
    std::vector<KhbvDispNet*> nets_;
    KhbvDispIndex<KhbvDispNet, &KhbvDispNet::Value> index_;
};

class KhbvDispNetMgr : public KhbvNetMgr {};

// The natural order of two names; a present name before a missing or empty one.
int KhbvCompareNaturalNames(const char* a, const char* b);
// The order of the net manager's sort: the natural order of the two nets' names, named nets first.
int KhbvCompareNetNames(const KhbvDispNet& a, const KhbvDispNet& b);
