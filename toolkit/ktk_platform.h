// The platform the portable toolkit runs on, in three parts that a binding installs together: the peer
// factory (a window for each toolkit object), the session services (event loop, timers, sockets, screen,
// registry and bar state, output window), and the fonts; the palette and colour names beneath them are
// graphics' platform palette (graphics/kgr_platform_palette.h), which the toolkit and the graphics device
// share. A part left null is answered by its neutral form: no peers (objects work on their own state),
// timers refused, colour names unresolved, zero metrics.
#pragma once

#include "graphics/kgr_platform_palette.h"
#include "toolkit/ktk_peer_factory.h"
#include "toolkit/ktk_platform_fonts.h"
#include "toolkit/ktk_session_services.h"

struct KtkPlatform {
    KtkPeerFactory* peers = nullptr;
    KtkSessionServices* session = nullptr;
    KtkPlatformFonts* fonts = nullptr;
    KgrPlatformPalette* palette = nullptr;
};

// Installs every part (null parts: the neutral ones); KtkInstallPlatform({}) restores the neutral platform.
void KtkInstallPlatform(const KtkPlatform& platform);

KtkPeerFactory* KtkGetPeerFactory();
KtkSessionServices* KtkGetSessionServices();
KtkPlatformFonts* KtkGetPlatformFonts();
