// Records of the dimension figures: see klay_dim_records.h.
#include "model/layout/klay_dim_records.h"

#include "model/layout/klay_dim_figures.h"
#include "model/layout/klay_geo_records.h"
#include "objectdb/pk_archive.h"
#include "objectdb/pk_database.h"
#include "objectdb/pk_rod_table.h"

#include <cstring>

namespace {

// The stored version of the object that the archive reads.
std::int32_t ObjectVersion(PkArchive& archive)
{
    PkDatabase* database = archive.Database();
    // With no database or no directory entry the version falls back to 0, which KlayReadDimHead
    // then compares with KlayDimFlagsVersion.
    PkRodEntry* entry = database ? database->Rods().GetEntry(database, archive.ObjectId()) : nullptr;
    return entry ? entry->Version() : 0;
}

// Keeps a stored dimension from appearing where a text belongs, and the reverse, so figures cannot
// nest deeper than a dimension and its text. The range test relies on the dimension codes being
// consecutive, 37 to 40; code 41 in a dimension slot is refused.
bool SlotHolds(KlayDimSlot slot, std::int32_t code)
{
    if (slot == KlayDimSlot::Text)
        return code == KgeoTypePatDimText || code == KgeoTypePatDimLeaderText;
    return code >= KgeoTypePatLinearDimension && code <= KgeoTypePatRadiusDimension;
}

// The head and the two arrows (plain or assist arrows) that every dimension kind begins with.
template <class Arrow>
void WriteHeadAndArrows(PkArchive& archive, const KpatArrowPair<Arrow>& dimension)
{
    KlayWriteDimHead(archive, dimension);
    // The arrow type picks the overload: an assist arrow also stores its foot and flags.
    KlayWriteDimArrow(archive, dimension.first);
    KlayWriteDimArrow(archive, dimension.second);
}

template <class Arrow>
void ReadHeadAndArrows(PkArchive& archive, KpatArrowPair<Arrow>& dimension)
{
    KlayReadDimHead(archive, dimension);
    KlayReadDimArrow(archive, dimension.first);
    KlayReadDimArrow(archive, dimension.second);
}

}  // namespace

// The order of fields here is the stored form, so a change must be made in the reader as well.
void KlayWriteDimArrow(PkArchive& archive, const KpatDimArrow& arrow)
{
    archive.WriteBe<std::int32_t>(arrow.style);
    KlayWritePoint(archive, arrow.tip);
    archive.WriteBe<std::int32_t>(arrow.length);
}

void KlayReadDimArrow(PkArchive& archive, KpatDimArrow& arrow)
{
    arrow.style = archive.ReadBe<std::int32_t>();
    KlayReadPoint(archive, arrow.tip);
    arrow.length = archive.ReadBe<std::int32_t>();
}

void KlayWriteDimArrow(PkArchive& archive, const KpatDimAstArrow& arrow)
{
    // The cast selects the overload for plain arrows; without it the function would call itself
    // without end.
    KlayWriteDimArrow(archive, static_cast<const KpatDimArrow&>(arrow));
    KlayWritePoint(archive, arrow.foot);
    archive.WriteBe<std::int32_t>(arrow.flags);
}

void KlayReadDimArrow(PkArchive& archive, KpatDimAstArrow& arrow)
{
    // The cast is needed for the same reason as in the writer.
    KlayReadDimArrow(archive, static_cast<KpatDimArrow&>(arrow));
    KlayReadPoint(archive, arrow.foot);
    arrow.flags = archive.ReadBe<std::int32_t>();
}

void KlayWriteDimHead(PkArchive& archive, const KpatDimension& dimension)
{
    archive.WriteBe<std::int32_t>(dimension.arrowPlacement);
    archive.WriteBe<std::int32_t>(dimension.lineFlags);
    const KpatDimText* text = dimension.Text();
    // The text is written through its holder, found by a cast across the object. With no text, or
    // a text without a holder, the cast gives null and only the code 0 is stored.
    KlayWriteDimFigure(dynamic_cast<const KlayDimBase*>(text), archive);
}

void KlayReadDimHead(PkArchive& archive, KpatDimension& dimension)
{
    dimension.arrowPlacement = archive.ReadBe<std::int32_t>();
    dimension.lineFlags = archive.ReadBe<std::int32_t>();
    // Objects stored before KlayDimFlagsVersion keep only the two lowest flag bits: 0x7 is taken
    // as 0x3.
    if (ObjectVersion(archive) < KlayDimFlagsVersion)
        dimension.lineFlags &= 0x3;
    KlayDimBase* text = KlayReadDimFigure(archive, KlayDimSlot::Text);
    // The dimension receives the figure part, not the holder; its FreeText hook finds the holder
    // again when the text is released.
    dimension.AdoptText(text ? dynamic_cast<KpatDimText*>(text->Figure()) : nullptr);
}

// Serves the kinds that have no overload of their own, such as diameter and radius, which store
// nothing after the arrows.
void KlayWriteDimRecord(PkArchive& archive, const KpatArrowDimension& dimension)
{
    WriteHeadAndArrows(archive, dimension);
}

void KlayReadDimRecord(PkArchive& archive, KpatArrowDimension& dimension)
{
    ReadHeadAndArrows(archive, dimension);
}

void KlayWriteDimRecord(PkArchive& archive, const KpatLinearDimension& dimension)
{
    WriteHeadAndArrows(archive, dimension);
    archive.WriteBe<std::int32_t>(dimension.linearOption);
    archive.WriteBe<std::int32_t>(dimension.measureDirection);
}

