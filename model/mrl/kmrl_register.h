// Registration of the manufacturing-library classes (identifiers 18005-18031, kmrl_class_ids.h) into a
// class table. The viewer registers it after the design rules and before the panel root; registering again
// replaces each entry with the same descriptor, so every identifier keeps one descriptor.
#pragma once

class PkClassTable;

// The 27 classes, in the family's fixed order. Returns 1.
int KmrlRegisterClasses(PkClassTable* table);
