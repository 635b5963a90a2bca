// KplotTextMacro: expands the macro token of a plotted text. A text that is exactly one token such as
// $DATE$, $TIME[HH.MM]$ or $PCB_FILE[BASE]$ is replaced by the date, the time, the login or host name, the
// plot file's name, the plot scale or the path of a design file being plotted; "\$DATE$" stands for the
// literal $DATE$. Names are matched upper-cased; in mode 1 only the print forms (PRINT_DATE, ...) are known.
//
//   name (mode 0)        value without a modifier                picture keywords (case-sensitive)
//   DATE                 YY/MM/DD                                YYYY YY MMM MM DD WWW
//   TIME                 HH:MM:SS                                MM (minute) HH SS
//   LOGIN, HOST          the login name, the host name           none allowed
//   DATA_FILE            the plot file's path                    FULL BASE NOSUFFIX DIR
//   SCALE                "Auto", or the scale as %.4lf            none allowed
//   PCB_FILE, PNL_FILE   the board's / panel's path              FULL BASE NOSUFFIX DIR
//   PNL_CHILD forms      a child's path: $PNL_CHILDPANELn:BOARDm$, FULL BASE NOSUFFIX DIR REL
//                        $PNL_CHILDPANELn$, $PNL_CHILDBOARDn$, $PNL_CHILDn$
//
// A picture is read once from left to right: each keyword becomes its value, a keyword after a backslash
// stands for itself, and the values are never read again (a path holding "DIR" stays as it is).
#pragma once

#include "foundation/k_path_name.h"
#include "foundation/k_string.h"
#include "plot/kplot_data_file.h"

#include <ctime>
#include <optional>
#include <string>

class KgeoVectorText;

class KplotTextMacro {
public:
    KplotTextMacro(KgeoVectorText* text, int mode, KString device, KPathName dataPath, KPathName outputPath,
                   int autoScale, double scale, const KplotDataFiles* files);

    // Parses and expands the text; 1, or 0 without a text figure.
    int Expand();
    // 0 no macro, 1 escaped macro, 2 macro: the result of the last Expand.
    int ParseResult() const { return m_parseResult; }
    // The time the macros show, instead of the local time (for the tests and for reproducible plots).
    void SetTime(const std::tm& time) { m_fixedTime = time; }

private:
    int Parse(const std::string& text);
    bool ParseToken(const std::string& upper, const std::string& written);
    bool IsKnownMacro(const std::string& name) const;
    void Substitute();
    std::optional<std::string> Value();
    std::string ExpandPicture();
    std::optional<std::string> KeywordValue(const std::string& keyword);
    const KplotDataFile* MatchingFile() const;
    std::string PlotFilePath() const;
    bool IsFileMacro() const;
    bool IsChildMacro() const { return m_name.rfind("PNL_CHILD", 0) == 0; }

    KgeoVectorText* m_text;
    int m_mode;
    KString m_device;
    KPathName m_dataPath;
    KPathName m_outputPath;
    int m_autoScale;
    double m_scale;
    const KplotDataFiles* m_files;
    int m_parseResult = 0;
    std::string m_written;      // the text as it was
    std::string m_name;         // upper-cased, or the canonical child name
    std::string m_modifier;     // as written
    bool m_hasModifier = false;
    int m_childKind = 0;
    int m_childFirst = 0;
    int m_childSecond = 0;
    std::optional<std::tm> m_fixedTime;
    std::optional<std::tm> m_time;
};

// The entry of the figure conversion: a macro expander for the text with these values, expanded; its
// result.
int KplotExpandTextMacros(KgeoVectorText* text, int mode, const KString& target, const KString& dataFile,
                          const KString& outputName, int autoScale, double scale, const KplotDataFiles* files);
