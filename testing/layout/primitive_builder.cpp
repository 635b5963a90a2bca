// Layouts of primitives and older images: see primitive_builder.h.
#include "testing/layout/primitive_builder.h"

#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_rectangle.h"
#include "geometry/kgeo_vector_text.h"
#include "model/layout/klay_base_point.h"
#include "model/layout/klay_circle.h"
#include "model/layout/klay_dim_settings_record.h"
#include "model/layout/klay_donut.h"
#include "model/layout/klay_foot_container.h"
#include "model/layout/klay_foot_name_tbl.h"
#include "model/layout/klay_foot_pad.h"
#include "model/layout/klay_foot_padstk_pos.h"
#include "model/layout/klay_footprint.h"
#include "model/layout/klay_hie_port.h"
#include "model/layout/klay_hole.h"
#include "model/layout/klay_junction.h"
#include "model/layout/klay_lands.h"
#include "model/layout/klay_layout.h"
#include "model/layout/klay_lib_mgr.h"
#include "model/layout/klay_line.h"
#include "model/layout/klay_mesh_plane.h"
#include "model/layout/klay_null_prim.h"
#include "model/layout/klay_ob_hole.h"
#include "model/layout/klay_pad_refer.h"
#include "model/layout/klay_pad_temp.h"
#include "model/layout/klay_padstk.h"
#include "model/layout/klay_padstk_inst.h"
#include "model/layout/klay_rule_area.h"
#include "model/layout/klay_sq_hole.h"
#include "model/layout/klay_surface.h"
#include "model/layout/klay_roots.h"
#include "model/layout/klay_text.h"
#include "model/layout/klay_toeprint.h"
#include "objectdb/pk_rod_table.h"
#include "objectdb/pk_swap.h"
#include "pattern/kpat_polyline.h"
#include "testing/be_bytes.h"
#include "testing/layout/layout_images.h"

