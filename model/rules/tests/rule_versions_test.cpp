// The stored forms of the rule classes at every version they branch on: an image as that version stored it
// loads, and written back it takes the current form, byte for byte, with the defaults of the members the
// older form lacks and the conversions of older values (W13 0 → -1, a pair value 3 → 9, 0 → -1 in pin-pair
// groups, "io" → property 190, 16-bit counts read unsigned).
#include "rules_test_support.h"

#include "model/rules/krul_class_ids.h"
#include "model/rules/krul_dsn_rule.h"
#include "model/rules/krul_electrical_net.h"
#include "model/rules/krul_enet_grp.h"
#include "model/rules/krul_net.h"
#include "model/rules/krul_net_rule.h"
#include "model/rules/krul_pin.h"
#include "model/rules/krul_rule_props.h"
#include "model/rules/krul_trc_rule_stk.h"
#include "model/rules/krul_value_record.h"

namespace {

// One row of the table. `stored` goes into a database as an image of `classId` at `version`, and
// `written` is what the loaded object must write back. An empty `stored` is an image with no
// fields, so everything in `written` then comes from defaults; an empty `written` expects the
// object to write no fields. `name` is also the key by which the test finds a row again, and the
// first match wins, so names have to be unique.
struct VersionCase {
    const char* name;
    std::int32_t classId;
    std::int32_t version;
    Bytes stored;
    Bytes written;
};

Bytes B(const BeBytes& b)
{
    return b.Bytes();
}

// Joins both parts in a fresh builder and leaves them as they were, which lets one constant piece
// such as pin850 serve as a stored form and as the start of several expected ones.
BeBytes Cat(const BeBytes& a, const BeBytes& b)
{
    return BeBytes().Raw(a).Raw(b);
}

// References to no object: -1 is the identifier that loads as null.
BeBytes Refs(int n)
{
    BeBytes b;
    for (int i = 0; i < n; ++i)
        b.I32(-1);
    return b;
}

// Net rules: members 1 to 15 with a W13, a property list as given, W1 = 0.5.
BeBytes NetRuleHead(std::int32_t w13, const BeBytes& props)
{
    // The bytes shared by every net-rule row. Only W13 and the property list vary, because those
    // are the two parts that a load converts: 814 and 850 turn a W13 of 0 into -1, while 900 keeps
    // the 0.
    BeBytes b;
    b.I32(-1).Raw(props).I32(-1).I32(0).I32(-1).I32(0).I32(-1).I32(-1).U32(0).Text("N1").U16(0);
    F32(b, 0.5f);
    // W2 to W12 each hold their own number, so a member read from the wrong place or written out
    // of order shows up in the byte comparison. The H values below work the same way.
    for (int w = 2; w <= 12; ++w)
        b.I32(w);
    b.I32(w13).I32(-1);
    for (int h = 1; h <= 8; ++h)
        b.U16(static_cast<std::uint16_t>(h));
    return b.U16(0).U16(0);
}

BeBytes ParallelLengthNumber()
{
    // The older form of the property: value type 3, a float, with 0xFF as the signed exponent -1.
    // 15 x 10^-1 mm is 1.5 mm, which loads as 150000, so one millimetre is 100000 units.
    BeBytes b;
    b.U16(1).U16(static_cast<std::uint16_t>(kPropParallel)).U8(3).U8(0xFF);
    return F32(b, 15.0f);   // 15 x 10^-1 mm
}

BeBytes ParallelLengthWord()
{
    // The same length after conversion: value type 2, an integer, already in database units. The
    // exponent byte stays 0xFF, so only the type and the four value bytes differ from the number
    // form.
    return BeBytes().U16(1).U16(static_cast<std::uint16_t>(kPropParallel)).U8(2).U8(0xFF).I32(150000);
}

BeBytes NetclassHead(bool zero)
{
    // With `zero` set this is what a net class writes after loading an image with no fields;
    // otherwise members carry their own position as value. The reference at position 10 is -1 in
    // both, since null is its default as well.
    BeBytes b;
    b.U16(0).Text(zero ? "" : "NC");
    for (int i = 3; i <= 7; ++i)
        b.I32(zero ? 0 : i);
    b.U16(0).I32(zero ? 0 : 9).I32(-1).I32(zero ? 0 : 11).U16(zero ? 0 : 12).U16(zero ? 0 : 13);
    b.I32(zero ? 0 : 14).I32(zero ? 0 : 15);
    for (float real : {16.0f, 17.0f, 18.0f})
        F32(b, zero ? 0.0f : real);
    // Position 19 holds all ones, which checks that a 16-bit value with its top bit set comes back
    // unchanged.
    return b.U16(zero ? 0 : 0xFFFF).U16(zero ? 0 : 20);
}

// E1 to E10, -1 unset, 0 zero or distinct values.
BeBytes EnetValues(int kind)
{
    BeBytes b;
    // Reals and integers need separate writers even for the unset value: -1.0f is stored as
    // BF800000, the integer -1 as FFFFFFFF. A member of the wrong type therefore fails the
    // comparison in the default rows too.
    auto real = [&](float value) { F32(b, kind < 0 ? -1.0f : kind == 0 ? 0.0f : value); };
    auto integer = [&](std::int32_t value) { b.I32(kind < 0 ? -1 : kind == 0 ? 0 : value); };
    // The comma operator evaluates from left to right, so the bytes are appended in the order E1
    // to E10.
    real(1), real(2), real(3), integer(4), integer(5), real(6), real(7), real(8), real(9), integer(10);
    return b;
}

BeBytes EnetPairHead()
{
    return Cat(BeBytes().U16(0).I32(-1).I32(-1).Text("P").U32(0).U32(0).U16(0), EnetValues(1));
}

BeBytes EnetPairDefaults()
{
    // What a pair of 814 gains after its two references: no name, empty lists, unset values, and
    // then the members added later. The 9 is the default of the value that follows E10, and it is
    // also what a stored 3 becomes in the 850 row.
    return Cat(BeBytes().U16(0).U32(0).U32(0).U16(0), EnetValues(-1)).I32(9).I32(-1).U32(0).I32(-1);
}

BeBytes PinHead(const BeBytes& props)
{
    // The whole pin image of 814. Later forms only append to it: two integers by 850, then a
    // string by 1000. The property list is a parameter because the direction rows differ in
    // nothing else.
    return Cat(Refs(3).Raw(props), BeBytes().Text("F").Text("T").I32(7).U16(8).U16(0));
}

BeBytes TextProp(std::int16_t id, const std::string& text)
{
    // A property list with one text entry: count, identifier, value type 1, a zero byte, a 16-bit
    // length and the characters without a terminator. "input" gives 2 + 2 + 2 + 2 + 5 = 13 bytes.
    // The length is cut to 16 bits, so the text has to be shorter than 65536 characters.
    BeBytes b;
    b.U16(1).U16(static_cast<std::uint16_t>(id)).U8(1).U8(0).U16(static_cast<std::uint16_t>(text.size()));
    for (char c : text)
        b.U8(static_cast<std::uint8_t>(c));
    return b;
}

BeBytes PinpairHead()
{
    // The complete pin pair of 814. The 850 form adds one integer and the current form a further
    // one, with defaults 0 and -1.
    BeBytes b;
    b.U16(0).I32(2).I32(3);
    for (float real : {4.0f, 5.0f, 6.0f, 7.0f})
        F32(b, real);
    return b.Raw(Refs(3)).U16(1).U16(0);
}

// A pin pair of zeros and no references: the pin-pair part that an older electrical-net pin pair lacks.
BeBytes ZeroPinpairHead()
{
    // Expected for the electrical-net pin pair of 850, whose stored image has a property list, two
    // references and six integers of 77. None of the 77s may reach the written form, which is why
    // everything here is zero or null.
    BeBytes b;
    b.U16(0).I32(0).I32(0);
    for (int i = 0; i < 4; ++i)
        F32(b, 0.0f);
    return b.Raw(Refs(3)).U16(0).U16(0);
}

BeBytes PinpairGrpHead(std::int32_t value4, float real5)
{
    // The fourth and fifth values are parameters because the group of 899 stores 0 and 0.0 there
    // and must write -1 and -1.0, while the group of 1000 keeps its zeros.
    BeBytes b;
    b.U16(0).Text("G").U32(0).I32(value4);
    return F32(b, real5).U16(6).U16(0);
}

BeBytes PinpairGrpMiddle(bool stored)
{
    // Values 8 to 11, which 1000 stores and 899 lacks. Unset is -1 for both the integers and the
    // reals.
    BeBytes b;
    b.I32(stored ? 8 : -1).I32(stored ? 9 : -1);
    F32(b, stored ? 10.0f : -1.0f);
    return F32(b, stored ? 11.0f : -1.0f);
}

BeBytes PinpairGrpTail()
{
    // Both stored group forms end before these members, so the bytes are always the defaults.
    BeBytes b;
    b.I32(0).I32(-1).U32(0).I32(0).I32(0);
    F32(b, 0.0f);
    return F32(b, 0.0f);
}

BeBytes EnetHead()
{
    // Items 1 to 12, the same in every electrical-net row. Past them the layouts part: 814 has a
    // text here ("gone" in its row) that is read over and never written back, while later forms go
    // straight on to the two arrays.
    BeBytes b;
    b.U16(0).Text("E").U16(3).U16(1).I32(5).I32(6).I32(7);
    for (float real : {8.0f, 9.0f, 10.0f, 11.0f, 12.0f})
        F32(b, real);
    return b;
}

// Electrical-net items 15 to 26 (stored values, or the defaults), with item 26 as given.
BeBytes EnetMiddle(bool stored, std::int32_t item26)
{
    // Item 26 is passed in because its conversion depends on value and version: a 3 stored by 850
    // becomes 9, a 4 stored by 850 stays 4, and a 3 stored by 901 stays 3. Where 814 stores none,
    // the default is 9.
    BeBytes b;
    b.I32(-1);
    auto real = [&](float value) { F32(b, stored ? value : -1.0f); };
    real(16), real(17), real(18), real(19);
    b.I32(stored ? 20 : -1);
    real(21);
    b.I32(stored ? 22 : -1);
    real(23), real(24);
    return b.I32(-1).I32(item26);
}

BeBytes EnetTail(bool stored)
{
    // Items 27 to 31, stored by the 901 row and defaulted for the older ones. That row has a -1 in
    // front of item 27, which the written form does not have; the written form ends with a -1
    // after item 31 instead.
    return BeBytes().I32(stored ? 27 : -1).I32(stored ? 28 : -1).Text(stored ? "t29" : "").I32(stored ? 30 : -1)
        .Text(stored ? "t31" : "");
}

// The design rule in the layout of `layout`, holding the values that version `present` stores (the
// defaults for the others); `legacy` is the identifier in the extra array of layouts up to 814.
BeBytes DsnRuleImage(std::int32_t layout, std::int32_t present, std::int32_t legacy)
{
    // The two versions are separate so that one function makes both columns. DsnRuleImage(899,
    // 899, ...) is the stored image, and DsnRuleImage(1100, 899, ...) is the expected one: every
    // block of the current layout, with "t13" to 23 kept, 24 replaced by -1 and 38 by 0. `layout`
    // decides whether a block exists, `present` only what it holds.
    BeBytes b;
    b.U16(0);
    for (int i = 1; i <= 33; ++i)
        b.I32(i);
    b.I32(3).I32(4).I32(5).Text("six").U32(1).Text("s7");
    b.U32(1).U16(1).U16(2).Text("a").U16(0).U16(5).U16(6);
    b.U16(0).U32(0).U32(1).Text("x").Text("y").U16(3).U16(4);
    // The default block.
    b.I32(-1).I32(-1).U32(1).I32(1).I32(2).U32(0).I32(5).I32(6).I32(7).I32(8).U16(9).U16(10).I32(11).I32(12);
    // Members 13 to 23 of the default block came with 815, so the 814 and 899 rows lie on either
    // side of this branch.
    if (layout >= 815) {
        const bool has = present >= 815;
        b.Text(has ? "t13" : "");
        for (float real : {14.0f, 15.0f, 16.0f})
            F32(b, has ? real : -1.0f);
        b.I32(has ? 17 : -1).I32(has ? 18 : -1);
        for (float real : {19.0f, 20.0f, 21.0f, 22.0f})
            F32(b, has ? real : -1.0f);
        b.I32(has ? 23 : -1);
    }
    if (layout >= 900)
        b.I32(present >= 900 ? 24 : -1).Text(present >= 900 ? "t25" : "");
    if (layout >= 1000)
        b.Raw(Refs(3));
    b.U32(0).I32(-1).I32(-1).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0).I32(-1).U32(0);
    // One entry in the extra array, naming the object placed before the rows are made. The current
    // layout has no such array, so the identifier is absent from the expected bytes although the
    // loaded rule still holds the object.
    if (layout <= 814)
        b.U32(1).I32(legacy);
    b.U16(1).U8(25).U8(26).U32(1).I32(27).U32(0).I32(-1).U32(0).I32(-1);
    // An image of 814 ends here; everything after this point is default in its written form.
    if (layout <= 814)
        return b;
    b.U32(0).U32(0).U32(0).U32(0).U32(0);
    // The 899 and 999 rows differ in this list as well as in members 24 and 25.
    if (layout >= 901)
        b.U32(0);
    // The default is 0 here, unlike the -1 of the numeric members above.
    if (layout >= 1000)
        b.I32(present >= 1000 ? 38 : 0);
    if (layout >= 1100)
        b.U32(0);
    return b;
}

