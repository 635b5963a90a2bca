// The text dump of a display database: see khbv_display_dump.h.
#include "viewer/core/khbv_display_dump.h"

#include "geometry/kgeo_figure.h"
#include "viewer/core/khbv_display_db.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <vector>

namespace {

// A null name becomes "-", so a missing name still fills its place in the line, and no std::string
// is built from a null pointer, which is undefined. An empty name is not replaced and prints as
// nothing.
std::string Text(const char* text) { return text != nullptr ? text : "-"; }

std::string BoxText(const KgeoBox* box)
{
    // A missing box gives the single word "none", which cannot be taken for a box of zeros.
    if (box == nullptr)
        return "none";
    // Four 32-bit numbers need at most 4 * 11 characters, 3 spaces and the terminator, 48 bytes,
    // so the text is not cut.
    char buffer[80];
    std::snprintf(buffer, sizeof buffer, "%d %d %d %d", box->x1, box->y1, box->x2, box->y2);
    return buffer;
}

// Writes one primitive as one line: a bracket per figure with its type code and bounding box, then
// net, component and pin, which are printed even when the net has no name. The fields after those
// appear only when they are set.
void DumpPrim(std::ostringstream& out, const KhbvDBPrim& prim)
{
    out << "      prim";
    for (int i = 0; i < prim.FigureCount(); ++i) {
        KgeoBoxRep rep;
        prim.FigureAt(i)->BoundingBox(&rep);
        const KgeoBox box(rep);
        out << " [" << prim.FigureAt(i)->TypeCode() << " " << BoxText(&box) << "]";
    }
    out << " net " << Text(prim.NetName()) << " comp " << prim.ComponentNumber() << " pin " << prim.PinIndex();
    if (prim.PadName() != nullptr)
        out << " pad " << prim.PadName();
    if (prim.PadstackName() != nullptr)
        out << " padstack " << prim.PadstackName();
    // A first layer below 1 leaves the field out; layers 1 to 4 print as "layers 1-4".
    if (prim.FirstLayer() >= 1)
        out << " layers " << prim.FirstLayer() << "-" << prim.LastLayer();
    if (prim.AssemblyNumber() != 0)
        out << " assembly " << prim.AssemblyNumber();
    out << "\n";
}

}  // namespace

// Builds the whole dump in memory, from the layer tree down to the primitives, then the display
// layers, nets, components and layer groups. Without `primitives` the tree stops at the nouns.
std::string KhbvDumpDisplayDB(KhbvDisplayDB& database, bool primitives)
{
    std::ostringstream out;
    out << "extent " << BoxText(database.Extent()) << "\n";
    for (KChainIterator l(database.Layers()); l.Current() != nullptr; l.Step()) {
        const auto* layer = static_cast<const KhbvDBLayer*>(l.Current());
        out << "layer " << Text(layer->Name()) << " side " << layer->DataSide() << " extent "
            << BoxText(layer->Extent()) << "\n";
        for (KChainIterator n(layer->Nouns()); n.Current() != nullptr; n.Step()) {
            const auto* noun = static_cast<const KhbvDBNoun*>(n.Current());
            out << "    noun kind " << noun->Kind() << " hole " << int(noun->HoleType()) << "/" << noun->HoleAttribute()
                << " plated " << noun->Plated() << " padflag " << noun->PadFlag() << " clearance " << noun->Clearance()
                << ": " << noun->Prims().Count() << " prims\n";
            // The flag is tested before the first step, so without it no primitive is visited; the
            // noun's line above still gives their count.
            for (KChainIterator p(noun->Prims()); primitives && p.Current() != nullptr; p.Step())
                DumpPrim(out, *static_cast<const KhbvDBPrim*>(p.Current()));
        }
    }
    KhbvDispLayerList& order = database.LayerListB();
    for (int i = 0; i < order.Count(); ++i) {
        const KhbvDispLayer* d = order.At(i);
        out << "display " << Text(d->Name().Text()) << (d->Documentation() ? " [DOC]" : "") << " visible " << d->Visible()
            << " colour " << d->Colour() << " mode " << d->Mode() << "\n";
    }
    KhbvDispNetMgr& nets = database.DisplayNets();
    for (int i = 0; i < nets.Count(); ++i) {
        const KhbvDispNet* n = nets.At(i);
        out << "net " << Text(n->Name().Text()) << " key " << n->Key() << " colour " << n->Colour() << " visible "
            << n->Visible() << "\n";
    }
    KhbvCompTable& components = database.Components();
    for (int i = 0; i < components.Count(); ++i) {
        const KhbvCompRecord* c = components.At(i);
        out << "component " << c->number << " " << Text(c->reference.Text()) << " part " << Text(c->partName.Text())
            << " footprint " << Text(c->footprintName.Text()) << " at " << c->x << " " << c->y << " side " << c->aSide
            << " placed " << c->placed << " assembly " << c->assembly << " pins";
        // Each pin is name:index:net, such as "A1:0:GND", or "A1:0:-" when the net name's text is
        // null.
        for (int p = 0; p < c->PinCount(); ++p)
            out << " " << Text(c->PinAt(p)->name.Text()) << ":" << c->PinAt(p)->index << ":" << Text(c->PinAt(p)->netName.Text());
        out << "\n";
    }
    // Groups by name: the dictionary's own order is its hash order.
    KhbvVisLayGrpMgr& groups = database.LayerGroups();
    // Holds pointers only: sorting them leaves the manager's own order as it was.
    std::vector<const KhbvVisLayGrp*> sorted;
    for (int i = 0; i < groups.PredefCount(); ++i)
        sorted.push_back(groups.PredefAt(i));
    // strcmp compares bytes, whatever the locale, so "B" comes before "a".
    std::sort(sorted.begin(), sorted.end(), [](const KhbvVisLayGrp* a, const KhbvVisLayGrp* b) {
        return std::strcmp(a->Name().Text(), b->Name().Text()) < 0;
    });
    for (const KhbvVisLayGrp* g : sorted) {
        out << "group " << Text(g->Name().Text()) << ":";
        // The layer names within a group are not sorted; they keep the group's own order.
        for (int k = 0; k < g->LayerNameCount(); ++k)
            out << " " << Text(g->LayerNameAt(k));
        out << "\n";
    }
    return out.str();
}
