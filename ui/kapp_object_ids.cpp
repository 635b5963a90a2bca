/*
 * Gives objects small numbers and finds them again by number, through two maps that must change
 * together. An object keeps its id until it is forgotten.
 */
#include "ui/kapp_object_ids.h"

#include <unordered_map>

namespace {

struct Registry {
    std::unordered_map<const void*, std::int32_t> ids;
    std::unordered_map<std::int32_t, const void*> objects;
    std::int32_t next = 1;
};

Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

}  // namespace

std::int32_t KappObjectId(const void* object)
{
    Registry& r = TheRegistry();
    auto found = r.ids.find(object);
    if (found != r.ids.end())
        return found->second;
    // The counter only moves on: an object forgotten with id 1 and registered again gets a later
    // number.
    const std::int32_t id = r.next++;
    r.ids.emplace(object, id);
    r.objects.emplace(id, object);
    return id;
}

void* KappObjectOfId(std::int32_t id)
{
    Registry& r = TheRegistry();
    auto found = r.objects.find(id);
    return found != r.objects.end() ? const_cast<void*>(found->second) : nullptr;
}

void KappForgetObject(const void* object)
{
    Registry& r = TheRegistry();
    auto found = r.ids.find(object);
    if (found == r.ids.end())
        return;
    // This goes first because found->second lives in the entry the next line destroys.
    r.objects.erase(found->second);
    r.ids.erase(found);
}
