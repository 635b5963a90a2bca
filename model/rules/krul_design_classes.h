// Registration of every persistent class of a design database into a class table, family by family, in
// the order the viewer registers them before it reads a design: layout core, parts library, packages,
// technology (the layer stack), logical board, layout primitives and padstack geometry, design parameters,
// design rules, manufacturing library, panel root. Registering again replaces each entry with the same
// descriptor, so a table may be filled twice.
#pragma once

class PkClassTable;

// Returns 1.
int KrulRegisterDesignClasses(PkClassTable* table);
