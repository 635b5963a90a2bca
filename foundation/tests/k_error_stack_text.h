// Test support: the error stack as one line of text, for comparing whole stacks in one expectation.
#pragma once

#include <string>

#include "foundation/k_error_stack.h"

// The stack as text, newest first: "Top: code/severity ...".
inline std::string ErrorStackText()
{
    std::string out = std::to_string(KErrorStack::Top()) + ":";
    for (int n = 0; n <= KErrorStack::Top(); ++n)
        out += " " + std::to_string(KErrorStack::CodeAt(n)) + "/" + std::to_string(KErrorStack::SeverityAt(n));
    return out;
}
