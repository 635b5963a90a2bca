// The draw mode that turns the figures of the display database into display records. Its texts of font
// 0 (the texts of dimensions) are drawn in the device's default fonts, "kafont.vec" and "kkfont.vec" of
// the resource directory ($KLOCALROOT/ksys/font/eng/ and .../jpn/, or by name under KFONT_PATH), as the
// canvas draws every other text of font 0. A font that does not open leaves those texts undrawn.
#pragma once

class KgeoFont;
class KpatDsmBase;

// The two default fonts, opened on the first call and kept for the process (a null font did not open).
// Opening them is not for two threads at once: a build on several threads takes them first.
struct KhbvDrawFonts {
    KgeoFont* latin = nullptr;
    KgeoFont* wide = nullptr;
};
KhbvDrawFonts KhbvDefaultDrawFonts();

// A new draw mode with the default fonts, or with fonts already taken; KgrDestroyMode deletes it.
KpatDsmBase* KhbvCreateDrawMode();
KpatDsmBase* KhbvCreateDrawMode(const KhbvDrawFonts& fonts);
