// KtkGridSeries: the value series that drag filling continues. Samples are cell texts; each is split into a
// prefix, a number and a suffix ("Item9": "Item", 9; "0.5 mm": 0.5, " mm"; "abc": "abc", no number).
// Samples continue a series while their prefix, suffix and having a number agree and their numbers step
// evenly; Next writes the following values ("%.10g"). A single sample steps by one unit of its last
// written decimal (1.25 by 0.01), negated for a descending series (filling left or up).
//
// States: empty (count 0) -> first sample -> further samples; Reset forgets the samples but keeps
// direction, step, last value and whether there is a number.
#pragma once

#include "foundation/k_string.h"

class KtkGridSeries {
public:
    // 1 ascending (filling right or down), 0 descending.
    void Init(int direction);
    // 1 when the text continues the series (it is added), 0 when it does not.
    int AddSample(const char* text);
    // Advances by the step and writes the next value; nothing when the series is empty.
    void Next(KString& out);
    void Reset();
    int Count() const { return count_; }
    double Step() const { return step_; }

private:
    struct Parts {
        KString prefix, suffix;
        bool hasNumber = false;
        double number = 0;
        int decimals = 0;   // written after the decimal point, less the exponent
    };
    static Parts split(const char* text);

    int direction_ = 1;
    int count_ = 0;
    KString prefix_, suffix_;
    double step_ = 0;
    double last_ = 0;
    int hasNumber_ = 0;
};
