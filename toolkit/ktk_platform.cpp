// The process-wide platform pointer and the neutral platform used when none is installed.
#include "toolkit/ktk_platform.h"

namespace {

KtkPlatform neutralPlatform;
KtkPlatform* installedPlatform = &neutralPlatform;

}  // namespace

KtkPlatform* KtkGetPlatform() { return installedPlatform; }

void KtkSetPlatform(KtkPlatform* platform) { installedPlatform = platform ? platform : &neutralPlatform; }
