// The stored record of dimension settings (pattern/kpat_dim_settings.h), as the footprint library root keeps
// them (36 bytes, big-endian):
//
//   f64 arrow angle; i32 arrow length, dot size, text frame margin, extension offsets 1 and 2, line width;
//   u32 flags: bit 0 text frame, bit 1 frame only with tolerance, bit 2 mode 0, bit 3 mode 1
//
// Two records are equal when their angles differ by at most 0.01 degree and every other stored field is
// equal. The library's default record: angle pi/12, five lengths 100000 and the sixth 10000, no flags,
// mode 0.
#pragma once

#include "pattern/kpat_dim_settings.h"

class PkArchive;

inline constexpr std::size_t KlayDimSettingsRecordSize = 36;

void KlayWriteDimSettings(PkArchive& archive, const KpatDimSettings& settings);
void KlayReadDimSettings(PkArchive& archive, KpatDimSettings& settings);
bool KlayDimSettingsEqual(const KpatDimSettings& a, const KpatDimSettings& b);
KpatDimSettings KlayDefaultDimSettings();
