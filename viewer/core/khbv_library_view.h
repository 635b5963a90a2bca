// One item of a footprint library in a viewer context: a footprint, a padstack or a pad is read from the
// context's data file (opened only for the call) into the emptied display database and shown fitted to the
// view. The data file stays the one opened; the name shown becomes the item's.
//
// Display layers: a padstack or pad rebuilds both display-layer lists every time (from the library's
// footprint layers and the user's display-attribute files). A footprint rebuilds them only when no footprint
// was shown before, so the layers the user hid or coloured for one footprint stay so for the next.
#pragma once

class KhbvContext;

enum class KhbvLibraryItem { kFootprint, kPadstack, kPad };

// 1 when the item was read and shown; 0 when the data file does not open or has no such item (the display
// database is then empty and nothing is shown). A record of the library that cannot be loaded counts as no
// such item, and the user is told that the library is damaged (55057). Memory running out while the item
// is read or shown counts as a failed open: the out-of-memory error (772) and message 55036 are posted.
int KhbvShowLibraryItem(KhbvContext& context, KhbvLibraryItem kind, const char* name);
// The footprint shown read again with the current display options (pads of the option's variant), the
// display-layer lists kept; 1 when it was read.
int KhbvReloadFootprint(KhbvContext& context);
