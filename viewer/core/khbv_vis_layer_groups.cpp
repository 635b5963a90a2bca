// Visible-layer groups: see khbv_vis_layer_groups.h.
#include "viewer/core/khbv_vis_layer_groups.h"

#include <new>

namespace {

// Keeps named lists of layer names in two dictionaries that share the same lookup, insertion and
// position helpers. A group is allocated only after its name proves to be new there, and the
// manager frees it, either singly in RemoveUser or with the rest in its destructor.
constexpr int kReservedNames = 128;

}  // namespace

KhbvVisLayGrp::KhbvVisLayGrp(const char* name, int userFlag) : KStrAssoc(name, 0), userFlag_(userFlag)
{
    layerNames_.ElementAt(kReservedNames - 1);
    // The count must return to 0, because AddLayerName writes at the index equal to the count.
    layerNames_.SetSize(0);
}

// Copies the names one by one in their order; null when memory runs out.
KAssoc* KhbvVisLayGrp::Clone() const
{
    auto* copy = new (std::nothrow) KhbvVisLayGrp(Name().Text(), userFlag_);
    if (copy != nullptr) {
        for (int i = 0; i < layerNames_.Count(); ++i)
            copy->AddLayerName(layerNames_[i].Text());
    }
    return copy;
}

void KhbvVisLayGrp::AddLayerName(const char* name)
{
    layerNames_.ElementAt(layerNames_.Count()) = name;
}

const char* KhbvVisLayGrp::LayerNameAt(int index) const
{
    return index >= 0 && index < layerNames_.Count() ? layerNames_[index].Text() : nullptr;
}

bool KhbvVisLayGrp::HasLayerName(const char* name) const
{
    for (int i = 0; i < layerNames_.Count(); ++i) {
        if (layerNames_[i] == name)
            return true;
    }
    return false;
}

KhbvVisLayGrpMgr::~KhbvVisLayGrpMgr()
{
    user_.DeleteAll();
    predef_.DeleteAll();
}

KhbvVisLayGrp* KhbvVisLayGrpMgr::Find(const KStrDictionary& dictionary, const char* name)
{
    return name != nullptr ? static_cast<KhbvVisLayGrp*>(dictionary.FindName(name)) : nullptr;
}

KhbvVisLayGrp* KhbvVisLayGrpMgr::Add(KStrDictionary& dictionary, const char* name, int userFlag)
{
    if (name == nullptr || Find(dictionary, name) != nullptr)
        return nullptr;
    auto* group = new (std::nothrow) KhbvVisLayGrp(name, userFlag);
    if (group != nullptr)
        dictionary.Add(group);
    return group;
}

int KhbvVisLayGrpMgr::RemoveUser(const char* name)
{
    KhbvVisLayGrp* group = Find(user_, name);
    if (group == nullptr)
        return 0;
    // Taken out before the delete, so that the dictionary never holds a pointer to a freed group.
    user_.Remove(group);
    delete group;
    return 1;
}

// Walks from the first entry on each call, so index 2 takes two further steps; a null on the way
// ends the walk and becomes the answer.
KhbvVisLayGrp* KhbvVisLayGrpMgr::At(const KStrDictionary& dictionary, int index)
{
    if (index < 0)
        return nullptr;
    KDictionaryIterator it(dictionary);
    KAssoc* group = it.First();
    for (int i = 0; i < index && group != nullptr; ++i)
        group = it.Next();
    return static_cast<KhbvVisLayGrp*>(group);
}
