// Fuzz target for the regular-expression compiler: the input up to its first NUL is a pattern, the rest
// (at most 64 bytes) a subject. The pattern is compiled as an expression and as a wildcard, and any
// program made is matched and used for replacing.
#include "foundation/k_glob.h"
#include "foundation/k_regexp.h"
#include "foundation/k_string.h"

#include <cstdint>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const char* bytes = reinterpret_cast<const char*>(data);
    const std::size_t patternLength = strnlen(bytes, size);
    const std::string pattern(bytes, patternLength);
    const std::size_t subjectStart = std::min(size, patternLength + 1);
    const std::string subject(bytes + subjectStart, std::min<std::size_t>(size - subjectStart, 64));

    KRegexpProgram program;
    KRegexpCompilePattern(pattern.c_str(), program, '\0');
    if (!program.code.empty())
        KRegexpSearch(program, subject.c_str());

    KRegexp expression(pattern.c_str());
    if (expression.HasProgram()) {
        expression.Match(subject.c_str());
        KString result;
        expression.Replace(result, subject.c_str(), "<&>", true);
    }
    KGlob glob(pattern.c_str());
    glob.Match(subject.c_str());
    return 0;
}