namespace {

// The primitive base part of an object in no list, without properties.
BeBytes PrimBase(std::uint8_t layer)
{
    // The base part is 34 bytes: 8 bytes of head fields, six references and an empty property
    // count. The layer is the only input.
    BeBytes bytes;
    bytes.U16(0).U8(layer).U8(0).U16(0).U8(0).U8(0);
    // A reference to nothing is stored as -1, not 0, so these six words leave the object linked to
    // no list.
    for (int i = 0; i < 6; ++i)
        bytes.I32(-1);
    return bytes.U16(0);
}

// An old (before 704) polyline record of plain points of one width.
BeBytes OldPolyline(const std::vector<std::int32_t>& xy, std::int32_t width)
{
    // The header takes 16 bytes and each point another 16, so {0, 0, 1000, 0} gives a point count
    // of 2 and 48 bytes in all. The count is stored in 16 bits, which limits a record to 65535
    // points.
    BeBytes bytes;
    bytes.I32(0).I32(0).I32(0).U16(static_cast<std::uint16_t>(xy.size() / 2)).U16(0);
    // The bound i + 1 < size skips an odd value at the end, which matches the rounded-down count
    // in the header.
    for (std::size_t i = 0; i + 1 < xy.size(); i += 2)
        bytes.U32(0x08000000).I32(xy[i]).I32(xy[i + 1]).I32(width);
    return bytes;
}

// A grid of 4 x 2 holes with every other hole set, and a name.
KpatMeshGrid SampleGrid(std::uint8_t* bitmap)
{
    // The grid borrows the caller's two bitmap bytes, one byte per row, so the buffer has to
    // outlive each use of the grid. The name stays as the default constructor left it.
    KpatMeshGrid grid;
    grid.origin = {0, 0};
    grid.pitch = 1000;
    grid.diameter = 400;
    grid.clearance = 100;
    grid.bitmap = bitmap;
    grid.bitmapSize = grid.bitmapBlockSize = 2;
    grid.bytesPerRow = 1;
    grid.holeShape = KpatMeshRound;
    grid.arrangement = KpatMeshFourPoints;
    grid.rotationCentre = {0, 0};
    return grid;
}

// Surfaces with a window, a rule area with entries, a mesh plane with a pattern, a square hole and lands.
void AddPatternPrimitives(KlayLayout& layout, KlayPrimOwner* layer, std::vector<KlayLayoutPrim*>& made)
{
    // One surface, a square outline with a window that lies wholly inside it, is used for the
    // plain surface, the rule area and the mesh plane.
    KpatSurface surface(KgeoBox(20000, 20000, 40000, 40000));
    surface.AddNewWindow(KgeoBox(25000, 25000, 30000, 30000));
    KlaySurface* plain = layout.AddSurface(layer, surface);
    plain->SetFlagBit4(true);
    made.push_back(plain);
    KlayRuleArea* area = layout.AddRuleArea(layer, surface);
    area->Text(0).AssignText("rule");
    // The entries have to exist before EntryAt can reach them. Entry 0 then gets only a key and
    // entry 1 only a text, so the two carry different members.
    area->GrowEntries(2);
    area->EntryAt(0).key1 = 3;
    area->EntryAt(1).text.AssignText("entry");
    area->value2 = 9;
    made.push_back(area);
    // In binary the rows are 1010 0000 and 0101 0000: the set bits alternate within the upper four
    // of each row and shift by one from the first row to the second.
    std::uint8_t bitmap[2] = {0xA0, 0x50};
    KpatMeshPlane plane(surface, SampleGrid(bitmap));
    KpatMeshPattern pattern;
    pattern.grid = SampleGrid(bitmap);
    // The name field is a plain char pointer, hence the cast. It points at a literal, which must
    // be neither written nor freed through the grid.
    pattern.grid.name = const_cast<char*>("second");
    plane.AddPattern(pattern);
    // This has to follow AddPattern, which still reads the grid, and come before the pattern goes
    // out of scope, so that its destruction no longer meets the stack bitmap or the literal.
    pattern.grid = KpatMeshGrid();   // the arrays were borrowed
    made.push_back(layout.AddMeshPlane(layer, plane));
    made.push_back(layout.AddSqHole(layer, KpatSquareHole({50000, 0}, KgeoEVector(0, 0x40000000), 3000, 2000, 0)));
    KpatThrmRndLand land;
    land.centre = {60000, 0};
    land.radius = 3000;
    land.inner = 2000;
    land.spokeWidth = 500;
    made.push_back(layout.AddRdLand(layer, land));
    made.push_back(layout.AddSqLand(layer, KpatThrmSqrLand(land)));
}

}  // namespace

// Rewrites the stored image of an object (already flushed, not changed after) as an older version wrote
// it; the fields must fit the image's block.
void TstRewriteAsVersion(LayoutDbBuilder& builder, PkObject& object, std::int32_t version, const TstBytes& fields)
{
    // The flush gives the object a stored image, whose position and block size the next lines
    // depend on.
    builder.Flush();
    PkRodEntry* entry = object.GetRodEntry();
    PkFileStore* store = builder.Database().Store();
    const std::uint32_t position = entry->ImagePosition();
    // The 4 bytes are the object word in front of the fields. When the whole does not fit, the
    // function returns without a report and the object keeps its current image and version, so a
    // caller that must know has to check the version.
    if (4 + fields.size() > store->PayloadBytes(position))
        return;
    TstBytes image(4);
    // The object word holds the class id in its low 19 bits and the version above them. Version
    // 703 adds 0x15F80000 to the id.
    PkWriteBe32(image.data(), (static_cast<std::uint32_t>(object.GetClassId()) & 0x7FFFF) |
                                  (static_cast<std::uint32_t>(version) << 19));
    image.insert(image.end(), fields.begin(), fields.end());
    // The image is overwritten in place, so the object keeps its id and position. A shorter old
    // image leaves the rest of the newer one behind it in the block.
    store->WriteBytes(position, image.data(), image.size());
    // The table entry carries the version too and has to agree with the object word just written.
    entry->SetVersion(version);
}

