// Stored images of design-rule objects as older versions wrote them, made from an object's current members,
// for the builder to place over the object's image (TstRewriteAsVersion) in tests, fuzz seeds and the
// damaged-database tests:
//
//   TstRewriteAsVersion(builder, *netRule, 814, TstRuleImageBefore(*netRule, 814));
//
// Members that the older layout lacks are left out; the differences of the classes whose older layouts
// carry something else in their place:
//   design rule        up to 814: the default block without items 13-28, a reference array (the object's
//                      legacyOwned) after the electrical-net pairs
//   electrical net     below 815: a null string member after item 12 and no items 16-32; 815 to 899: the
//                      object's legacyOwned in the place of the pin pairs, no items 27-32; 900 and 901: a
//                      null reference after item 26, no item 32
//   net                below 1100: the two terminal counts as 16-bit numbers
//   electrical-net pin pair   below 900: its property list, two null references and six zeros
//   electrical-net pin-pair group   below 815: its property list, name and references (from 815: nothing)
// Any other object, or a version whose layout is the current one, gives the current image.
#pragma once

#include <cstdint>
#include <vector>

class PkObject;

std::vector<std::uint8_t> TstRuleImageBefore(PkObject& object, std::int32_t version);
