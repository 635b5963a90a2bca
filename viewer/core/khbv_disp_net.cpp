// Display nets: their class word, equality and sort order.
#include "viewer/core/khbv_disp.h"

#include "model/netlist/kpcb_net.h"

const KpcbNet& KhbvDispNet::SetClassWord(const KpcbNet& source)
{
    // Only the low two bits count, giving 0 to 3: attributes of 6 give 2.
    SetNetClass(static_cast<std::int32_t>(source.attributes & 3));
    return source;
}

int KhbvDispNet::Equals(const KhbvDispNet& other) const
{
    return name_ == other.name_ && value_ == other.value_ ? 1 : 0;
}

int KhbvCompareNetNames(const KhbvDispNet& a, const KhbvDispNet& b)
{
    // The value_ that Equals also checks plays no part here, so nets that tie may still be
    // unequal.
    return KhbvCompareNaturalNames(a.Name().Text(), b.Name().Text());
}
