// KMsgOut: turns a message number into text. The text comes from the string table of the current
// resource module (platform/res: the control's Japanese table, or the English resource library's when
// that is the current module), used as a printf-style format with arguments, or is "Message No.%d" when
// the number has no text. It also loads the design system's language message libraries ("error.dll",
// "guide.dll") from directories named by configuration variables; no text is read from them, so here
// "loading" finds the files and records their paths.
// Results live in buffers of the object until its next call. Used from the UI thread only.
#pragma once

#include "foundation/k_path_name.h"
#include "foundation/k_string.h"

#include <cstdarg>
#include <list>

// The libraries of one message directory, recorded for the list entry they were loaded for.
class KMsgLibrary {
public:
    explicit KMsgLibrary(const char* entryName) : entryName_(entryName) {}

    // Looks for directory/code/error.dll, else directory/jpn/error.dll, and the same for guide.dll. 1 when
    // either was found, 0 (both cleared) when neither was.
    int Load(const KPathName& directory, const KString& languageCode);
    void Unload();

    const KString& EntryName() const { return entryName_; }
    const KPathName& ErrorLibrary() const { return errorLibrary_; }   // empty when not loaded
    const KPathName& GuideLibrary() const { return guideLibrary_; }

private:
    KString entryName_;
    KPathName errorLibrary_;
    KPathName guideLibrary_;
};

class KMsgOut {
public:
    static constexpr int kBufferSize = 8193;   // texts and results, with the NUL; longer results are cut

    KMsgOut();
    virtual ~KMsgOut();
    KMsgOut(const KMsgOut&) = delete;
    KMsgOut& operator=(const KMsgOut&) = delete;

    // Message sinks. The first two forward to Output, which writes the heading, the text and a line end
    // to standard output and returns 1. Subclasses override them to send messages to their own logs.
    virtual int PutInfo(const char* heading, const char* text);
    virtual int PutError(const char* heading, const char* text);
    virtual int Output(const char* heading, const char* text);

    // Copies the text of number from the current resource module into the text buffer; 1 when found,
    // else 0. kind is carried along and selects nothing.
    int LoadString(int number, int kind = 0);
    // The text of number, or "Message No.<number>", in the result buffer.
    const char* Text(int number, int kind = 0);
    // The text used as a printf-style format with the arguments, or the fallback, in the result buffer.
    const char* Format(int number, int kind, ...);
    const char* FormatV(int number, int kind, va_list arguments);

    // Loads the libraries of a ":"-separated list of entries "VARIABLE" or "VARIABLE/sub" (the directory
    // is $VARIABLE/mess[/sub]) in the language of KLANG. 1 when every entry loaded or there was nothing to
    // do (empty list, KLANG unset), 0 when an entry with a set variable failed.
    int LoadLibraries(const char* list);
    void FreeLibraries();

    const KString& LanguageCode() const { return languageCode_; }   // "eng", "jpn", ...; empty until set
    const KPathName& LibraryDirectory() const { return libraryDirectory_; }
    const std::list<KMsgLibrary>& Libraries() const { return libraries_; }   // newest first

private:
    const char* fallback(int number);

    char text_[kBufferSize];
    char result_[kBufferSize];
    KPathName libraryDirectory_;
    KString languageCode_;
    std::list<KMsgLibrary> libraries_;
};

// The process-wide message output object.
KMsgOut& KProcessMsgOut();
