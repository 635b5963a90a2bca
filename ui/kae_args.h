// Argument handling shared by the primitives of "kae-lib" (kae_lib.h). A primitive takes its arguments
// from the top of the value stack downwards, the last argument first, so that optional trailing
// arguments are handled before the fixed ones; every helper stops at the first failure, which the
// runtime's error state describes, and a primitive that failed pushes nothing.
#pragma once

#include "scheme/ksch_host.h"

#include <cstdint>
#include <string>

class KAppContext;
class KBaseMessage;
class KuiGraphics;

inline bool KaeOk(const KschStatus* s)
{
    return (s->flags & kKschStatusOk) != 0;
}

// Pops the context argument (number or handle) of a registered context; null after a type error.
KAppContext* KaePopContext(KschStatus* s, int argumentNumber);
// Pops a UI canvas argument (number or handle); null after a type error. The canvas need not be
// registered: delivery looks it up.
KuiGraphics* KaePopGraphics(KschStatus* s, int argumentNumber);
// Pops a text argument into out.
bool KaePopText(KschStatus* s, int argumentNumber, std::string& out);
bool KaePopInteger(KschStatus* s, int argumentNumber, std::int32_t& out);
// Pops modifier symbols ("shift", "control", "alt") from argument `last` down to `first`.
bool KaePopModifiers(KschStatus* s, int first, int last, std::uint32_t& modifiers);
// Pops a message value (boolean, string, real, integer, handle, pair of integers) into the message.
bool KaePopMessageValue(KschStatus* s, int argumentNumber, KBaseMessage& message);
// Pushes the message's value back: bool, int, real, pair, string, handle; false for none.
void KaePushMessageValue(const KBaseMessage& message);
