// KGlob: a shell-style wildcard ("*", "?", "[set]") translated into an anchored regular expression and
// compiled as a KRegexp. Used for file-name filters and the filters of the grid control.
#pragma once

#include "foundation/k_regexp.h"
#include "foundation/k_string.h"

class KGlob : public KRegexp {
public:
    explicit KGlob(const char* wildcard);

    // The wildcard text last given to Compile.
    const char* Text() const override;
    // Keeps the wildcard, translates it and compiles the translation. Always 1: a translation that does
    // not compile leaves the expression without a program (or with its previous one).
    int Compile(const char* wildcard) override;

private:
    KString m_wildcard;
};

// The expression for a wildcard: "^", the translated bytes, "$" ("^$" for null). 1, or 0 with an empty
// result when the translation would pass 4095 bytes.
int KGlobToRegexp(KString& result, const char* wildcard);