// Only the layout is put under a root. The layers are reachable through the returned vector and
// through the primitives placed on them. A layer count of zero gives an empty vector, which
// TstAddEveryPrimitive can't take.
TstBoardLayout TstAddBoardLayout(LayoutDbBuilder& builder, int layers)
{
    TstBoardLayout board;
    board.layout = builder.Base().Create<KlayLayout>();
    builder.Base().AddRoot(KlayRootName(KlayRootBoard).c_str(), board.layout);
    for (int i = 0; i < layers; ++i)
        board.layers.push_back(builder.Base().Create<KlayPrimOwner>());
    return board;
}

// The board needs at least one layer, because the first is taken with front() and the last is
// computed as size - 1. The pad template and the padstack are completed first, since the
// placements further down refer to them by name, number or pointer.
std::vector<KlayLayoutPrim*> TstAddEveryPrimitive(TstBoardLayout& board, TstLibraryBuilder& library)
{
    KlayLayout* layout = board.layout;
    KlayPrimOwner* layer = board.layers.front();
    KlayPadTemp* pad = library.AddPadTemplate("PAD_EVERY");
    TstAddEveryShapeKind(pad->Shapes());
    KlayPadstk* padstack = library.AddPadstack("PS1");
    // The circle is handed over by pointer, so it is allocated in the memory heap the padstack
    // itself belongs to and not with plain new.
    padstack->AddHole(new (PkMemHeap::Of(padstack)) KlayGeoCircle(KgeoCircle({0, 0}, 800)), 0);
    // A padstack names its pads by their number in the library's pad name table, not by pointer.
    // The same number goes into slot 1 of each layer and into the optional pad.
    const auto number = static_cast<std::uint32_t>(library.Pads()->NameNumber("PAD_EVERY"));
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(board.layers.size()); ++i)
        padstack->SetLayerPads(i)->pads[1] = number;
    padstack->AddOptPad(3, number);
    padstack->SetBoxes({-2000, -2000, 2000, 2000}, {-2000, -1000, 2000, 1000});
    // Layer ranges include both ends: a board of 4 layers gives 3, and the placements below span 0
    // to 3.
    const auto lastLayer = static_cast<std::uint16_t>(board.layers.size() - 1);

    KpatPolyline track;
    track.AppendPoint({0, 0});
    track.AppendPoint({50000, 0});
    track.SetWidth(2000, -1);
    KgeoVectorText text;
    text.SetString("U1");
    text.characterWidth = 2000;
    text.characterHeight = 3000;
    text.origin = {10000, 20000};

    std::vector<KlayLayoutPrim*> made;
    made.push_back(layout->AddText(layer, text, false));
    made.push_back(layout->AddLine(layer, track));
    made.push_back(layout->AddSLine(layer, track, "net A"));
    made.push_back(layout->AddSymbol(layer, text, false));
    made.push_back(layout->AddHole(layer, KgeoCircle({5000, 5000}, 400)));
    made.push_back(layout->AddObHole(layer, KgeoRectangle({8000, 5000}, 3000, 1000, 0.25)));
    made.push_back(layout->AddFootPad(layer, "PAD_EVERY", {1000, 1000}, 45));
    made.push_back(layout->AddPadRefer(layer, pad, {2000, 1000}, 90));
    // Unlike the two placements before it, which refer to the template, a pad instance carries
    // shapes of its own. They are copied from the template around the origin and then moved to the
    // placement point.
    KlayPadInst* padInst = layout->AddPadInst(layer, {3000, 1000}, 0);
    padInst->Shapes().Copy(pad->Shapes());
    padInst->Shapes().Move({3000, 1000});
    made.push_back(padInst);
    KlayFootPadstkPos* position = layout->AddFootPadstkPos(layer, {4000, 1000}, 0);
    position->AddPair(1, static_cast<std::uint16_t>(padstack->NameNumber()));
    made.push_back(position);
    made.push_back(layout->AddPadstkRefer(layer, padstack, {6000, 1000}, 30, 0, lastLayer));
    // This instance overrides its padstack with explicit shapes. They are given in board
    // coordinates, centred on the placement point, and are not relative to it.
    KlayPadstkInst* instance = layout->Add<KlayPadstkInst>(layer, padstack, KgeoPoint{7000, 1000}, 0.0,
                                                           std::uint16_t(0), lastLayer);
    instance->EnsureHoleOwner()->SetCopy(KlayGeoCircle(KgeoCircle({7000, 1000}, 700)));
    // The counts come before the lists they cover: one layer list per board layer and a single
    // optional pad list, so index 0 is valid in both calls below.
    instance->SetListCounts(static_cast<std::uint16_t>(board.layers.size()), 1);
    instance->EnsureLayerList(0)->AddCircle(KgeoCircle({7000, 1000}, 1500));
    instance->EnsureOptPadList(0)->AddDonut(KgeoDonut({7000, 1000}, 1800, 900));
    instance->AddExtraList(9)->list->AddCircle(KgeoCircle({7000, 1000}, 2000));
    instance->SetTables({1, 2}, {3});
    made.push_back(instance);
    made.push_back(layout->Add<KlayNullPrim>(layer));
    KlayBasePoint* basePoint = layout->AddBasePoint(layer, KgeoDot({9000, 9000}));
    basePoint->SetText("ORIGIN", false);
    made.push_back(basePoint);
    made.push_back(layout->AddCircle(layer, KgeoCircle({10000, 0}, 500)));
    made.push_back(layout->AddDonut(layer, KgeoDonut({11000, 0}, 500, 200)));
    made.push_back(layout->AddHiePort(layer, KgeoCircle({12000, 0}, 300)));
    made.push_back(layout->AddJunction(layer, KgeoCircle({13000, 0}, 300)));
    // The cast holds only directly after the junction was pushed; a primitive added in between
    // would be cast to the wrong class.
    static_cast<KlayJunction*>(made.back())->SetName("J1");
    AddPatternPrimitives(*layout, layer, made);
    return made;
}

