// The part of the layout walker (layout_walker.h) that reads the technology, part and package roots and the
// primitives of areas, assemblies, markers, dimensions and noun references, as the viewer and the logical
// board read them: the layer stack list by list with each layer's name, number, kind, layout layer and map
// entry; parts with their terminals bound to pins and the terminals' pad names; pin assignments, functions
// and their gate tables; packages with their owned objects; message rings with their details, dimension
// groups with their members' figures and texts, the objects that assemblies and noun references name.
#pragma once

class KlayLayoutPrim;
class PkObject;

// The objects visited from a family root (KtechContainer, KpartContainer, KpkgContainer); 0 for any other
// object.
int TstWalkFamilyRoot(PkObject* root);
// What a primitive of these classes adds to the walk of its layout.
void TstWalkMark(KlayLayoutPrim* primitive);