// Builds the table once the identifier of the old trace rule stack is known, since the electrical
// net of 850 and the design rule of 814 store a reference to it. The other design-rule rows
// receive it too, but their layouts do not write it.
std::vector<VersionCase> Cases(std::int32_t legacy)
{
    const BeBytes noProps = BeBytes().U16(0);
    // W13 is 0 in these bytes. The 850 row must write it as -1, whereas the 900 row stores the
    // same bytes plus one reference and must keep the 0, which pins down where the conversion
    // ends.
    const BeBytes netRule850 = Cat(NetRuleHead(0, noProps), BeBytes().I32(-1).U32(0));
    const BeBytes netclass901 = NetclassHead(false);
    // Holds a pair value of 3 that has to survive, in contrast to the 850 row, where 3 becomes 9.
    const BeBytes pair950 = Cat(EnetPairHead(), BeBytes().I32(3).I32(19));
    const BeBytes bus901 = Cat(BeBytes().U16(0).Text("B").U16(0), EnetValues(1)).U32(0).U32(0).U32(0).Text("bt");
    const BeBytes pin850 = Cat(PinHead(noProps), BeBytes().I32(10).I32(11));
    // The junction's own fields follow the pin part. At 814 that pin part is the short one, so
    // writing back has to insert the three newer pin members between the two parts rather than
    // append them.
    const BeBytes junctionPart = Refs(3).U16(3).U16(5);
    // The pin rows cover the direction by version. At 1000 an "io" of "input" turns into the
    // built-in property with "INPUT", and "sideways", which names no direction, removes the
    // property; a built-in property that says "sideways" is left alone. At 1201 "io" is an
    // ordinary property and stays.
    return {
        {"net rule 814", KrulClassNetRule, 814, B(NetRuleHead(0, ParallelLengthNumber())),
         B(Cat(NetRuleHead(-1, ParallelLengthWord()), BeBytes().I32(-1).U32(0).I32(-1)))},
        {"net rule 850", KrulClassNetRule, 850, B(netRule850),
         B(Cat(NetRuleHead(-1, noProps), BeBytes().I32(-1).U32(0).I32(-1)))},
        {"net rule 900", KrulClassNetRule, 900,
         B(Cat(netRule850, BeBytes().I32(-1))), B(Cat(netRule850, BeBytes().I32(-1)))},
        {"net class 899", KrulClassNetclass, 899, {}, B(NetclassHead(true).U16(0))},
        {"net class 901", KrulClassNetclass, 901, B(netclass901), B(Cat(netclass901, BeBytes().U16(0)))},
        {"net class 903", KrulClassNetclass, 903, B(Cat(netclass901, BeBytes().U16(0x0440))),
         B(Cat(netclass901, BeBytes().U16(0x0440)))},
        {"skew group 814", KrulClassSkewgroup, 814,
         {}, B(BeBytes().U16(0).U16(0).U32(0).I32(0).I32(0).I32(0).I32(0).I32(0).I32(0))},
        {"net-terminal group 814", KrulClassNettermgroup, 814, {}, B(BeBytes().U16(0).U32(0))},
        {"electrical-net path 814", KrulClassEnetPath, 814, {},
         B(BeBytes().U16(0).U16(0).U32(0).U32(0).U32(0).U16(0).I32(0).I32(0).I32(0).I32(0).I32(0).I32(0))},
        {"routing 814", KrulClassEnetDiffpairrouting, 814, {}, B(BeBytes().U16(0).I32(-1).I32(-1))},
        {"active pin pair 814", KrulClassActivepinpair, 814, {}, B(BeBytes().U16(0).I32(-1).I32(-1))},
        {"differential pin pair 814", KrulClassEnetDiffpinpair, 814, {}, B(BeBytes().U16(0).I32(-1).I32(-1).I32(0))},
        {"item pair 814", KrulClassItempair, 814, {}, B(BeBytes().U16(0).I32(-1).I32(-1).I32(0).I32(0))},
        {"pair 814", KrulClassEnetPair, 814, B(BeBytes().U16(0).I32(-1).I32(-1)),
         B(Cat(BeBytes().U16(0).I32(-1).I32(-1), EnetPairDefaults()))},
        {"pair 850", KrulClassEnetPair, 850, B(Cat(EnetPairHead(), BeBytes().I32(3))),
         B(Cat(EnetPairHead(), BeBytes().I32(9).I32(-1).U32(0).I32(-1)))},
        {"pair 950", KrulClassEnetPair, 950, B(pair950), B(Cat(pair950, BeBytes().U32(0).I32(-1)))},
        {"pair 1100", KrulClassEnetPair, 1100, B(Cat(pair950, BeBytes().U32(0).I32(-1))),
         B(Cat(pair950, BeBytes().U32(0).I32(-1)))},
        {"electrical-net class 899", KrulClassEnetNetclass, 899, {},
         B(Cat(BeBytes().U16(0).U16(0).U16(0), EnetValues(0)).I32(0).U16(0).I32(0).I32(0).U16(0).U16(0).I32(0).U16(0))},
        {"bus 900", KrulClassEnetBus, 900,
         {}, B(Cat(BeBytes().U16(0).U16(0).U16(0), EnetValues(0)).U32(0).U32(0).U32(0).U16(0))},
        {"bus 901", KrulClassEnetBus, 901, B(bus901), B(bus901)},
        {"pin-pair group of electrical nets 814", KrulClassEnetPinpairGrp, 814,
         B(BeBytes().U16(0).Text("G").U32(1).I32(-1)), {}},
        {"pin-pair group of electrical nets 815", KrulClassEnetPinpairGrp, 815, {}, {}},
        {"net 1000", KrulClassNet, 1000, B(BeBytes().I32(-1).U16(0).Text("N").U16(4).U16(0xFFFF).U16(0xFFFF).U16(2)),
         B(BeBytes().I32(-1).U16(0).Text("N").U16(4).U32(65535).U32(65535).U16(2))},
        {"net 1100", KrulClassNet, 1100, B(BeBytes().I32(-1).U16(0).Text("N").U16(4).U32(70000).U32(3).U16(2)),
         B(BeBytes().I32(-1).U16(0).Text("N").U16(4).U32(70000).U32(3).U16(2))},
        {"pin 814", KrulClassPin, 814, B(PinHead(noProps)), B(Cat(PinHead(noProps), BeBytes().I32(0).I32(0).U16(0)))},
        {"pin 850", KrulClassPin, 850, B(pin850), B(Cat(pin850, BeBytes().U16(0)))},
        {"pin 1000, io input", KrulClassPin, 1000,
         B(Cat(PinHead(TextProp(kPropIo, "input")), BeBytes().I32(10).I32(11).U16(0))),
         B(Cat(PinHead(TextProp(KrulPropPinDirection, "INPUT")), BeBytes().I32(10).I32(11).U16(0)))},
        {"pin 1000, io of no direction", KrulClassPin, 1000,
         B(Cat(PinHead(TextProp(kPropIo, "sideways")), BeBytes().I32(10).I32(11).U16(0))),
         B(Cat(pin850, BeBytes().U16(0)))},
        {"pin 1000, the built-in direction left as it is", KrulClassPin, 1000,
         B(Cat(PinHead(TextProp(KrulPropPinDirection, "sideways")), BeBytes().I32(10).I32(11).U16(0))),
         B(Cat(PinHead(TextProp(KrulPropPinDirection, "sideways")), BeBytes().I32(10).I32(11).U16(0)))},
        {"pin 1201, io kept", KrulClassPin, 1201,
         B(Cat(PinHead(TextProp(kPropIo, "input")), BeBytes().I32(10).I32(11).U16(0))),
         B(Cat(PinHead(TextProp(kPropIo, "input")), BeBytes().I32(10).I32(11).U16(0)))},
        {"pin 1100, written without the direction", KrulClassPin, 1100,
         B(Cat(PinHead(TextProp(KrulPropPinDirection, "GND")), BeBytes().I32(10).I32(11).Text("p"))),
         B(Cat(pin850, BeBytes().Text("p")))},
        {"junction 814", KrulClassJunction, 814, B(Cat(PinHead(noProps), junctionPart)),
         B(Cat(Cat(PinHead(noProps), BeBytes().I32(0).I32(0).U16(0)), junctionPart))},
        {"pin pair 814", KrulClassPinpair, 814, B(PinpairHead()), B(Cat(PinpairHead(), BeBytes().I32(0).I32(-1)))},
        {"pin pair 850", KrulClassPinpair, 850, B(Cat(PinpairHead(), BeBytes().I32(13))),
         B(Cat(PinpairHead(), BeBytes().I32(13).I32(-1)))},
        {"electrical-net pin pair 850", KrulClassEnetPinpair, 850,
         B(BeBytes().U16(0).I32(-1).I32(-1).I32(77).I32(77).I32(77).I32(77).I32(77).I32(77)),
         B(Cat(ZeroPinpairHead(), BeBytes().I32(0).I32(-1)))},
        {"pin-pair group 899", KrulClassPinpairGrp, 899, B(PinpairGrpHead(0, 0.0f)),
         B(Cat(Cat(PinpairGrpHead(-1, -1.0f), PinpairGrpMiddle(false)), PinpairGrpTail()))},
        {"pin-pair group 1000", KrulClassPinpairGrp, 1000, B(Cat(PinpairGrpHead(0, 0.0f), PinpairGrpMiddle(true))),
         B(Cat(Cat(PinpairGrpHead(0, 0.0f), PinpairGrpMiddle(true)), PinpairGrpTail()))},
        {"electrical net 814", KrulClassElectricalNet, 814,
         B(Cat(EnetHead(), BeBytes().Text("gone").U32(0).U32(0).I32(-1))),
         B(Cat(Cat(Cat(EnetHead(), BeBytes().U32(0).U32(0)), EnetMiddle(false, 9)), EnetTail(false)).I32(-1))},
        {"electrical net 850", KrulClassElectricalNet, 850,
         B(Cat(Cat(EnetHead(), BeBytes().U32(0).U32(1).I32(legacy)), EnetMiddle(true, 3))),
         B(Cat(Cat(Cat(EnetHead(), BeBytes().U32(0).U32(0)), EnetMiddle(true, 9)), EnetTail(false)).I32(-1))},
        {"electrical net 850, item 26 of 4", KrulClassElectricalNet, 850,
         B(Cat(Cat(EnetHead(), BeBytes().U32(0).U32(0)), EnetMiddle(true, 4))),
         B(Cat(Cat(Cat(EnetHead(), BeBytes().U32(0).U32(0)), EnetMiddle(true, 4)), EnetTail(false)).I32(-1))},
        {"electrical net 901", KrulClassElectricalNet, 901,
         B(Cat(Cat(Cat(EnetHead(), BeBytes().U32(0).U32(0)), EnetMiddle(true, 3)),
               Cat(BeBytes().I32(-1), EnetTail(true)))),
         B(Cat(Cat(Cat(EnetHead(), BeBytes().U32(0).U32(0)), EnetMiddle(true, 3)), EnetTail(true)).I32(-1))},
        {"trace rule stack 901", KrulClassTrcRuleStk, 901,
         B(BeBytes().Text("T").U32(1).I32(1).I32(2).I32(3).I32(4).I32(5).U16(2).U16(1)),
         B(BeBytes().Text("T").U32(1).I32(1).I32(2).I32(3).I32(4).I32(5).U16(2).U16(1).U16(0))},
        {"design rule 814", KrulClassDsnRule, 814,
         B(DsnRuleImage(814, 814, legacy)), B(DsnRuleImage(1100, 814, legacy))},
        {"design rule 899", KrulClassDsnRule, 899,
         B(DsnRuleImage(899, 899, legacy)), B(DsnRuleImage(1100, 899, legacy))},
        {"design rule 999", KrulClassDsnRule, 999,
         B(DsnRuleImage(999, 999, legacy)), B(DsnRuleImage(1100, 999, legacy))},
        {"design rule 1000", KrulClassDsnRule, 1000,
         B(DsnRuleImage(1000, 1000, legacy)), B(DsnRuleImage(1100, 1000, legacy))},
        {"design rule 1100", KrulClassDsnRule, 1100,
         B(DsnRuleImage(1100, 1100, legacy)), B(DsnRuleImage(1100, 1100, legacy))},
    };
}

}  // namespace

