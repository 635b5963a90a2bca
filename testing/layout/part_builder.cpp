// The part and package libraries: see part_builder.h.
#include "testing/layout/part_builder.h"

#include "model/layout/klay_dictionary.h"
#include "model/layout/klay_prop_object.h"
#include "model/layout/klay_roots.h"
#include "model/layout/klay_string_tbl.h"
#include "model/layout/kpart_container.h"
#include "model/layout/kpart_func_term.h"
#include "model/layout/kpart_function.h"
#include "model/layout/kpart_gate_def.h"
#include "model/layout/kpart_gate_term_def.h"
#include "model/layout/kpart_part.h"
#include "model/layout/kpart_part_term.h"
#include "model/layout/kpart_pin_assign.h"
#include "model/layout/kpart_stock_info.h"
#include "model/layout/kpkg_container.h"
#include "model/layout/kpkg_mount_form.h"
#include "model/layout/kpkg_package.h"
#include "model/layout/kpkg_pkg_type.h"
#include "testing/be_bytes.h"
#include "testing/layout/layout_images.h"
#include "testing/layout/primitive_builder.h"

namespace {

// A named object in a dictionary, with an empty property object.
template <class Named>
Named* AddNamed(LayoutDbBuilder& builder, KlayDictionary* dictionary, Named* named)
{
    // Hands back the pointer it was given, so that a caller can create, register and keep an
    // object in one statement. The dictionary must already exist.
    named->SetPropertyObject(builder.Base().Create<KlayPropObject>());
    dictionary->Insert(named);
    return named;
}

// An i32 field of an image at an offset narrowed to its low 16 bits.
void Narrow(TstBytes& image, std::size_t at)
{
    // Removes the two high bytes of a big-endian value: 00 00 00 07 becomes 00 07, and -70000 (FF
    // FE EE 90) becomes EE 90, which reads as -4464. Everything behind the field moves forward by
    // two bytes, so callers have to narrow from back to front or correct their offsets.
    image.erase(image.begin() + static_cast<std::ptrdiff_t>(at), image.begin() + static_cast<std::ptrdiff_t>(at + 2));
}

}  // namespace

// Builds from the bottom up, as each object refers to earlier ones: dictionaries first, then the
// function, the pin assignment that uses it, and the part that uses the pin assignment.
TstPartLibrary TstAddPartLibrary(LayoutDbBuilder& builder)
{
    DesignDbBuilder& base = builder.Base();
    TstPartLibrary p;
    p.root = base.Create<KpartContainer>(9);
    base.AddRoot(KlayRootName(KlayRootParts).c_str(), p.root);
    // The dictionaries have to be in place before the first AddNamed, which fetches them from the
    // root.
    for (int i = KpartPartDict; i <= KpartFunctionDict; ++i)
        p.root->Ref(i).Assign(builder.AddDictionary(5));
    p.padNames = base.Create<KlayStringTbl>();
    p.padNames->FindOrAdd("1");
    p.padNames->FindOrAdd("2");
    base.AddRoot(KlayRootName(KlayRootPadNames).c_str(), p.padNames);

    p.function = AddNamed(builder, p.root->Dictionary(KpartFunctionDict), base.Create<KpartFunction>("RESISTOR"));
    p.function->SetFirstCode(3);
    p.function->Records().AppendDefault(2);
    p.function->Records()[0] = {1, -2, 3, 4};
    // -70000 does not fit in 16 bits, so narrowing this record changes its first value, while 5
    // and 6 survive.
    p.function->Records()[1] = {-70000, 5, 6, -1};
    p.funcTerm = base.Create<KpartFuncTerm>("A");
    p.funcTerm->firstValue = 7;
    p.funcTerm->lastValue = 9;
    p.function->Owned().Append(p.funcTerm);
    // Once this table exists, the records no longer end the image. TstRewriteFunction counts on
    // there being no gate table, so the function as built here does not suit its narrowing of
    // records.
    KpartGateTable* gates = p.function->EnsureGateTable();
    gates->records.AppendDefault(1);
    gates->records[0].lists.head.AppendDefault(1);
    p.gateDef = base.Create<KpartGateDef>(p.function);
    p.gateDef->Terminals().AppendNull(1);
    p.function->Owned().Append(p.gateDef);

    p.pinAssign = AddNamed(builder, p.root->Dictionary(KpartPinAssignDict), base.Create<KpartPinAssign>("RES2"));
    p.pinAssign->AddFunction(p.function);
    // The pins must exist before PinAt is used on them below. They get the pad name numbers 1 and
    // 2, in the order in which the two names were added above.
    p.pinAssign->EnsurePins(2);
    for (std::int32_t i = 0; i < 2; ++i)
        p.pinAssign->PinAt(i)->padNameNumber = i + 1;
    p.pinAssign->PinAt(1)->lists.head[3] = 9;
    p.pinAssign->Groups().groups[0].Resize(2);
    p.pinAssign->Groups().groups[0][0] = 1;
    p.pinAssign->Groups().groups[0][1] = 2;

    p.part = AddNamed(builder, p.root->Dictionary(KpartPartDict), base.Create<KpartPart>("R-1608"));
    p.part->SetPinAssign(p.pinAssign);
    p.part->SetSecondCode(0x1234);
    // The loop variable is a reference to the pointer, so each new terminal also lands in p.terms
    // for the caller.
    for (auto*& term : p.terms) {
        term = base.Create<KpartPartTerm>();
        p.part->Terms().Append(term);
    }
    // Unlike the other objects, this one is not kept in the returned structure; it is reached
    // through the part's owned list.
    p.part->Owned().Append(base.Create<KpartGateTermDef>());
    p.stockInfo = AddNamed(builder, p.root->Dictionary(KpartStockInfoDict), base.Create<KpartStockInfo>("STOCK-1"));
    p.part->AddStockInfo(p.stockInfo);
    return p;
}

