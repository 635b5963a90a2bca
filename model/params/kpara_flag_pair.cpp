// The flag pair of the dimension parameter classes: see kpara_flag_pair.h.
#include "model/params/kpara_flag_pair.h"

#include "foundation/k_error_stack.h"
#include "model/params/kpara_messages.h"

// Packs two flags into one stored word and reports a second flag that the old format would lose.
std::uint32_t KparaFlagPairWord(bool first, bool second, std::int32_t version)
{
    if (version == KparaFlagPairOldVersion)
        return first && !second ? 1u : 0u;
    return (first ? 1u : 0u) | (second ? 2u : 0u);
}

void KparaCheckFlagPairDowngrade(const PkDowngradeReport& report, bool second, std::int32_t version)
{
    // The report may be empty, so it is tested before it is called.
    if (version == KparaFlagPairOldVersion && second && report)
        report(KparaMsgDimFrameDowngrade, KSeverityError);
}
