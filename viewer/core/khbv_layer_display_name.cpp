// Display names of internal layer names: see khbv_layer_display_name.h.
#include "viewer/core/khbv_layer_display_name.h"

#include "viewer/core/cam/kcam_app_error.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Each of these four message numbers is used in two places below, so a changed number reaches
// both.
constexpr int kBoardShape = 45000;
constexpr int kPadstackHoles = 45003;
constexpr int kConductive = 45006;
constexpr int kRulesByArea = 45005;

struct SpecialLayer {
    const char* name;
    int message;
};
constexpr SpecialLayer kSpecial[] = {
    {"BOARD", kBoardShape}, {"HOLE", 45001}, {"LAYOUT", 45002}, {"WIR-H", kPadstackHoles},
    {"WBOND", 45004},       {"RulesByArea", kRulesByArea},     {"BPNT", 45007},
};

std::string Text(int message)
{
    return KcamAppErrorLog().Text(message);
}

// The number of "WIR<n>" or "WIR<n>-H" written as "%d" writes it; false for anything else.
bool ConductiveNumber(const char* rest, std::int64_t* number, bool* holes)
{
    char* end = nullptr;
    // strtoll sets errno on overflow but never clears it, so an old error would otherwise reject a
    // good number.
    errno = 0;
    const long long n = std::strtoll(rest, &end, 10);
    if (end == rest || errno != 0 || n < INT32_MIN || n > INT32_MAX)
        return false;
    // Writing the number back rejects what strtoll tolerates: "03", "+3" and " 3" all parse as 3
    // but differ from "3".
    if (std::to_string(n) != std::string(rest, static_cast<std::size_t>(end - rest)))
        return false;
    *number = n;
    *holes = std::strcmp(end, "-H") == 0;
    return *end == '\0' || *holes;
}

}  // namespace

void KhbvLayerDisplayName(KString& out, const char* internalName)
{
    // A null name is treated as empty; it matches nothing below and comes out as an empty text.
    const std::string name = internalName != nullptr ? internalName : "";
    for (const SpecialLayer& special : kSpecial) {
        if (name == special.name) {
            out = Text(special.message).c_str();
            return;
        }
    }
    for (const char* prefix : {"[DOC]", "[doc]"}) {
        // Both prefixes are five characters long. Behind them only BOARD, RulesByArea and WIR<n>
        // are translated, so "[DOC]HOLE" stays as it is.
        const std::string rest = name.rfind(prefix, 0) == 0 ? name.substr(5) : "";
        if (rest == "BOARD" || rest == "RulesByArea") {
            out = (prefix + Text(rest == "BOARD" ? kBoardShape : kRulesByArea)).c_str();
            return;
        }
        std::int64_t n = 0;
        bool holes = false;
        // A hole layer behind a prefix is refused here and, starting with "[", also fails the test
        // after the loop: "[DOC]WIR3-H" comes out unchanged.
        if (rest.rfind("WIR", 0) == 0 && ConductiveNumber(rest.c_str() + 3, &n, &holes) && !holes) {
            out = (prefix + Text(kConductive) + std::to_string(n)).c_str();
            return;
        }
    }
    std::int64_t n = 0;
    bool holes = false;
    if (name.rfind("WIR", 0) == 0 && ConductiveNumber(name.c_str() + 3, &n, &holes)) {
        // "WIR3-H" ends in "(3-4)". The sum is taken in 64 bits, so the largest accepted number
        // does not overflow.
        if (holes)
            out = (Text(kPadstackHoles) + "(" + std::to_string(n) + "-" + std::to_string(n + 1) + ")").c_str();
        else
            out = (Text(kConductive) + std::to_string(n)).c_str();
        return;
    }
    out = name.c_str();
}
