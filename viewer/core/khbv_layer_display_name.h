// The text a dialog shows for an internal display-layer name: the special layers ("BOARD", "HOLE",
// "LAYOUT", "WIR-H", "WBOND", "RulesByArea", "BPNT") by their message texts, conductive layers "WIR<n>"
// as "Conductive-<n>" and their hole layers "WIR<n>-H" as "Padstack Holes(<n>-<n+1>)", with the
// documentation prefix "[DOC]" or "[doc]" kept in front; any other name as it stands. A number must be
// written as "%d" writes it ("WIR03" is shown unchanged).
#pragma once

#include "foundation/k_string.h"

void KhbvLayerDisplayName(KString& out, const char* internalName);
