// Colour tables: colour index -> platform colour. KgrColorTbl is the abstract table whose operations answer
// nothing; KgrXWinColor is the table of window devices: one entry per colour index, the last PlaneCount of
// them being the plane colours that the window device draws into overlay planes.
//
// Index space: the set's colours, then (with a user palette) 128 user colours, then the plane colours.
// Total is the entry count, FirstPlaneIndex = Total - PlaneCount. Components given to SetColorRGB are 16-bit
// (an 8-bit value v is v * 257). Entries here hold the packed colour (R | G << 8 | B << 16) itself, -1 for
// none: this platform draws in true colour and needs no palette slots.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class KgrColorTbl {
public:
    explicit KgrColorTbl(int colourCount);
    virtual ~KgrColorTbl() = default;

    virtual std::uint16_t PlaneCount() const { return 0; }
    virtual int SetColorRGB(int index, int r, int g, int b);
    virtual int IsWindowTable() const { return 0; }
    virtual std::uint32_t GetColor(int index) const;
    virtual int GetRGB(int index, int* r, int* g, int* b) const;

    int Count() const { return static_cast<int>(entries_.size()); }

protected:
    std::vector<std::int32_t> entries_;
};

class KgrXWinColor : public KgrColorTbl {
public:
    KgrXWinColor(int colourCount, int kind);
    KgrXWinColor(const char* name, int colourCount, int planeCount);

    std::uint16_t PlaneCount() const override { return planeCount_; }
    int IsWindowTable() const override { return 1; }
    // Realized: the entry at the index (below Total + 2, the table grown as needed) becomes the colour.
    int SetColorRGB(int index, int r, int g, int b) override;
    // The packed colour; an index at or beyond the total is reduced by the plane count; 0 for none.
    std::uint32_t GetColor(int index) const override;
    int GetRGB(int index, int* r, int* g, int* b) const override;

    // Once: entries 0..9 get Black, White, Black, Red, Blue, Yellow, Cyan, Green, LightPink, LightBlue and
    // the others White.
    void Realize();
    int IsRealized() const { return realized_; }
    std::uint16_t Total() const { return static_cast<std::uint16_t>(entries_.size()); }
    std::uint16_t FirstPlaneIndex() const { return static_cast<std::uint16_t>(Total() - planeCount_); }
    const std::string& Name() const { return name_; }

private:
    std::uint16_t planeCount_ = 0;
    int kind_ = 0;
    int realized_ = 0;
    std::string name_;
};
