// The stored records of the dimension figures (klay_dim_figures.h), written inline by their owners.
// Big-endian; points are x then y; a text is the vector text record of klay_geo_records.h.
//
//   record          fields in stored order
//   arrow           i32 style; tip (8); i32 length
//   assist arrow    the arrow (16); foot (8); i32 flags
//   head            i32 arrow placement; i32 line flags; the text: a figure member (i32 code 41 or 42 and
//                   its record, or 0 for none)
//   diameter (39),  head; first arrow; second arrow
//   radius (40)
//   linear (37)     head; first and second assist arrow; i32 linear option; i32 measure direction
//   angle (38)      head; first and second assist arrow; i32 angle mode
//   text (41)       main, tailer and tolerance text; i32 word; i32 flags (bit 2: the tolerance is shown);
//                   i32 extra attribute; i32 header length; u8 origin mode; 3 further bytes
//   leader (42)     the text record; leader arrow; first and second leader point (8 each); i32 circle leader;
//                   i32 arrow extension; 4 filler bytes (written 0, read and ignored)
//
// Version rules: a head read for an object stored below version 810 keeps only bits 0 and 1 of its line
// flags; a text written while the database is written in the 1100 format keeps only bit 0 of its flags.
// A figure member names the kinds its place may hold: a dimension's text only 41 or 42, a dimension
// primitive's figure only 37 to 40; any other code (or a code the figure table does not hold) refuses the
// image, so a record can never nest without end.
#pragma once

#include <cstdint>

#include "pattern/kpat_dimension.h"

class KlayDimBase;
class KpatDimLeaderText;
class KpatDimText;
class PkArchive;

inline constexpr std::int32_t KlayDimFlagsVersion = 810;
inline constexpr std::int32_t KlayDimTextNarrowVersion = 1100;

void KlayWriteDimArrow(PkArchive& archive, const KpatDimArrow& arrow);
void KlayReadDimArrow(PkArchive& archive, KpatDimArrow& arrow);
void KlayWriteDimArrow(PkArchive& archive, const KpatDimAstArrow& arrow);
void KlayReadDimArrow(PkArchive& archive, KpatDimAstArrow& arrow);
void KlayWriteDimHead(PkArchive& archive, const KpatDimension& dimension);
void KlayReadDimHead(PkArchive& archive, KpatDimension& dimension);

// The records of the figure kinds (radius and diameter share one).
void KlayWriteDimRecord(PkArchive& archive, const KpatArrowDimension& dimension);
void KlayReadDimRecord(PkArchive& archive, KpatArrowDimension& dimension);
void KlayWriteDimRecord(PkArchive& archive, const KpatLinearDimension& dimension);
void KlayReadDimRecord(PkArchive& archive, KpatLinearDimension& dimension);
void KlayWriteDimRecord(PkArchive& archive, const KpatAngleDimension& dimension);
void KlayReadDimRecord(PkArchive& archive, KpatAngleDimension& dimension);
void KlayWriteDimRecord(PkArchive& archive, const KpatDimText& text);
void KlayReadDimRecord(PkArchive& archive, KpatDimText& text);
void KlayWriteDimRecord(PkArchive& archive, const KpatDimLeaderText& text);
void KlayReadDimRecord(PkArchive& archive, KpatDimLeaderText& text);

// The kinds a figure member may hold.
enum class KlayDimSlot { Text, Dimension };

void KlayWriteDimFigure(const KlayDimBase* figure, PkArchive& archive);
// Null for code 0; a figure of a kind the slot holds, read by its class's factory.
KlayDimBase* KlayReadDimFigure(PkArchive& archive, KlayDimSlot slot);
