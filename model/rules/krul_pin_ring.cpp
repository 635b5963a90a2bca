// Walking the pin ring of a net rule: see krul_pin_ring.h.
#include "model/rules/krul_pin_ring.h"

#include "model/rules/krul_net_rule.h"
#include "model/rules/krul_pin.h"

KrulPinRingIter::KrulPinRingIter(KrulNetRule* rule) : m_rule(rule), m_it(rule, KrulNetRule::PinList())
{
    Restart();
}

KrulPin* KrulPinRingIter::Restart()
{
    return Visit(m_rule ? m_it.First() : nullptr);
}

KrulPin* KrulPinRingIter::Next()
{
    return Visit(m_it.Next());
}

// Restart and Next both end here, so Current agrees with the pin last returned, and the null after
// the anchor ends the caller's loop.
KrulPin* KrulPinRingIter::Visit(PkObject* object)
{
    m_current = KlayExpectClass<KrulPin>(object, m_rule);
    return m_current;
}
