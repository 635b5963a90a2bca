// Older images of design-rule objects: see rule_images.h.
#include "testing/layout/rule_images.h"

#include "model/layout/klay_string_array.h"
#include "model/rules/krul_brd_spec.h"
#include "model/rules/krul_comp_map.h"
#include "model/rules/krul_dsn_rule.h"
#include "model/rules/krul_electrical_net.h"
#include "model/rules/krul_enet_bus.h"
#include "model/rules/krul_enet_grp.h"
#include "model/rules/krul_enet_netclass.h"
#include "model/rules/krul_enet_pair.h"
#include "model/rules/krul_enet_path.h"
#include "model/rules/krul_net.h"
#include "model/rules/krul_net_rule.h"
#include "model/rules/krul_net_rule_grp.h"
#include "model/rules/krul_netclass.h"
#include "model/rules/krul_pair_links.h"
#include "model/rules/krul_pin.h"
#include "model/rules/krul_pinpair.h"
#include "model/rules/krul_pinpair_grp.h"
#include "model/rules/krul_term_groups.h"
#include "model/rules/krul_trc_rule_stk.h"
#include "objectdb/pk_archive.h"
#include "testing/layout/layout_images.h"

#include <cstring>
#include <functional>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Runs the writer against an archive of the object's database and returns what it wrote. The
// helpers below use it both to produce parts of an image and to measure them.
Bytes Captured(const PkObject& object, const std::function<void(PkArchive&)>& write)
{
    return TstCaptured(object.GetDatabase(), write);
}

// Property entries differ in length, so the size is found by writing the list and counting the
// bytes.
std::size_t PropsSize(KlayObject& object)
{
    return Captured(object, [&](PkArchive& a) { object.GetPropList()->Write(a); }).size();
}

// A null text takes 2 bytes, and any other takes its length plus 3. An empty text therefore takes
// 3 bytes and "RES" takes 6; null and empty are not interchangeable in the offsets computed from
// this.
std::size_t StringSize(const char* text)
{
    return text ? 3 + std::strlen(text) : 2;
}

// A word for the count and one per reference: 3 references take 16 bytes, and an empty array still
// takes 4.
std::size_t RefArraySize(std::int32_t count)
{
    return 4 + 4 * static_cast<std::size_t>(count);
}

Bytes DropTail(Bytes bytes, std::size_t n)
{
    // Asking for more bytes than there are gives an empty image, because the clamp keeps the
    // unsigned subtraction from wrapping.
    bytes.resize(bytes.size() - std::min(n, bytes.size()));
    return bytes;
}

// Takes n bytes out that end `fromEnd` bytes before the end.
Bytes Cut(Bytes bytes, std::size_t fromEnd, std::size_t n)
{
    // With 10 bytes, fromEnd 2 and n 3, bytes 5 to 7 go, and 0 to 4 and 8 to 9 stay. Nothing is
    // clamped here, so fromEnd + n must not exceed the size.
    const auto end = bytes.end() - static_cast<std::ptrdiff_t>(fromEnd);
    bytes.erase(end - static_cast<std::ptrdiff_t>(n), end);
    return bytes;
}

Bytes Join(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The range is half open, from included and to excluded. Both must lie within the bytes, with from
// not above to.
Bytes Slice(const Bytes& bytes, std::size_t from, std::size_t to)
{
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.begin() + static_cast<std::ptrdiff_t>(to));
}

// The part of the block that each layout below version 1000 begins with. The order and widths are
// the stored format.
void WriteRecordHead(PkArchive& a, const KrulRuleValueRecord& r)
{
    KlayWriteRef(a, r.dsnRuleStk1);
    KlayWriteRef(a, r.trcRuleStk2);
    KrulWriteWordPairArray(a, r.pairs3);
    KrulWriteWordPairArray(a, r.pairs4);
    for (std::int32_t value : r.ints5to8)
        a.WriteBe<std::int32_t>(value);
    for (std::int16_t value : r.shorts9to10)
        a.WriteBe<std::int16_t>(value);
    for (std::int32_t value : r.ints11to12)
        a.WriteBe<std::int32_t>(value);
}

