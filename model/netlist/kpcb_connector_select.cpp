// The layer that a connector selects in a layer stack (kpcb_layer_map.h). The stack (KtechTech) keeps its
// layers in four lists; a connector selects by number in the first list, by name in the second, or by
// index in the fourth, and may then move to the neighbouring layer of the same list.
#include "model/layout/ktech_layer.h"
#include "model/layout/ktech_tech.h"
#include "model/netlist/kpcb_layer_map.h"

#include <cstring>

namespace {

// The index in the second list of the last layer named `name` (byte-wise); -1 when none is. Null items and
// layers without a name are passed over.
std::int32_t LastNamed(const KtechTech* stack, const char* name)
{
    std::int32_t found = -1;
    for (std::int32_t i = 0; i < stack->List(KtechCondList).Count(); ++i) {
        const KtechLayer* layer = stack->LayerAt(KtechCondList, i);
        const char* text = layer ? layer->GetName() : nullptr;
        if (text && std::strcmp(text, name ? name : "") == 0)
            found = i;
    }
    return found;
}

}  // namespace

PkObject* KpcbConnector::FindStackLayer(KtechTech* stack) const
{
    if (!stack)
        return nullptr;
    int list = -1;
    std::int32_t index = -1;
    if (m_number != 0) {
        if (m_kind == ByNumber) {
            list = KtechFootList;
            index = m_number - 1;
        }
    } else if (m_kind == ByName) {
        list = KtechCondList;
        index = LastNamed(stack, m_name.Text());
    } else if (m_kind == ByIndex) {
        list = KtechSubList;
        index = m_index;
    }
    if (list < 0 || !stack->LayerAt(list, index))
        return nullptr;
    // The neighbour is the next (previous) layer of the same list; none past either end.
    if (m_after == 1)
        ++index;
    else if (m_before == 1)
        --index;
    return stack->LayerAt(list, index);
}
