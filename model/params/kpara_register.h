// Registration of the design-parameter classes into a class table, in ascending class identifier; the
// viewer calls it after the layout classes (model/layout/klay_register.h) and before the rule classes.
// Registering again replaces each entry with the same descriptor.
#pragma once

class PkClassTable;

// The parameter classes written so far; where the abstract base KparaParaBase stands, the store's generic
// descriptor (identifier 0) is registered. Returns 1.
int KparaRegisterClasses(PkClassTable* table);
