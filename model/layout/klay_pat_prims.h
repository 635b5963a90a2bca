// The primitives whose figures are the pattern figures of surfaces, mesh planes, square holes and thermal
// lands (surfaces, rule areas, mesh planes, square holes, circular and square lands). Their figures come
// with the second part of the pattern figures; registering them is the one thing the rest of the layout
// model asks of them here.
#pragma once

class PkClassTable;

void KlayRegisterPatPrimitives(PkClassTable* table);
