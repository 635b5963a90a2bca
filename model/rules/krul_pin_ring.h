// KrulPinRingIter: the walk over the pin ring of a net rule (krul_net_rule.h) from the first pin (the
// successor of the last pin, the ring's anchor) to the anchor, each pin once. A ring that loops without
// coming back to its anchor is damaged data (PkException).
//
//   for (KrulPin* pin = it.Current(); pin; pin = it.Next()) ...
#pragma once

#include "model/layout/klay_list_links.h"

class KrulNetRule;
class KrulPin;

class KrulPinRingIter {
public:
    // Starts at the first pin of the net rule (none for a rule without pins).
    explicit KrulPinRingIter(KrulNetRule* rule);

    KrulPin* Current() const { return m_current; }
    // Back to the first pin; the pin.
    KrulPin* Restart();
    // The pin after the current one; null after the anchor. Requires a current pin.
    KrulPin* Next();

private:
    KrulPin* Visit(PkObject* object);

    KrulNetRule* m_rule;
    KlayListIter m_it;
    KrulPin* m_current = nullptr;
};
