// The draw mode that turns the figures of the display database into display records. Its texts of font
// 0 (the texts of dimensions) are drawn in the device's default fonts, "kafont.vec" and "kkfont.vec" of
// the resource directory ($KLOCALROOT/ksys/font/eng/ and .../jpn/, or by name under KFONT_PATH), as the
// canvas draws every other text of font 0. A font that does not open leaves those texts undrawn.
#pragma once

class KpatDsmBase;

// A new draw mode; KgrDestroyMode deletes it.
KpatDsmBase* KhbvCreateDrawMode();
