// The board colour table: see khbv_color_table.h.
#include "viewer/core/khbv_color_table.h"

#include "graphics/kgr_color_resource.h"

KpcbColorTable::KpcbColorTable() : resource_(std::make_unique<KgrColorResource>(nullptr, "KPCB")) {}

// Defined here because the header only forward-declares KgrColorResource, and unique_ptr needs the
// complete type to delete it.
KpcbColorTable::~KpcbColorTable() = default;

int KpcbColorTable::Lookup(KgrContext* graphics)
{
    return graphics != nullptr ? resource_->InstallColors(graphics) : 0;
}
