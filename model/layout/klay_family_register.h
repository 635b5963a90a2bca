// Registration of the technology, part library and package families into a class table (class identifiers:
// klay_class_ids.h), each in its family's order; the viewer registers them after the layout core classes
// (klay_register.h). Registering the technology also gives the layout side its access to the layer stack
// (klay_tech_layers.h). Each returns 1.
#pragma once

class PkClassTable;

int KtechRegisterClasses(PkClassTable* table);
int KpartRegisterClasses(PkClassTable* table);
int KpkgRegisterClasses(PkClassTable* table);
