// The manufacturing-library part of the design-database builder: see mrl_builder.h.
#include "testing/layout/mrl_builder.h"

#include "model/layout/klay_container.h"
#include "model/layout/klay_roots.h"
#include "model/mrl/kmrl_apertures.h"
#include "model/mrl/kmrl_container.h"
#include "model/mrl/kmrl_formats.h"
#include "model/mrl/kmrl_lib.h"
#include "model/mrl/kmrl_line.h"
#include "model/mrl/kmrl_machine_spec.h"
#include "model/mrl/kmrl_panel_spec.h"
#include "model/mrl/kmrl_process.h"
#include "model/mrl/kmrl_tool.h"
#include "model/mrl/kmrl_tool_tables.h"

// Composes stored images of manufacturing-library objects field by field, and builds a demo root
// that links them with objects made by their own constructors. The byte functions only write
// fields; Placed puts such an image into the database and loads it, so that it can be linked like
// a created object. TstAddDemoMrlRoot makes tables and formats first, then the specifications that
// pin them, then the line whose processes pin the specifications. The root image comes last
// because it stores the identifiers of the others.
void TstAppendMrlEntry(BeBytes& b, const TstMrlLinks& links, const TstText& name, std::int16_t kind,
                       std::uint8_t flagA, std::uint8_t flagB, std::int32_t number)
{
    b.I32(links.owner).I32(links.previous).I32(links.next);
    TstAppendText(b, name);
    b.U16(static_cast<std::uint16_t>(kind)).U8(flagA).U8(flagB).I32(number);
}

std::vector<std::uint8_t> TstMrlLibBytes(std::int32_t last, std::int32_t count)
{
    return BeBytes().I32(last).I32(count);
}

// The owned list is brought to the fixed length the root stores: missing identifiers are written
// as -1 and surplus ones are dropped. A shorter list therefore still leaves the entry and line
// identifiers at their proper offset.
std::vector<std::uint8_t> TstMrlRootBytes(std::int32_t value, std::int32_t number,
                                          const std::vector<std::int32_t>& owned, std::int32_t entry,
                                          std::int32_t line)
{
    BeBytes b;
    b.I32(value).I32(number);
    for (std::size_t k = 0; k < KmrlContainer::kOwnedCount; ++k)
        b.I32(k < owned.size() ? owned[k] : -1);
    return b.I32(entry).I32(line);
}

// The common entry part with kind 5, followed by the list's end and length. An empty list is
// written as -1 and 0.
std::vector<std::uint8_t> TstMrlLineBytes(const TstMrlLinks& links, const TstText& name, std::int32_t last,
                                          std::int32_t count)
{
    BeBytes b;
    TstAppendMrlEntry(b, links, name, 5);
    return b.I32(last).I32(count);
}

// A process does not use the common entry part: its 16-bit number stands between the links and the
// name, and no kind, flags or 32-bit number follow.
std::vector<std::uint8_t> TstMrlProcessBytes(const TstMrlLinks& links, std::int16_t number, const TstText& name,
                                             const std::vector<std::int32_t>& machineSpecs)
{
    BeBytes b;
    b.I32(links.owner).I32(links.previous).I32(links.next).U16(static_cast<std::uint16_t>(number));
    TstAppendText(b, name);
    TstAppendWords(b, machineSpecs);
    return b;
}

// An entry of kind 6. The values are padded with 0, not -1, up to the fixed count, and surplus
// ones are dropped, so the image has the same number of values whatever the caller passes.
std::vector<std::uint8_t> TstMrlPanelSpecBytes(const TstMrlLinks& links, const TstText& name, std::int32_t boardSpec,
                                               std::int32_t designRule, const std::vector<std::int32_t>& values)
{
    BeBytes b;
    TstAppendMrlEntry(b, links, name, 6);
    b.I32(boardSpec).I32(designRule);
    for (std::size_t k = 0; k < KmrlPanelSpec::kValueCount; ++k)
        b.I32(k < values.size() ? values[k] : 0);
    return b;
}

