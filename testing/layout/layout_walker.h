// TstWalkLayoutRoots: reads everything the layout model can reach from the named roots of an open layout
// database: headers, status records, text tables, containers, the trash and configuration lists, name
// dictionaries with their named objects and property lists. Used by the fuzz target and by the tests of
// damaged databases: a damaged database must end in a refused open or a PkException, never a crash, a hang
// or an allocation the file cannot justify. Returns the number of objects visited.
#pragma once

class KlayDatabase;

int TstWalkLayoutRoots(KlayDatabase& database);