TEST_F(RulesFileTest, EveryVersionLoadsAndWritesTheCurrentForm)
{
    std::vector<VersionCase> cases;
    std::vector<std::int32_t> ids;
    std::int32_t legacy = -1;
    Build([&](LayoutDbBuilder& builder) {
        // A trace rule stack with a name and no records, there only to be referred to by the older
        // images.
        const Bytes stack = BeBytes().Text("OLD").U32(0).U16(0).U16(0).U16(0);
        // It has to be placed before the table is built, because the rows contain its identifier.
        legacy = builder.Base().PlaceImage(KrulClassTrcRuleStk, 1201, stack);
        cases = Cases(legacy);
        // ids[i] belongs to cases[i]; the loop and the look-up below both rely on the equal order.
        for (const VersionCase& c : cases)
            ids.push_back(builder.Base().PlaceImage(c.classId, c.version, c.stored));
    }, true);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        PkObject* object = m_open->ObjectOfId(ids[i]);
        ASSERT_NE(object, nullptr);
        // Loading converts the members but leaves the object's version at the one it was stored
        // with.
        EXPECT_EQ(object->GetVersion(), cases[i].version);
        // The rows hold five different design-rule versions, so the value follows the load just
        // done. It has to be checked before the next row loads another one.
        if (cases[i].classId == KrulClassDsnRule) {
            EXPECT_EQ(KrulCurrentRuleVersion, cases[i].version);   // the default block read in its layout
        }
        EXPECT_EQ(TstImageOf(*object), cases[i].written);
    }
    // What the conversions left in memory.
    auto id = [&](const char* name) {
        // Gives -1 for a name that is not in the table, so a renamed row must be renamed in the
        // checks below as well.
        for (std::size_t i = 0; i < cases.size(); ++i)
            if (std::string(cases[i].name) == name)
                return ids[i];
        return -1;
    };
    auto* rule = Object<KrulNetRule>(id("net rule 814"));
    EXPECT_EQ(KrulPropMaxParallelLength(rule), 150000);
    // The stored 0xFFFF has to widen to 65535; read as a signed 16-bit value it would become -1.
    EXPECT_EQ(Object<KrulNet>(id("net 1000"))->funcTermCount, 65535u);
    // Converting "io" changes what the object would store, so it counts as modified. At 1201
    // nothing is converted and the mark stays off.
    EXPECT_TRUE(Modified(id("pin 1000, io input")));
    EXPECT_FALSE(Modified(id("pin 1201, io kept")));
    auto* pin1100 = Object<KrulPin>(id("pin 1100, written without the direction"));
    ASSERT_NE(pin1100->FindPropById(KrulPropPinDirection), nullptr);   // written without it, kept in memory
    EXPECT_STREQ(pin1100->FindPropById(KrulPropPinDirection)->Text(), "GND");
    EXPECT_EQ(Object<KrulJunction>(id("junction 814"))->GetJunctionFlag(), 1);
    // The name is read from the 814 image although this class writes no fields, and the difference
    // between the two forms does not mark the object as modified.
    EXPECT_STREQ(Object<KrulEnetPinpairGrp>(id("pin-pair group of electrical nets 814"))->name.Text(), "G");
    EXPECT_FALSE(Modified(id("pin-pair group of electrical nets 814")));
    // Loading an electrical net of 850 deletes nothing: the dropped array's objects stay, owned by the net.
    auto* net850 = Object<KrulElectricalNet>(id("electrical net 850"));
    EXPECT_EQ(net850->legacyOwned.Count(), 1);
    EXPECT_NE(Object<KrulTrcRuleStk>(legacy), nullptr);
    EXPECT_FALSE(Modified(id("electrical net 850")));
    // The design rule of 814 keeps the objects of its extra array, owned by it.
    auto* rule814 = Object<KrulDsnRule>(id("design rule 814"));
    // Asserted rather than expected, because the next line reads entry 0.
    ASSERT_EQ(rule814->legacyOwned.Count(), 1);
    EXPECT_EQ(rule814->legacyOwned.ObjectAt(0), Object<KrulTrcRuleStk>(legacy));
}