namespace {

// An image placed and loaded at once, so that the builder can link it before the database is written.
template <class T>
T* Placed(DesignDbBuilder& b, std::int32_t classId, std::int32_t version, const std::vector<std::uint8_t>& bytes)
{
    // Gives null when no object comes back for the identifier or when it is not a T, so callers
    // check the result before they link it.
    return dynamic_cast<T*>(b.Database().ObjectOfId(b.PlaceImage(classId, version, bytes)));
}

// The photo tool table with an aperture of every class in the list of its type.
KmrlPhotoToolTable* AddPhotoTable(DesignDbBuilder& b)
{
    auto* table = b.Create<KmrlPhotoToolTable>("PHOTO");
    table->AddFlashAperture(b.Create<KmrlFlashRoundAptr>("R10"));
    table->AddFlashAperture(b.Create<KmrlFlashSquareAptr>("S10"));
    table->AddFlashAperture(b.Create<KmrlFlashRoundThermalAptr>("TR"));
    table->AddFlashAperture(b.Create<KmrlFlashSquareThermalAptr>("TS"));
    table->AddFlashAperture(b.Create<KmrlFlashDoughnutAptr>("DN"));
    table->AddFlashAperture(b.Create<KmrlFlashFreeAptr>("FREE"));
    table->AddFlashAperture(b.Create<KmrlFlashRectangleAptr>("RECT"));
    // Stream and polygon apertures are put into their lists directly through their rod entries, at
    // consecutive indices from 0; the seven flash apertures above go through the table's own
    // method.
    table->Stream().InsertAt(0, b.Create<KmrlStreamRoundAptr>("LR")->GetRodEntry());
    table->Stream().InsertAt(1, b.Create<KmrlStreamSquareAptr>("LS")->GetRodEntry());
    table->Polygon().InsertAt(0, b.Create<KmrlPolygonRoundAptr>("POLY")->GetRodEntry());
    return table;
}

// A line of two processes, each pinning one machine specification.
KmrlLine* AddLine(DesignDbBuilder& b, std::int32_t version, KmrlMachineSpec* first, KmrlMachineSpec* second)
{
    // The line is placed with an empty list and no links. Appending the processes below fills the
    // list, so the image must not claim entries of its own.
    auto* line = Placed<KmrlLine>(b, KmrlClassLine, version, TstMrlLineBytes({}, "LINE", -1, 0));
    if (!line)
        return nullptr;
    int number = 0;
    // The first specification goes to STEP1 with number 1, the second to STEP2 with number 2. The
    // number rises before the check, so a process that fails to load leaves a gap and does not
    // shift the next one.
    for (KmrlMachineSpec* spec : {first, second}) {
        ++number;
        const std::string name = "STEP" + std::to_string(number);
        auto* process = Placed<KmrlProcess>(b, KmrlClassProcess, version,
                                            TstMrlProcessBytes({}, std::int16_t(number), name, {}));
        if (!process)
            continue;
        process->MachineSpecs().InsertPinned(0, spec->GetRodEntry());
        KlayListAppend(line, process, KmrlProcess::ListKind());
    }
    return line;
}

// One entry of each abstract base, as images (nothing makes them).
std::vector<KmrlLibPrim*> AddBaseEntries(DesignDbBuilder& b, std::int32_t version)
{
    BeBytes prim;
    // Flags 1 and 2 and number 3 all differ, so fields read in the wrong order show up.
    TstAppendMrlEntry(prim, {}, "BASE", 7, 1, 2, 3);
    BeBytes table;
    TstAppendMrlEntry(table, {}, "TABLE", 3);
    table.U16(1).U8(0).U8(0);
    // One text is empty and the next is absent, which are two different values to the text writer.
    TstAppendText(table, "");
    TstAppendText(table, std::nullopt);
    BeBytes machine;
    TstAppendMrlEntry(machine, {}, "MACHINE", 2);
    machine.U16(0).U8(0).U8(0).U32(0).U16(7).U32(0).U16(8);
    BeBytes format;
    TstAppendMrlEntry(format, {}, "FORMAT", 4);
    format.U16(1).U8(0).U8(0);
    TstAppendText(format, "base");
    return {Placed<KmrlLibPrim>(b, KmrlClassLibPrim, version, prim),
            Placed<KmrlLibPrim>(b, KmrlClassToolTable, version, table),
            Placed<KmrlLibPrim>(b, KmrlClassMachineSpec, version, machine),
            Placed<KmrlLibPrim>(b, KmrlClassFormat, version, format)};
}

}  // namespace

