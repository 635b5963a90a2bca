// KuiPalette: the session's palette interface. It has the operations of the toolkit's palette, which
// allocates real entries; this palette allocates and finds nothing (every answer is 0) and ignores the
// entries it is given: colours reach the screen through the toolkit's own palette.
#pragma once

class KuiColor;

class KuiPalette {
public:
    virtual ~KuiPalette() = default;
    virtual int AllocRGB(int /*red*/, int /*green*/, int /*blue*/) { return 0; }
    virtual int AllocColor(const KuiColor& /*color*/) { return 0; }
    virtual void SetEntryRGB(int /*index*/, int /*red*/, int /*green*/, int /*blue*/) {}
    virtual void SetEntryColor(int /*index*/, const KuiColor& /*color*/) {}
    virtual int FindRGB(int /*red*/, int /*green*/, int /*blue*/) { return 0; }
    virtual int FindColor(const KuiColor& /*color*/) { return 0; }
};
