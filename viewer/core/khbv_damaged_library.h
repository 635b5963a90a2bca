// What the user is told when a footprint library cannot be read for damage: a listing of its footprints,
// padstacks or pads, or the reading of one item, met a record that the object store refuses to load. One
// message names the file (55057), whatever record or how many of them were damaged: it is logged in the
// application error log, stays on the error stack as its only entry and is shown in the core's error box.
#pragma once

class KString;

void KhbvReportDamagedLibrary(const KString& path);