// Answers false when the database can't be opened, and otherwise what Close reports. With four
// layers the padstack placements get a range wider than one layer.
bool TstWriteEveryPrimitiveBoard(const std::string& path, PkClassTable* classes)
{
    LayoutDbBuilder builder(path, classes);
    if (!builder.IsOpen())
        return false;
    builder.AddUserNames({"builder"});
    builder.AddUserPropNames({"virtualPad"});
    builder.AddHeader(KlayKindBoard);
    builder.AddStatus(true);
    TstLibraryBuilder library(builder);
    TstBoardLayout board = TstAddBoardLayout(builder, 4);
    TstAddEveryPrimitive(board, library);
    return builder.Close();
}

// The whole image is composed by hand, so no current KlayLine is created first. A line of two
// points takes 34 bytes of base part, 48 of polyline and 4 for the closing null reference, 86 in
// all.
std::int32_t TstPlaceLine703(LayoutDbBuilder& builder, const std::vector<std::int32_t>& xy, std::int32_t width)
{
    return builder.Base().PlaceImage(KlayLine::kClassId, 703, PrimBase(0).Raw(OldPolyline(xy, width)).I32(-1));
}

// The name is numbered first because that number is used twice: inside the image and as the slot
// under which the library lists the template. The two must agree.
std::int32_t TstPlacePadTemplate703(TstLibraryBuilder& library, const std::string& name)
{
    const std::int32_t number = library.Pads()->NameNumber(name.c_str());
    BeBytes fields;
    fields.U16(0).U32(1).I32(KlayGeoPolyline::kClassId).U16(0).U8(0).U8(0).Raw(OldPolyline({0, 0, 1000, 0}, 300));
    fields.I32(-500).I32(-500).I32(500).I32(500).U16(0).U16(0).I32(number);
    fields.I32(0).I32(0).I32(100).I32(100).U16(0).U16(0).U32(0).I32(-1).I32(-1);
    DesignDbBuilder& base = library.Base().Base();
    const std::int32_t id = base.PlaceImage(KlayPadTemp::kClassId, 703, fields);
    // PlaceImage answers only an id, while the library table holds table entries, so the entry is
    // looked up before it is stored in the slot.
    library.Pads()->SetEntryAt(number, base.Database().Rods().GetEntry(&base.Database(), id));
    return id;
}