// Returns null when the library image cannot be loaded, before anything else is made. Later placed
// objects that fail are left out or written as -1, and the root is still built.
KmrlContainer* TstAddDemoMrlRoot(DesignDbBuilder& b, std::int32_t version)
{
    // Placed empty, as the line is; the appends below fill its list.
    auto* library = Placed<KmrlLib>(b, KmrlClassLib, version, TstMrlLibBytes(-1, 0));
    if (!library)
        return nullptr;
    // Skips null, so results of Placed can be passed without a check.
    auto append = [library](KmrlLibPrim* entry) {
        if (entry)
            KlayListAppend(library, entry, KmrlLibPrim::ListKind());
    };
    KmrlPhotoToolTable* photoTable = AddPhotoTable(b);
    auto* drillTable = b.Create<KmrlDrillToolTable>("DRILL");
    drillTable->Tools().InsertAt(0, b.Create<KmrlTool>("T01")->GetRodEntry());
    drillTable->Tools().InsertAt(1, b.Create<KmrlTool>("T02")->GetRodEntry());
    auto* photoFormat = b.Create<KmrlPhotoFormat>("NCF-PHOTO");
    auto* drillFormat = b.Create<KmrlDrillFormat>("NCF-DRILL");
    auto* plotter = b.Create<KmrlPhotoMachineSpec>("PLOTTER");
    plotter->ToolTables().InsertPinned(0, photoTable->GetRodEntry());
    plotter->Formats().InsertPinned(0, photoFormat->GetRodEntry());
    auto* driller = b.Create<KmrlDrillMachineSpec>("DRILLER");
    driller->ToolTables().InsertPinned(0, drillTable->GetRodEntry());
    driller->Formats().InsertPinned(0, drillFormat->GetRodEntry());
    // Two containers are made just to give the panel specification identifiers of objects that
    // exist in this database.
    const std::int32_t board = b.Create<KlayContainer>(1)->GetId();
    const std::int32_t rule = b.Create<KlayContainer>(2)->GetId();
    auto* panel = Placed<KmrlPanelSpec>(b, KmrlClassPanelSpec, version,
                                        TstMrlPanelSpecBytes({}, "PANEL", board, rule, {1, 2, 3, 4, 5}));
    for (KmrlLibPrim* entry : std::initializer_list<KmrlLibPrim*>{photoTable, drillTable, plotter, driller, photoFormat,
                                                                   drillFormat, panel})
        append(entry);
    for (KmrlLibPrim* entry : AddBaseEntries(b, version))
        append(entry);
    // The line needs both machine specifications, so it is made after them, and it is appended
    // last.
    KmrlLine* line = AddLine(b, version, plotter, driller);
    append(line);

    BeBytes aperture;
    aperture.U16(0).U16(1);
    // The order is fixed by position: library, aperture, tool, then two empty places marked -1.
    TstAppendText(aperture, "BASE");
    const std::vector<std::int32_t> owned = {library->GetId(), b.PlaceImage(KmrlClassAptr, version, aperture),
                                             b.Create<KmrlTool>("SPARE")->GetId(), -1, -1};
    auto* root = Placed<KmrlContainer>(
        b, KmrlClassContainer, version,
        TstMrlRootBytes(18010, 1, owned, panel ? panel->GetId() : -1, line ? line->GetId() : -1));
    b.AddRoot(KlayRootName(TstMrlRoot).c_str(), root);
    return root;
}
