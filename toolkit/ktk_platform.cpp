// The installed platform parts and the neutral ones used where a part is not installed.
#include "toolkit/ktk_platform.h"

namespace {

// Keeps the platform in use as replaceable pointers that start at neutral objects, so the getters
// have a part to return even before KtkInstallPlatform runs. Installed parts are not owned here
// and must stay alive while installed.
KtkNeutralPeerFactory neutralPeers;
KtkNeutralSessionServices neutralSession;
KtkNeutralFonts neutralFonts;

KtkPeerFactory* installedPeers = &neutralPeers;
KtkSessionServices* installedSession = &neutralSession;
KtkPlatformFonts* installedFonts = &neutralFonts;

}  // namespace

void KtkInstallPlatform(const KtkPlatform& platform)
{
    installedPeers = platform.peers ? platform.peers : &neutralPeers;
    installedSession = platform.session ? platform.session : &neutralSession;
    installedFonts = platform.fonts ? platform.fonts : &neutralFonts;
    // Passed on even when null, so the previous palette is replaced.
    KgrSetPlatformPalette(platform.palette);
}

KtkPeerFactory* KtkGetPeerFactory() { return installedPeers; }
KtkSessionServices* KtkGetSessionServices() { return installedSession; }
KtkPlatformFonts* KtkGetPlatformFonts() { return installedFonts; }
