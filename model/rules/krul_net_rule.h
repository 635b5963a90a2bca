// KrulNetRule (class 14020): the rule record of one net, kept in the design rule's dictionary of net rules
// by the net's name. It owns the net's pins (a ring, krul_pin.h) and pin pairs, carries the net's rule
// values W1-W13 and H1-H8, and names the rule stacks, the net class and the electrical net that apply to
// it. Stored after the object header, big-endian:
//
//   #   form              member
//   1   reference         successor in its dictionary bucket
//   2   property list
//   3   reference, i32    the pin ring: last pin (-1: no pins), pin count
//   4   reference, i32    a second ring of the same shape (kept)
//   5   reference         the trace rule stack (KrulTrcRuleStk)
//   6   reference         the design-rule stack (KrulDsnRuleStk)
//   7   reference array   the pin pairs (owned)
//   8   string member     the net name (the dictionary key)
//   9   string member     a second text
//   10  13 x 32 bits      W1-W3 f32, W4 kept, W5-W13 i32
//   11  reference         a second trace rule stack
//   12  8 x i16           H1-H8 (H4 the flags word, H5 an encoded count)
//   13  u16, u16          groupCount (net-rule groups listing the rule), enetCount (electrical nets)
//   14  reference         the net class, pinned (from version 815)
//   15  reference array   kept (from version 815)
//   16  reference         the electrical net (from version 900)
//
// Before version 900 a W13 of 0 loads as -1 (not set), and a property "netMaxParallelLeng" that holds a
// number of millimetres becomes an integer word of database units. Written always in the current form.
// Flags H4: bit 6 the shield flag, bits 10-11 the route mode. H5: 0 unset (-1), 0xFFFF zero, else itself.
// Both trace rule stacks count in the stack's netRuleCount, the design-rule stack in its own.
#pragma once

#include "model/layout/klay_list_links.h"
#include "model/layout/klay_object.h"
#include "model/layout/klay_word_array.h"
#include "model/netlist/kpcb_named.h"
#include "model/rules/krul_class_ids.h"
#include "model/rules/krul_members.h"

#include <bit>

class KrulDsnRuleStk;
class KrulElectricalNet;
class KrulNetclass;
class KrulPin;
class KrulPinpair;
class KrulTrcRuleStk;

class KrulNetRule : public KpcbNamed<KlayObject> {
    PK_PERSISTENT_CLASS(KrulNetRule, KrulClassNetRule)

public:
    explicit KrulNetRule(const char* name);
    explicit KrulNetRule(PkArchive& archive);
    // Releases its stacks' counts, deletes its pin pairs and pins.
    ~KrulNetRule() override;

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;

    // The ring of pins of net rules (owner: the net rule, elements: pins and junctions).
    static const KlayListKind& PinList();
    KlayListHead& Head() { return m_pins; }

    KrulTrcRuleStk* GetTraceRuleStack() const;
    KrulTrcRuleStk* GetSecondTraceRuleStack() const;
    KrulDsnRuleStk* GetDesignRuleStack() const;
    // Null also when the net class was deleted.
    KrulNetclass* GetNetclass() const;
    KrulElectricalNet* GetElectricalNet() const;
    KrulPin* GetLastPin() const;
    KrulPin* GetFirstPin() const;
    std::int32_t GetPinCount() const { return m_pins.count; }
    KrulPinpair* GetPinpair(std::int32_t i) const;

    // Mark the net rule modified and name a stack (null none), moving one use from the old stack to the
    // new one; 1.
    int SetTraceRuleStack(KrulTrcRuleStk* stack);
    int SetSecondTraceRuleStack(KrulTrcRuleStk* stack);
    int SetDesignRuleStack(KrulDsnRuleStk* stack);
    // Marks the net rule modified and names (pins) the net class.
    void SetNetclass(KrulNetclass* netclass);
    // Marks the net rule modified and names the electrical net; no count is involved. The electrical net.
    KrulElectricalNet* SetElectricalNet(KrulElectricalNet* net);

    // Appends a pin to the ring (detached first); false after 9012 or 20004.
    bool AppendPin(KrulPin* pin);
    // Marks the net rule modified and takes a pin of its own out of the ring, leaving it detached: 1; 0
    // after posting 20003 when the pin belongs to another net rule.
    int RemovePin(KrulPin* pin);
    // Marks the net rule modified and clears every pin-pair end that names the pin.
    void DetachPinFromPinpairs(KrulPin* pin);
    // Marks the net rule modified and deletes every pin, first to last, detaching it first; 1.
    int DeleteAllPins();
    // Marks the net rule modified and deletes every pin pair, each taken out of the design rule's pin-pair
    // groups first: 1; 0 when one could not be deleted.
    int DeleteAllPinpairs();

    std::int32_t GetRouteMode() const { return H(4) & 0x0C00; }
    std::int32_t GetLimitCount() const;
    bool ShieldFlag() const { return (H(4) & 0x40) != 0; }

    // The rule values by their numbers: W(n) as stored, WReal(n) as a real (W1-W3), H(n) for n = 1..8.
    std::int32_t W(int n) const { return w[n - 1]; }
    float WReal(int n) const { return std::bit_cast<float>(w[n - 1]); }
    void SetWReal(int n, float value) { w[n - 1] = std::bit_cast<std::int32_t>(value); }
    std::int16_t H(int n) const { return h[n - 1]; }

    KlayListHead second;
    KlayWordArray pinpairs;
    KlayString text11;
    std::int32_t w[13] = {};
    std::int16_t h[8] = {};
    std::uint16_t groupCount = 0;
    std::uint16_t enetCount = 0;
    KlayWordArray kept17;

private:
    void UpgradeParallelLength();

    KlayListHead m_pins;
    KlayRef m_trcRuleStk;
    KlayRef m_dsnRuleStk;
    KlayRef m_trcRuleStk2;
    KrulPinnedRef m_netclass;
    KlayRef m_enet;
};

// Decodes an encoded count (H5 and the net class's equivalent): 0 gives -1, 0xFFFF 0, else the value.
std::int32_t KrulDecodeLimitCount(std::uint16_t stored);
