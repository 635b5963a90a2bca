// TstWalkMrlRoots: reads everything the manufacturing-library classes can reach from every root of an open
// layout database that holds a manufacturing root: the root's references, the library's entries in list
// order, the lists of tool tables and machine specifications, the references of panel specifications, the
// processes of the line with their machine specifications, and the records and members of the formats, each
// object once. Used by the layout walker (layout_walker.h), so the layout fuzz target and the tests of
// damaged databases reach the library. Damaged data must end in a PkException, never a crash, a hang or an
// allocation the file cannot justify. Returns the number of library objects visited.
#pragma once

class KlayDatabase;

int TstWalkMrlRoots(KlayDatabase& database);
