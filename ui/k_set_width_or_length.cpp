/*
 * Writes the value into x or width, whichever field the header's flag bit selects.
 */
#include "ui/k_set_width_or_length.h"

#include "pattern/kpat_vertex.h"

void KSetWidthOrLength(KpatVertex* record, std::int32_t value)
{
    if ((static_cast<std::uint32_t>(record->header) & 0x80000u) != 0)
        record->x = value;
    else
        record->width = value;
}
