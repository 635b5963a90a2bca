// Drawing the display layers of a viewer context on a device: the device is cleared, its mirrors follow the
// view settings, the figures without a display layer are replayed in the text colour, then every visible
// display layer in drawing order (display-layer list B from its first entry to its last, or backwards with
// the reverse setting): its figures without a net in the layer's colour and fill, its nets' figures in the
// net's colour and fill when the net is shown (else the layer's), and its clearances filled in the
// background and outlined in the layer's colour.
//
// Colour indices of the board colour table: 0 background, 1 texts, the layers' and nets' own numbers.
// Fill: pattern 1 (solid) for display mode 1, pattern 0 (outline) for mode 0.
#pragma once

class KgrDevice;
class KhbvDisplayDB;

struct KhbvViewSettings {
    int flipX = 0;
    int flipY = 0;
    int reverse = 0;
};

void KhbvDrawDisplayLayers(KgrDevice& device, KhbvDisplayDB& database, const KhbvViewSettings& view);
