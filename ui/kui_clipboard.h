// KuiPictureClipboard: the system clipboard as the canvas's picture copy needs it. The binding that owns
// the clipboard installs one (KuiSetPictureClipboard); without one no picture can be copied.
#pragma once

class GdiSurface;

class KuiPictureClipboard {
public:
    virtual ~KuiPictureClipboard() = default;
    // Opens the clipboard for this program; 1 on success.
    virtual int Open() = 0;
    // Empties the open clipboard; 1 on success.
    virtual int Empty() = 0;
    // Puts a copy of the picture on the open clipboard.
    virtual void SetPicture(const GdiSurface& picture) = 0;
    virtual void Close() = 0;
};

// Installs the clipboard (null: none; the caller keeps ownership).
void KuiSetPictureClipboard(KuiPictureClipboard* clipboard);
KuiPictureClipboard* KuiGetPictureClipboard();