// The default block in the layout of a version.
void WriteRecord(PkArchive& a, const KrulRuleValueRecord& r, std::int32_t version)
{
    // From 1000 on the record's own writer is used. Older blocks grow in steps: below 815 the head
    // alone, from 815 up to int23, and from 900 also int24 and text25. A block for 850 thus ends
    // after int23.
    if (version >= 1000) {
        r.Write(a);
        return;
    }
    WriteRecordHead(a, r);
    if (version < 815)
        return;
    KparaWriteString(a, r.text13);
    for (float real : {r.real14, r.real15, r.real16})
        a.WriteBe<float>(real);
    a.WriteBe<std::int32_t>(r.int17);
    a.WriteBe<std::int32_t>(r.int18);
    for (float real : {r.real19, r.real20, r.real21, r.real22})
        a.WriteBe<float>(real);
    a.WriteBe<std::int32_t>(r.int23);
    if (version < 900)
        return;
    a.WriteBe<std::int32_t>(r.int24);
    KparaWriteString(a, r.text25);
}

// This image is written out field by field instead of being cut from the current one, because the
// versions differ in the middle, in the default block and the legacy table, as well as at the end.
Bytes DsnRuleImage(KrulDsnRule& r, std::int32_t version)
{
    using T = KrulDsnRule;
    return Captured(r, [&](PkArchive& a) {
        r.GetPropList()->Write(a);
        a.WriteSwapped(r.values2, 4, T::kValueCount2);
        for (std::int32_t value : r.values3to5)
            a.WriteBe<std::int32_t>(value);
        KparaWriteString(a, r.text6);
        KparaWriteStringArray(a, r.strings7);
        KrulWriteQuPadstkArray(a, r.padstacks);
        KparaWriteString(a, r.text9);
        KparaWriteStringArray(a, r.strings10);
        KrulWriteQuTestPadArray(a, r.testPads);
        WriteRecord(a, r.defaults, version);
        KrulWriteRefArray(a, r.owned0);
        // A dictionary that was never created is stored as the null reference -1.
        a.WriteBe<std::int32_t>(r.NetRuleDict() ? r.NetRuleDict()->GetId() : -1);
        a.WriteBe<std::int32_t>(r.RuleUnitDict() ? r.RuleUnitDict()->GetId() : -1);
        for (T::TableId t : {T::TrcRuleStks, T::DsnRuleStks, T::NetRuleGrps, T::NetRuleGrpGrps, T::PinpairGrps,
                             T::PinpairGrpGrps})
            KrulWriteRefArray(a, r.Table(t));
        KlayWriteRef(a, r.enetRoot);
        KrulWriteRefArray(a, r.Table(T::EnetPairs));
        // The legacy table sits between the pair table and the flags, and only up to version 814.
        // Leaving it out or writing it for a later version would shift each field after it.
        if (version <= 814)
            KrulWriteRefArray(a, r.legacyOwned);
        a.WriteBe<std::uint16_t>(r.flags);
        a.WriteBe<std::uint8_t>(r.byte25);
        a.WriteBe<std::uint8_t>(r.byte26);
        KparaWriteWordArray(a, r.words27);
        KrulWriteRefArray(a, r.Table(T::Owned1));
        KlayWriteRef(a, r.owned2);
        KparaWriteWordArray(a, r.words30);
        KlayWriteRef(a, r.owned3);
        // This leaves only the writer lambda: images up to 814 end with owned3, and the bytes
        // captured so far are the result.
        if (version <= 814)
            return;
        for (T::TableId t : {T::EnetBuses, T::Owned4, T::Owned5, T::Owned6, T::Owned7})
            KrulWriteRefArray(a, r.Table(t));
        // From here on the tail grows with the version. Version 901 adds the net classes, 1000
        // also value38, and 1100 also owned8, so an image for 1000 ends with value38.
        if (version >= 901)
            KrulWriteRefArray(a, r.Table(T::Netclasses));
        if (version >= 1000)
            a.WriteBe<std::int32_t>(r.value38);
        if (version >= 1100)
            KrulWriteRefArray(a, r.owned8);
    });
}

