// Registration of the design-parameter classes into a class table, in ascending class identifier; the
// viewer calls it after the layout classes (model/layout/klay_register.h) and before the rule classes.
// Registering again replaces each entry with the same descriptor.
#pragma once

class PkClassTable;

// The 74 parameter classes and, where the abstract base KparaParaBase stands (after the parameter root),
// the store's generic descriptor (identifier 0): 75 entries. Returns 1.
int KparaRegisterClasses(PkClassTable* table);
