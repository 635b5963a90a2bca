// Registration of the layout model's persistent classes into a class table (class identifiers:
// klay_class_ids.h). The viewer registers the families into the process class table in this order before
// it reads a design: layout core (KlayRegisterCoreClasses), parts library, packages, technology, logical
// board, layout classes (KlayRegisterLayoutClasses), design parameters, design rules, manufacturing
// library, panel root. Registering again replaces each entry with the same descriptor.
//
// Padstack shapes and dimension figures are not stored as objects of their own but inside their owners,
// keyed by their identifiers; they live in two process-wide tables of their own, which the layout
// registration chains behind the given table so that they live as long as it does. A look-up in the given
// table does not continue into them: shape and dimension streams look up their own table.
#pragma once

class PkClassTable;

// The twelve core classes (10000-10021). Returns 1.
int KlayRegisterCoreClasses(PkClassTable* table);
// The layout classes (12007-12075); then the shape and dimension tables are made (first use), filled and
// chained behind the table. Returns 1.
int KlayRegisterLayoutClasses(PkClassTable* table);

// The process-wide table of padstack shapes, made on first use (the dimension figures' table is
// KlayDimFigureClasses, klay_dim_figures.h).
PkClassTable* KlayGeoClassTable();