std::int32_t TstPlaceOldToeprint(TstLibraryBuilder& library, KlayFootprint* footprint, std::int32_t version,
                                 KgeoPoint p40, KgeoPoint p80)
{
    KlayToeprint* toeprint = library.AddToeprint(footprint, "OLD" + std::to_string(version));
    toeprint->AddFootPad(nullptr, nullptr, p40, 0)->SetFlagBit6(true);
    toeprint->AddFootPadstkPos(nullptr, p80, 0)->SetFlagBit7(true);
    std::size_t tableBytes = 0;
    // The pair table exists from version 812 on. For 811 no pair is added and the size stays 0.
    // Otherwise tableBytes is 2 + 4 + 4 + 20 = 30, the size for exactly one pair; adding another
    // pair would require a new figure.
    if (version >= 812) {
        toeprint->AddPointPair(p40.x, p40.y, p80.x, p80.y);
        tableBytes = 2 + 4 + 4 + 20;
    }
    TstRewriteAsVersion(library.Base(), *toeprint, version,
                     TstToeprintImageBefore(TstImageOf(*toeprint), version, tableBytes));
    return toeprint->GetId();
}

std::int32_t TstPlaceFootprint801(TstLibraryBuilder& library, const std::string& name)
{
    KlayFootprint* footprint = library.AddFootprint(name);
    TstRewriteAsVersion(library.Base(), *footprint, 801, TstFootprintImageBefore(TstImageOf(*footprint), 801));
    return footprint->GetId();
}

// The current image is read before anything is overwritten, and the old one is built from its
// parts. The withRecord flag matters only up to version 801.
std::int32_t TstPlaceOldLibraryRoot(TstLibraryBuilder& library, std::int32_t version, bool withRecord)
{
    KlayFootContainer* root = library.Root();
    const TstBytes current = TstImageOf(*root);
    BeBytes fields;
    fields.Raw(TstBytes(current.begin(), current.begin() + 4 + 16));   // the value and the four references
    if (version <= 801) {
        // This word counts the settings records. The one record that may follow takes 36 bytes:
        // the angle in 8, six lengths in 24 and a closing word in 4.
        fields.U32(withRecord ? 1 : 0);
        if (withRecord) {
            KpatDimSettings settings = KlayDefaultDimSettings();
            settings.arrowLength = 12345;
            fields.F64(settings.arrowAngle);
            for (std::int32_t length : {settings.arrowLength, settings.dotSize, settings.textFrameMargin,
                                        settings.extensionOffset1, settings.extensionOffset2, settings.lineWidth})
                fields.I32(length);
            fields.U32(4);
        }
    } else {
        // The slot table without the usage counts that follow it.
        const std::size_t usage = 4 + 4 * std::size_t(root->RecordCount());
        // The copy resumes at byte 20, behind the value and references already taken, and stops
        // before the usage counts. These take one word for their number and one per record, so 3
        // records cut 16 bytes.
        fields.Raw(TstBytes(current.begin() + 20, current.end() - static_cast<std::ptrdiff_t>(usage)));
    }
    TstRewriteAsVersion(library.Base(), *root, version, fields);
    return root->GetId();
}
