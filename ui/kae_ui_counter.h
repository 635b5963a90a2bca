// The progress counters of the event primitives on the UI layer's counter widget. A program that registers
// the event primitives with its Scheme runtime calls KaeUseUiCounters once so that "kae-defcounter:new"
// makes real counters.
#pragma once

void KaeUseUiCounters();