Bytes ElectricalNetImage(KrulElectricalNet& net, std::int32_t version)
{
    const Bytes current = TstImageOf(net);
    // Offsets of items 13, 14, 15 and 27 in the current image; items 15 to 26 take 48 bytes.
    const std::size_t at13 = PropsSize(net) + StringSize(net.Name()) + 36;
    // Each offset builds on the one before. With a 2-byte property list, the name "N1", two net
    // rules and one pin pair, item 13 starts at 2 + 5 + 36 = 43, item 14 at 55, item 15 at 63 and
    // item 27 at 111.
    const std::size_t at14 = at13 + RefArraySize(net.netRules.Count());
    const std::size_t at15 = at14 + RefArraySize(net.pinpairs.Count());
    const std::size_t at27 = at15 + 48;
    const Bytes nullRef{0xFF, 0xFF, 0xFF, 0xFF};
    if (version >= 902)
        return current;
    // Versions 900 and 901 have an extra reference before item 27 and lack the last 4 bytes of the
    // current form, so the length stays the same while the tail moves.
    if (version >= 900)
        return Join(Join(Slice(current, 0, at27), nullRef), Slice(current, at27, current.size() - 4));
    // From 815 to 899 the legacy table takes the place of item 14, the pin pairs, and the image
    // ends after item 26.
    if (version >= 815) {
        const Bytes legacy = Captured(net, [&](PkArchive& a) { KrulWriteRefArray(a, net.legacyOwned); });
        return Join(Join(Slice(current, 0, at14), legacy), Slice(current, at15, at27));
    }
    // Before 815 two zero bytes precede item 13, both reference arrays are kept, and of the 48
    // bytes from item 15 on only the first 4 remain.
    return Join(Join(Join(Slice(current, 0, at13), Bytes{0, 0}), Slice(current, at13, at15)),
                Slice(current, at15, at15 + 4));
}

// The pin's property list as the 1100 form stores it: without the pin-direction property.
Bytes PinPropsOf1100(KrulPin& pin)
{
    // The list is walked twice because the count is stored ahead of the entries and must already
    // leave out the direction property. Both passes have to apply the same test.
    return Captured(pin, [&](PkArchive& a) {
        std::uint16_t count = 0;
        for (const KlayPropEntry* entry = pin.GetPropList()->First(); entry; entry = entry->Next())
            count += entry->Id() == KrulPropPinDirection ? 0 : 1;
        a.WriteBe<std::uint16_t>(count);
        for (const KlayPropEntry* entry = pin.GetPropList()->First(); entry; entry = entry->Next())
            if (entry->Id() != KrulPropPinDirection)
                entry->Write(a);
    });
}

Bytes PinImage(KrulPin& pin, std::int32_t version)
{
    const Bytes current = TstImageOf(pin);
    // A junction's 16 bytes close the image, so for a junction the cuts below have to end 16 bytes
    // before the end instead of at the end.
    const std::size_t after = pin.IsJunction() ? 16 : 0;   // the junction's own members
    constexpr std::size_t kLinks = 12;
    Bytes image = current;
    // Only version 1100 itself gets the reduced property list, which is swapped in behind the 12
    // bytes of links.
    if (version == 1100)
        image = Join(Join(Slice(current, 0, kLinks), PinPropsOf1100(pin)),
                     Slice(current, kLinks + PropsSize(pin), current.size()));
    // The text lies behind the 8 bytes that are cut next, so it has to go first. For a junction
    // with a null text at version 814, 2 bytes and then 8 are removed, both directly in front of
    // the last 16.
    if (version < 900)
        image = Cut(image, after, StringSize(pin.text12.Text()));
    if (version < 815)
        image = Cut(image, after, 8);
    return image;
}

Bytes EnetPairImage(KrulEnetPair& pair, std::int32_t version)
{
    const Bytes current = TstImageOf(pair);
    if (version >= 1100)
        return current;
    // The form shrinks from its end: below 1100 it loses the differential pin pair array and a
    // word, and below 902 another word. Below 815 just the property list and 8 bytes remain, which
    // are taken from the current image afresh.
    Bytes image = DropTail(current, RefArraySize(pair.diffPairPinpairs.Count()) + 4);
    if (version >= 902)
        return image;
    image = DropTail(image, 4);
    if (version >= 815)
        return image;
    return Slice(current, 0, PropsSize(pair) + 8);
}

Bytes NetImage(KrulNet& net, std::int32_t version)
{
    if (version >= 1100)
        return TstImageOf(net);
    // The current image ends in 10 bytes of counts. They are replaced by three 16-bit counts, 6
    // bytes, so the old form is 4 bytes shorter. A count above 65535 would keep only its low 16
    // bits.
    Bytes image = DropTail(TstImageOf(net), 10);
    const Bytes counts = Captured(net, [&](PkArchive& a) {
        a.WriteBe<std::uint16_t>(static_cast<std::uint16_t>(net.funcTermCount));
        a.WriteBe<std::uint16_t>(static_cast<std::uint16_t>(net.compTermCount));
        a.WriteBe<std::uint16_t>(net.busCount);
    });
    return Join(image, counts);
}

