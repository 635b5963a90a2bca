// KlayDataFault: the one place where the layout model refuses damaged stored data that it finds outside a
// load constructor (a dictionary bucket chain or a list ring that loops, a list that contradicts itself):
// the object's database is marked damaged and the store's PkException is raised, as the store does for a
// damaged image. Load constructors refuse through PkArchive::Corrupt instead. Never assert on stored data.
#pragma once

#include "objectdb/pk_exception.h"

class PkObject;

[[noreturn]] void KlayDataFault(const PkObject* object, PkSourceLocation where = PkSourceLocation::Current());