// Follows the same order as the part library: root, dictionaries, then the named objects. The
// mount form goes into no dictionary; it hangs on the package's owned list and gets no property
// object.
TstPackageLibrary TstAddPackageLibrary(LayoutDbBuilder& builder)
{
    DesignDbBuilder& base = builder.Base();
    TstPackageLibrary p;
    p.root = base.Create<KpkgContainer>(10);
    base.AddRoot(KlayRootName(KlayRootPackages).c_str(), p.root);
    for (int i = KpkgPackageDict; i <= KpkgPkgTypeDict; ++i)
        p.root->Ref(i).Assign(builder.AddDictionary(3));
    p.package = AddNamed(builder, p.root->Dictionary(KpkgPackageDict), base.Create<KpkgPackage>("1608"));
    p.package->words[0] = 1600;
    // A negative value, so that a lost sign would show when the package is read back.
    p.package->fifthWord = -5;
    p.package->SetFirstCode(2);
    p.mountForm = base.Create<KpkgMountForm>();
    p.mountForm->values[4] = 55;
    p.package->Owned().Append(p.mountForm);
    p.pkgType = AddNamed(builder, p.root->Dictionary(KpkgPkgTypeDict), base.Create<KpkgPkgType>("CHIP"));
    p.pkgType->values[0] = 4;
    p.pkgType->SetSecondCode(-2);
    return p;
}

// Takes the term's image in the current form and cuts it down to what the given version stored.
// The fixed offset of the value holds only while the term's property list is empty.
void TstRewritePartTerm(LayoutDbBuilder& builder, KpartPartTerm& term, std::int32_t version)
{
    TstBytes image = TstImageOf(term);
    // After the property list (its u16 count and entries) come the flags, the second byte and the value.
    const std::size_t value = 2 + 2;
    // This cut is at the end and the value's offset counts from the front, so the two steps do not
    // disturb each other.
    if (version < KpartPartTerm::kLastWordVersion)
        image.erase(image.end() - 4, image.end());
    if (version < KpartPartTerm::kWideValueVersion)
        Narrow(image, value);
    TstRewriteAsVersion(builder, term, version, image);
}

// The function must have no gate table when the version is below kWideRecordVersion, because the
// records are located by counting back from the end of the image. Later versions get the image
// unchanged.
void TstRewriteFunction(LayoutDbBuilder& builder, KpartFunction& function, std::int32_t version)
{
    TstBytes image = TstImageOf(function);
    if (version < KpartFunction::kWideRecordVersion) {
        // Without a gate table the records end the image, before the presence word 0; each keeps the low
        // 16 bits of its first three values.
        const std::size_t records = image.size() - 4 - std::size_t(function.Records().Count()) * KpartFunction::kRecordSize;
        // Goes from the last record and its third value to the front, so the offsets still to be
        // used stay valid. Each record loses six bytes; the fourth value keeps its full width.
        for (std::int32_t r = function.Records().Count() - 1; r >= 0; --r)
            for (int v = 2; v >= 0; --v)
                Narrow(image, records + std::size_t(r) * KpartFunction::kRecordSize + std::size_t(v) * 4);
    }
    TstRewriteAsVersion(builder, function, version, image);
}

void TstRewriteFuncTerm(LayoutDbBuilder& builder, KpartFuncTerm& term, std::int32_t version)
{
    TstBytes image = TstImageOf(term);
    if (version < KpartFuncTerm::kWideValueVersion) {
        // The two values end 8 and 12 bytes before the image's end (bytes, last value after them).
        Narrow(image, image.size() - 8);
        // The first cut has already shortened the image by two, so 10 here means 12 in the
        // original image. With 20 bytes, the first call cuts at 12, leaving 18, and this one cuts
        // at 8.
        Narrow(image, image.size() - 10);
    }
    TstRewriteAsVersion(builder, term, version, image);
}
