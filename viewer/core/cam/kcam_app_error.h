// The application error log of the viewer core: one process-wide object that is both the message output
// through which the core takes every message text (KMsgOut::Text, Format, FormatV) and the log to which
// the readers report numbered errors and warnings.
//
// Logging walks the process error stack (oldest entry first): an entry is an error when its severity is
// not 1, its code is none of 21110, 9002, 20604, 2834 and 21218, and its code has a text; a warning when its
// severity is 1 and its code has a text. Error lines go to a private temporary error log, newest first for
// the first 200 lines (through a copy file) and in arrival order after them; warning lines go to a private
// warning log, from which Flush hands them to the warning channel (the standard error stream). The log
// files are made under fresh names (prefix "kapp") and removed when the object is destroyed; when one
// cannot be made the standard error stream takes its place.
//
// Attachments that nothing in the viewer sets: a message set that keeps every logged error text, a warning
// callback and a peer sender that receive every logged warning line.
#pragma once

#include "foundation/k_arrays.h"
#include "foundation/k_msg_out.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <iosfwd>
#include <string>

// The message output of the design system's CAM code: a list of message-library places and three output
// channels (error, warning, information), each the standard error stream from its first use.
class KcamMessage : public KMsgOut {
public:
    KcamMessage() = default;
    ~KcamMessage() override;

    // The list becomes `list`, ":" and the old list; the message libraries are loaded along it.
    void AddLibraryPath(const char* list);
    const KString& LibraryPath() const { return libraryPath_; }

    int PutInfo(const char* heading, const char* text) override;
    int PutError(const char* heading, const char* text) override;
    int PutWarning(const char* heading, const char* text);
    void CloseStreams();

private:
    enum Channel { kError, kWarning, kInfo };
    std::ostream& ChannelOf(Channel channel);

    KString libraryPath_;
    std::array<std::ofstream, 3> files_;
    std::array<std::ostream*, 3> channels_{};
    std::array<KString, 3> channelNames_;
};

// A list of texts with a fill index and a reset flag, a second list, a text and a message output.
class KcamMessageSet {
public:
    void Add(const char* text);
    void Clear();
    const KStringArray& Texts() const { return texts_; }
    int FillIndex() const { return fill_; }
    bool resetFlag = false;

private:
    KStringArray texts_;
    KStringArray second_;
    KString text_;
    int fill_ = 0;
};

// What sends a warning line to a peer as a progress message (kind "warning").
class KcamPeerSender {
public:
    virtual ~KcamPeerSender() = default;
    virtual const char* Name() const = 0;
    // Sends one counted text to the peer `to` with a sequence number; true when it went out.
    virtual bool Send(const char* kind, const char* to, std::int32_t sequence, const std::string& text) = 0;
    std::int32_t sequence = 0;
};

using KcamWarningCallback = void (*)(const char* line, void* user, const char* kind);

class KcamAppError : public KcamMessage {
public:
    static constexpr int kCopyLineLimit = 200;

    KcamAppError();
    ~KcamAppError() override;

    // Logs the pending entries of the error stack and, for an id other than 0, the message id formatted
    // with the arguments (pushed on the error stack with severity 2, or 1 for a warning).
    void Error(int id, ...);
    void Warning(int id, ...);
    void ErrorV(int id, va_list arguments);
    void WarningV(int id, va_list arguments);
    // Forgets everything logged: counts 0, error stack cleared, logs emptied.
    void Clear();
    // Logs what is pending, hands the logged warnings to the warning channel and clears the error stack; 1.
    int Flush();

    int ErrorsLogged() const { return errorsLogged_; }
    int WarningsLogged() const { return warningsLogged_; }
    int CopyMode() const { return copyMode_; }
    const std::string& ErrorLogPath() const { return errorPath_; }
    const std::string& WarningLogPath() const { return warningPath_; }
    // The error log's text (for the tests and diagnostics).
    std::string ErrorLogText();

    void SetMessageSet(KcamMessageSet* set) { messageSet_ = set; }
    void SetWarningCallback(KcamWarningCallback callback, void* user);
    void SetPeerSender(KcamPeerSender* sender) { peer_ = sender; }

private:
    void OpenLogFiles();
    void AppendLog(const std::string& text);
    void AppendWarning(const std::string& line);
    void LogStack(bool errors);
    void LogMessage(bool error, int id, va_list arguments);
    bool IsErrorEntry(int index);
    bool IsWarningEntry(int index);
    void CloseLogFiles();

    std::string errorPath_;
    std::FILE* errorLog_ = nullptr;
    int errorsLogged_ = 0;
    std::string warningPath_;
    std::FILE* warningLog_ = nullptr;
    int warningsLogged_ = 0;
    std::string copyPath_;
    std::FILE* copyFile_ = nullptr;
    int copyMode_ = 1;
    KcamPeerSender* peer_ = nullptr;
    KcamWarningCallback warningCallback_ = nullptr;
    void* warningUser_ = nullptr;
    KcamMessageSet* messageSet_ = nullptr;
};

// The process-wide application error log, made on first use (its message libraries loaded, the error
// stack cleared).
KcamAppError& KcamAppErrorLog();
