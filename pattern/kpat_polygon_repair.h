// The record clean-up passes of board polygons, on bare record arrays: repeated points, collinear points
// and arcs that join or cancel. KpatPolygon::Repair runs them by its mask; the surface and window repair
// build on it. Each pass compacts the array in place: the records it keeps move to the front and the
// slots it frees become empty (flag half 0), so the count of records in use drops.
//
// Window steps decide on three consecutive points p0, p1 (kept) and p2 (the candidate) whether the middle
// one is dropped: the plain step when the triangle's height over its longest side is at most sqrt(3)
// units; the spike-keeping step the same, unless the path turns back at p1 (used next to rounded corners,
// whose legs must stay); the strict step only for short legs or a middle point that lies between.
#pragma once

#include "foundation/kgeo_point.h"

class KpatPolygon;
struct KpatVertex;

// Repeated points (within the integer tolerance), arcs of zero chord and a small sweep, and records that
// are neither points nor arcs; answers 1.
int KpatRemoveDuplicates(KpatVertex* records, int count);
// Collinear points and arcs that meet on one circle; 0 for fewer than three records (unless a lone arc).
int KpatRemoveCollinear(KpatVertex* records, int count);
// The strict variant: strict steps, and only arcs of one direction are joined.
int KpatRemoveCollinearStrict(KpatVertex* records, int count);

// True when `count` records are three or more plain points of which no two in a row (the last and the
// first included) are one point and, with `collinearToo`, no three in a row (wrapping around) make the
// plain window step drop the middle one: the duplicate pass, and the collinear pass with it, keep them all.
bool KpatPlainPointsKeptByRepair(const KpatVertex* records, int count, bool collinearToo);

// False when a Repair with 0x03 (the duplicate and collinear passes) is sure to succeed and keep every
// record as it is: both are remembered in the flags, or KpatPlainPointsKeptByRepair holds for the records.
// True otherwise, also for records such a repair would keep (arcs, rounded corners): those are left to
// the repair itself. Costs one look at each record.
bool KpatNeedsPointRepair(const KpatPolygon& polygon);

// The window steps: 1 when p1 is dropped.
int KpatCollinearStep(const KgeoPoint& p0, const KgeoPoint& p1, const KgeoPoint& p2);
int KpatCollinearStepKeepSpikes(const KgeoPoint& p0, const KgeoPoint& p1, const KgeoPoint& p2);
int KpatCollinearStepStrict(const KgeoPoint& p0, const KgeoPoint& p1, const KgeoPoint& p2);
