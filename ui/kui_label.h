// KuiLabel: a graphic object that shows a text (every line end kept as CR LF) in a toolkit text label at
// least a number of characters wide and lines high. A label made while a style is pushed takes its
// widget's style from that style.
#pragma once

#include "ui/kui_object.h"
#include "ui/kui_text_lines.h"

class KuiLabel : public KuiGO {
public:
    static constexpr char kTypeName[] = "kui-label";

    // alignment: 0 left, 3 right, anything else centre.
    KuiLabel(const char* text, int minimumCharacters, int minimumLines, int alignment, int keptValue);

    const char* TypeName() const override { return kTypeName; }
    int IsA(const char* name) const override { return name == kTypeName || KuiGO::IsA(name); }
    const char* SchemeValue() override { return text_.Text(); }
    void Realize(KtkObjectBase* parent, int slot) override;

    virtual int SetText(const char* text);

    const char* Text() const { return text_.Text(); }

private:
    KuiTextLines text_;
    std::int32_t alignment_;
    std::int32_t minimumCharacters_;
    std::int32_t minimumLines_;
    std::int32_t keptValue_;
};