void KlayReadDimRecord(PkArchive& archive, KpatLinearDimension& dimension)
{
    ReadHeadAndArrows(archive, dimension);
    dimension.linearOption = archive.ReadBe<std::int32_t>();
    dimension.measureDirection = archive.ReadBe<std::int32_t>();
}

void KlayWriteDimRecord(PkArchive& archive, const KpatAngleDimension& dimension)
{
    WriteHeadAndArrows(archive, dimension);
    archive.WriteBe<std::int32_t>(dimension.angleMode);
}

void KlayReadDimRecord(PkArchive& archive, KpatAngleDimension& dimension)
{
    ReadHeadAndArrows(archive, dimension);
    dimension.angleMode = archive.ReadBe<std::int32_t>();
}

void KlayWriteDimRecord(PkArchive& archive, const KpatDimText& text)
{
    KlayWriteText(archive, text.main);
    KlayWriteText(archive, text.tailer);
    KlayWriteText(archive, text.tolerance);
    archive.WriteBe<std::int32_t>(text.word);
    // For this one write version only the lowest flag bit goes out, so 0x5 is stored as 0x1. The
    // test is for equality, so other versions, older or newer, get all bits, and the figure in
    // memory keeps its flags.
    archive.WriteBe<std::int32_t>(PkGetWriteVersion() == KlayDimTextNarrowVersion ? text.flags & 0x1 : text.flags);
    archive.WriteBe<std::int32_t>(text.extraAttribute);
    archive.WriteBe<std::int32_t>(text.headerLength);
    // One byte is stored, so a mode outside 0 to 255 would not come back unchanged.
    archive.WriteBe<std::uint8_t>(static_cast<std::uint8_t>(text.originMode));
    // The length of this array is part of the stored form; another length would shift whatever
    // follows the text.
    for (const std::uint8_t byte : text.furtherBytes)
        archive.WriteBe<std::uint8_t>(byte);
}

// Does no cleanup when a read fails: strings already read stay in the text for the owner to
// release, as the constructors of KlayDimFigure and KlayDimLeader do.
void KlayReadDimRecord(PkArchive& archive, KpatDimText& text)
{
    KlayReadText(archive, text.main);
    KlayReadText(archive, text.tailer);
    KlayReadText(archive, text.tolerance);
    text.word = archive.ReadBe<std::int32_t>();
    text.flags = archive.ReadBe<std::int32_t>();
    text.extraAttribute = archive.ReadBe<std::int32_t>();
    text.headerLength = archive.ReadBe<std::int32_t>();
    text.originMode = archive.ReadBe<std::uint8_t>();
    for (std::uint8_t& byte : text.furtherBytes)
        byte = archive.ReadBe<std::uint8_t>();
}

void KlayWriteDimRecord(PkArchive& archive, const KpatDimLeaderText& text)
{
    KlayWriteDimRecord(archive, static_cast<const KpatDimText&>(text));
    KlayWriteDimArrow(archive, text.arrow);
    KlayWritePoint(archive, text.firstPoint);
    KlayWritePoint(archive, text.secondPoint);
    archive.WriteBe<std::int32_t>(text.circleLeader);
    archive.WriteBe<std::int32_t>(text.arrowExtension);
    // Four zero bytes close the record. They have to be written, because data such as the values
    // of KlayDimLeader follows directly.
    const std::uint8_t filler[4] = {};
    archive.Write(filler, sizeof filler);
}

void KlayReadDimRecord(PkArchive& archive, KpatDimLeaderText& text)
{
    KlayReadDimRecord(archive, static_cast<KpatDimText&>(text));
    KlayReadDimArrow(archive, text.arrow);
    KlayReadPoint(archive, text.firstPoint);
    KlayReadPoint(archive, text.secondPoint);
    text.circleLeader = archive.ReadBe<std::int32_t>();
    text.arrowExtension = archive.ReadBe<std::int32_t>();
    std::uint8_t filler[4];
    // Read only to move past them; their content is not checked.
    archive.Read(filler, sizeof filler);
}

void KlayWriteDimFigure(const KlayDimBase* figure, PkArchive& archive)
{
    // The code comes first so that the reader can choose the factory; a missing figure is this
    // zero and nothing more.
    archive.WriteBe<std::int32_t>(figure ? figure->TypeCode() : 0);
    if (figure)
        figure->Write(archive);
}

KlayDimBase* KlayReadDimFigure(PkArchive& archive, KlayDimSlot slot)
{
    const std::int32_t code = archive.ReadBe<std::int32_t>();
    if (code == 0)
        return nullptr;
    // A code that does not fit the slot is not looked up at all. One that fits must be registered,
    // so the figure table has to be filled before a database with dimensions is loaded.
    const auto* descriptor = SlotHolds(slot, code) ? dynamic_cast<KlayDimClass*>(KlayDimFigureClasses()->Find(code)) : nullptr;
    // The next step uses the descriptor unchecked and so relies on Corrupt not returning.
    if (!descriptor)
        archive.Corrupt();
    KlayDimBase* figure = descriptor->NewFigure(archive);
    // The factory gives null only when the heap has no room for the figure; a failure inside the
    // record arrives as an exception instead. The caller owns the figure returned.
    if (!figure)
        archive.Corrupt();
    return figure;
}
