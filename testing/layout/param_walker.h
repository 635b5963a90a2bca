// TstWalkParamRoot: reads everything the parameter classes can reach from the parameter root (KR17) of an
// open layout database, the way the viewer reads it when a design opens (KparaReadViewSettings) and then
// every object the root, its tools and its list reference, to any depth, each once. Used by the layout
// walker (layout_walker.h), so the layout fuzz target and the damaged-database tests reach the parameters.
// Damaged data must end in a PkException, never a crash, a hang or an allocation the file cannot justify.
// Returns the number of parameter objects visited.
#pragma once

class KlayDatabase;

int TstWalkParamRoot(KlayDatabase& database);
