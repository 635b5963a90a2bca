// The photo-plotter format (KmrlPhotoFormat, class 18027) and the drill format (KmrlDrillFormat, 18026):
// after the format part and the records (kmrl_format.h), the members of their Values in the order listed,
// with the values of a new format. Texts are string members ("" the empty text, none a null member),
// templates are block templates of literal codes and bracketed tokens ("[EOB]", "[X]", ...) that nothing in
// the system expands; the template list is a KmrlStringArray.
//
//   photo                                            drill
//   texts 1-3          3 strings   ""                setting 1      i16     0
//   setting 1          i16         0                 setting 2      i32     0
//   setting 2          i32         100               templates 1-8  strings (below)
//   setting 3          i16         0                 template list  16 × ""
//   setting 4          i32         0                 tool code prefix, digits  "T", "00"
//   settings 5-8       4 × i16     0                 first, last tool code, step  i16  1, 99, 1
//   settings 9, 10     2 × i32     20, 10            flags c, d     u8      0
//   templates 1-12     strings     (below)           setting 3      i32     0
//   template list      16 × ""
//   aperture code prefix, digits   "D", "00"
//   first, last aperture code, step  i16  10, 99, 1
//   flags c, d         u8          0
//   setting 11         i32         0
//   settings 12-17     6 × i16     0, 0, 59, 0, 1, 0
//
// A new photo format is described "Default NCF for Photo" and has coordinates "000.000" by 0.001, the
// end-of-block code "*" and no drill cycle codes; a new drill format is "Default NCF for Drill" with
// coordinates "000.00" by 0.01, end of block "o15", drill cycle "G81", cycle cancel "G80" and word 1 = 2.
// Both have the record values of KmrlSetNewFormatRecords. A copy of a photo format that cannot be
// allocated posts 21215; one of a drill format posts nothing.
#pragma once

#include "model/mrl/kmrl_format.h"

#include <array>
#include <cstdint>
#include <tuple>

struct KmrlPhotoFormatValues {
    std::array<KlayString, 3> texts;
    std::int16_t setting1 = 0;
    std::int32_t setting2 = 100;
    std::int16_t setting3 = 0;
    std::int32_t setting4 = 0;
    std::array<std::int16_t, 4> settings5to8{};
    std::int32_t setting9 = 20;
    std::int32_t setting10 = 10;
    std::array<KlayString, 12> templates;
    KmrlStringArray templateList;
    KlayString apertureCodePrefix;
    KlayString apertureCodeDigits;
    std::int16_t firstApertureCode = 10;
    std::int16_t lastApertureCode = 99;
    std::int16_t apertureCodeStep = 1;
    std::uint8_t flagC = 0;
    std::uint8_t flagD = 0;
    std::int32_t setting11 = 0;
    std::array<std::int16_t, 6> settings12to17{0, 0, 59, 0, 1, 0};

    static auto Head(auto& v)
    {
        return std::tuple_cat(KmrlTie(v.texts), std::tie(v.setting1, v.setting2, v.setting3, v.setting4),
                              KmrlTie(v.settings5to8), std::tie(v.setting9, v.setting10), KmrlTie(v.templates),
                              std::tie(v.templateList, v.apertureCodePrefix, v.apertureCodeDigits,
                                       v.firstApertureCode, v.lastApertureCode, v.apertureCodeStep));
    }
    static auto Flags(auto& v) { return std::tie(v.flagC, v.flagD); }
    static auto Tail(auto& v) { return std::tuple_cat(std::tie(v.setting11), KmrlTie(v.settings12to17)); }
    void SetDefaults(KmrlSeqNumber& numbers, KmrlCoordFormat& coords, KmrlCodeTable& codes, KmrlFormatWords& words);
};

struct KmrlDrillFormatValues {
    std::int16_t setting1 = 0;
    std::int32_t setting2 = 0;
    std::array<KlayString, 8> templates;
    KmrlStringArray templateList;
    KlayString toolCodePrefix;
    KlayString toolCodeDigits;
    std::int16_t firstToolCode = 1;
    std::int16_t lastToolCode = 99;
    std::int16_t toolCodeStep = 1;
    std::uint8_t flagC = 0;
    std::uint8_t flagD = 0;
    std::int32_t setting3 = 0;

    static auto Head(auto& v)
    {
        return std::tuple_cat(std::tie(v.setting1, v.setting2), KmrlTie(v.templates),
                              std::tie(v.templateList, v.toolCodePrefix, v.toolCodeDigits, v.firstToolCode,
                                       v.lastToolCode, v.toolCodeStep));
    }
    static auto Flags(auto& v) { return std::tie(v.flagC, v.flagD); }
    static auto Tail(auto& v) { return std::tie(v.setting3); }
    void SetDefaults(KmrlSeqNumber& numbers, KmrlCoordFormat& coords, KmrlCodeTable& codes, KmrlFormatWords& words);
};

class KmrlPhotoFormat final : public KmrlFormatOf<KmrlPhotoFormat, KmrlPhotoFormatValues, KmrlForPhoto> {
    PK_PERSISTENT_CLASS(KmrlPhotoFormat, KmrlClassPhotoFormat)

public:
    static constexpr std::int32_t kNoCopyMessage = KmrlMsgPhotoFormatNoCopy;

    explicit KmrlPhotoFormat(const char* name) : KmrlFormatOf(name, "Default NCF for Photo") {}
    explicit KmrlPhotoFormat(PkArchive& archive) : KmrlFormatOf(archive) {}
};

class KmrlDrillFormat final : public KmrlFormatOf<KmrlDrillFormat, KmrlDrillFormatValues, KmrlForDrill> {
    PK_PERSISTENT_CLASS(KmrlDrillFormat, KmrlClassDrillFormat)

public:
    static constexpr std::int32_t kNoCopyMessage = 0;

    explicit KmrlDrillFormat(const char* name) : KmrlFormatOf(name, "Default NCF for Drill") {}
    explicit KmrlDrillFormat(PkArchive& archive) : KmrlFormatOf(archive) {}
};