Bytes EnetPinpairGrpImage(KrulEnetPinpairGrp& group, std::int32_t version)
{
    // The reverse of EmptyBefore: this class stored its members up to 814, and nothing from 815
    // on.
    if (version >= 815)
        return {};
    return Captured(group, [&](PkArchive& a) {
        group.GetPropList()->Write(a);
        KparaWriteString(a, group.name);
        KrulWriteRefArray(a, group.refs);
    });
}

// The classes whose members are all stored from one version on: before it they store nothing.
bool EmptyBefore(const PkObject& object, std::int32_t version)
{
    switch (object.GetClassId()) {
    case KrulClassSkewgroup:
    case KrulClassNettermgroup:
    case KrulClassEnetPath:
    case KrulClassItempair:
    case KrulClassActivepinpair:
    case KrulClassEnetDiffpairrouting:
    case KrulClassEnetDiffpinpair: return version < 815;
    case KrulClassEnetNetclass: return version < 900;
    case KrulClassEnetBus: return version < 901;
    case KrulClassNetclass: return version < 900;
    default: return false;
    }
}

}  // namespace

// Returns the fields without the object word, as TstRewriteAsVersion expects them. The order
// matters: classes that stored nothing leave first, then those with a function of their own, and
// the rest is cut from the current image. An object that no case matches comes back in its current
// form.
std::vector<std::uint8_t> TstRuleImageBefore(PkObject& object, std::int32_t version)
{
    if (EmptyBefore(object, version))
        return {};
    if (auto* rule = dynamic_cast<KrulDsnRule*>(&object))
        return DsnRuleImage(*rule, version);
    if (auto* net = dynamic_cast<KrulElectricalNet*>(&object))
        return ElectricalNetImage(*net, version);
    if (auto* pin = dynamic_cast<KrulPin*>(&object))
        return PinImage(*pin, version);
    if (auto* pair = dynamic_cast<KrulEnetPair*>(&object))
        return EnetPairImage(*pair, version);
    if (auto* net = dynamic_cast<KrulNet*>(&object))
        return NetImage(*net, version);
    if (auto* group = dynamic_cast<KrulEnetPinpairGrp*>(&object))
        return EnetPinpairGrpImage(*group, version);
    const Bytes current = TstImageOf(object);
    // The old form keeps only the property list, followed by 8 bytes of 0xFF, which read as two
    // null references, and 24 zero bytes.
    if (auto* enetPinpair = dynamic_cast<KrulEnetPinpair*>(&object); enetPinpair && version < 900) {
        Bytes image = Slice(current, 0, PropsSize(*enetPinpair));
        image.insert(image.end(), 8, 0xFF);
        image.insert(image.end(), 24, 0);
        return image;
    }
    // The cuts add up from the end inwards. At version 814 a rule with two kept17 references loses
    // 4 bytes, then 4 + 12, so 20 in all.
    if (auto* rule = dynamic_cast<KrulNetRule*>(&object)) {
        Bytes image = version < 900 ? DropTail(current, 4) : current;
        return version < 815 ? DropTail(image, 4 + RefArraySize(rule->kept17.Count())) : image;
    }
    if (dynamic_cast<KrulPinpair*>(&object)) {
        Bytes image = version < 900 ? DropTail(current, 4) : current;
        return version < 815 ? DropTail(image, 4) : image;
    }
    // With three pair members, versions below 1100 lose 28 + 12 = 40 bytes, and those below 900
    // lose 16 more.
    if (auto* group = dynamic_cast<KrulPinpairGrp*>(&object)) {
        Bytes image = version < 1100 ? DropTail(current, 28 + 4 * std::size_t(group->pairMembers.Count())) : current;
        return version < 900 ? DropTail(image, 16) : image;
    }
    // In effect this covers 900 to 902, because older net classes were already answered as empty
    // above.
    if (object.GetClassId() == KrulClassNetclass && version < 903)
        return DropTail(current, 2);
    if (object.GetClassId() == KrulClassTrcRuleStk && version < 902)
        return DropTail(current, 2);
    // Here the difference is at the front: the old form has no property list and starts with the
    // member after it.
    if (auto* map = dynamic_cast<KrulCompMap*>(&object); map && version < 815)
        return Slice(current, PropsSize(*map), current.size());
    if (object.GetClassId() == KrulClassCompMapComp && version < 815)
        return DropTail(current, 4);
    // The string pairs close the image and vary in length, so they are written once just to learn
    // how much to drop.
    if (auto* spec = dynamic_cast<KrulBrdSpec*>(&object); spec && version < 800)
        return DropTail(current, Captured(*spec, [&](PkArchive& a) {
                                     KrulWriteStringPairArray(a, spec->stringPairs);
                                 }).size());
    return current;
}
