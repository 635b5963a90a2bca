// Class identifiers and kind numbers of the design-parameter family. A stored image names its class only by
// its identifier and a parameter root finds a parameter object by its kind, so both numbers are part of the
// file format. The family takes the block 17001-17081; the abstract base KparaParaBase answers with the
// store's generic descriptor (identifier 0).
#pragma once

#include <cstdint>

enum : std::int32_t {
    KparaClassDimension = 17071,
};

// Kind numbers of KparaParaBase::GetParamKind; a parameter root keeps one object of each kind.
enum : std::int32_t {
    KparaKindDimension = 0,
    KparaKindCount = 13,
};
