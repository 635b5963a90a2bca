// Colour tables: colour index -> platform colour. KgrColorTbl is the abstract table whose operations answer
// nothing; KgrXWinColor is the table of window devices: one entry per colour index, the last PlaneCount of
// them being the plane colours that the window device draws into overlay planes.
//
// Index space: the set's colours, then (with a user palette) 128 user colours, then the plane colours.
// Total is the entry count, FirstPlaneIndex = Total - PlaneCount. Components are 16-bit (an 8-bit value v
// is v * 257; a 16-bit value c is c / 257 as 8 bits). Entries hold the packed colour R | G << 8 | B << 16
// itself, -1 for none: this platform draws in true colour and needs no palette slots, so a colour is
// "allocated" by storing it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class KgrColorTbl {
public:
    explicit KgrColorTbl(int colourCount);
    virtual ~KgrColorTbl() = default;

    // The operations in the order of the system's colour-table interface.
    virtual std::uint16_t PlaneCount() const { return 0; }
    virtual int AddColor(int, int, int) { return 0; }
    virtual int AddColorByName(const char*) { return 0; }
    virtual int GetRGB(int, int*, int*, int*) const { return 0; }
    virtual int SetColorByName(int, const char*) { return 0; }
    virtual int SetColorRGB(int, int, int, int) { return 0; }
    virtual int SetMode(int) { return 0; }
    virtual int GetMode() const { return -1; }
    virtual int IsWindowTable() const { return 0; }
    virtual std::uint32_t GetColor(int) const { return 0; }
    virtual int RealizeWithMode(int) { return 0; }
    virtual int PlaneFlags() const { return 0; }
    virtual int GetAllocationFlag() const { return 0; }

    int Count() const { return static_cast<int>(entries_.size()); }

protected:
    std::vector<std::int32_t> entries_;
};

class KgrXWinColor : public KgrColorTbl {
public:
    // A table of colourCount entries, kind 1 allowing AddColor (with an allocation flag and mode).
    KgrXWinColor(int colourCount, int kind);
    // A named table whose last planeCount entries are plane colours.
    KgrXWinColor(const char* name, int colourCount, int planeCount);

    std::uint16_t PlaneCount() const override { return planeCount_; }
    // Appends an entry for the colour when the table allocates (allocation mode, kind 1 and the
    // allocation flag); 1, else 0.
    int AddColor(int r, int g, int b) override;
    int AddColorByName(const char* name) override;
    // Realized: the index's colour as 16-bit components; 1, else 0.
    int GetRGB(int index, int* r, int* g, int* b) const override;
    // Realized and the name found (KgrLookupColorName): the entry becomes its colour; 1, else 0.
    int SetColorByName(int index, const char* name) override;
    // Realized: the entry at the index (below Total + 2, the table grown as needed) becomes the colour.
    // Answers 0 in every case, as the colour-table interface does.
    int SetColorRGB(int index, int r, int g, int b) override;
    int SetMode(int mode) override;
    int GetMode() const override { return mode_; }
    int IsWindowTable() const override { return 1; }
    // The packed colour; an index at or beyond the total is reduced by the plane count; 0 for none.
    std::uint32_t GetColor(int index) const override;
    int RealizeWithMode(int mode) override;
    int PlaneFlags() const override { return 0; }   // no plane colour carries a flag here
    int GetAllocationFlag() const override { return 0; }

    // Once: entries 0..9 get Black, White, Black, Red, Blue, Yellow, Cyan, Green, LightPink, LightBlue and
    // the others White.
    void Realize();
    int IsRealized() const { return realized_; }
    std::uint16_t Total() const { return static_cast<std::uint16_t>(entries_.size()); }
    std::uint16_t FirstPlaneIndex() const { return static_cast<std::uint16_t>(Total() - planeCount_); }
    const std::string& Name() const { return name_; }
    // Drawn afresh from one process-wide sequence whenever an entry changes; a copy takes its table's stamp
    // with its entries. Equal stamps thus mean equal entries: what a device read from the table holds while
    // the table and its stamp are the same.
    std::uint64_t Stamp() const { return stamp_; }

private:
    void EntriesChanged();

    std::uint64_t stamp_;
    std::uint16_t planeCount_ = 0;
    int kind_ = 0;
    int mode_ = 0;
    int allocationMode_ = 0;
    int realized_ = 0;
    std::string name_;
};
