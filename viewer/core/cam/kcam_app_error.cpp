// The application error log: see kcam_app_error.h.
#include "viewer/core/cam/kcam_app_error.h"

#include "foundation/k_error_stack.h"
#include "viewer/core/resource/kio_private_file.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <iostream>
#include <unistd.h>

namespace {

// Gathers numbered errors and warnings, from the process error stack and from direct calls, into
// two log files, and passes the warnings on when flushed. A logging call opens the files on
// demand, logs the qualifying stack entries, then pushes and logs its own message. Running counts
// of logged lines are compared with what the stack holds to tell whether there is anything new.
// Each log line ends in a carriage return, which the code uses to count lines and to split them on
// reading.
constexpr const char* kLibraryList =
    "KVTXROOT/cam:KVTXROOT/dfm2hb:KVTXROOT:KUEROOT/boardbase:KUEROOT/boardbase/req:KUEROOT:KSYSROOT";
// Stack entries with these codes stay out of the error log; the test for warnings does not consult
// the list.
constexpr int kSkippedCodes[] = {21110, 9002, 20604, 2834, 21218};
constexpr int kMaxWarningLine = 1023;

// stderr stands in for a log that could not be made; this test keeps it from being closed, emptied
// or read back.
bool isFile(std::FILE* f) { return f != nullptr && f != stderr; }

// Copies from the current position to the end, so the caller must rewind the source first. The
// optional count is added to, not set.
void copyAll(std::FILE* from, std::FILE* to, int* carriageReturns)
{
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, from)) > 0;) {
        std::fwrite(buffer, 1, n, to);
        if (carriageReturns != nullptr)
            *carriageReturns += static_cast<int>(std::count(buffer, buffer + n, '\r'));
    }
}

void empty(std::FILE* f)
{
    // Rewinding first writes out buffered text, which would otherwise land after the truncation.
    // It also moves the position to 0, which ftruncate does not do; a later write would leave a
    // gap.
    std::rewind(f);
    if (ftruncate(fileno(f), 0) != 0)
        std::clearerr(f);
}

}  // namespace

// ---- KcamMessage ----

KcamMessage::~KcamMessage()
{
    CloseStreams();
}

// New places go in front: adding "C" to "A:B" gives "C:A:B", and the whole joined list is loaded
// again.
void KcamMessage::AddLibraryPath(const char* list)
{
    KString joined(list);
    if (libraryPath_.Length() > 0) {
        joined += ":";
        joined += libraryPath_;
    }
    libraryPath_ = joined;
    LoadLibraries(libraryPath_.Text());
}

std::ostream& KcamMessage::ChannelOf(Channel channel)
{
    if (channels_[channel] == nullptr) {
        channels_[channel] = &std::cerr;
        channelNames_[channel] = "";
    }
    return *channels_[channel];
}

// The heading is dropped and a newline added; errors and warnings keep their heading, get no
// newline and are flushed at once.
int KcamMessage::PutInfo(const char*, const char* text)
{
    ChannelOf(kInfo) << (text != nullptr ? text : "") << '\n';
    return 1;
}

int KcamMessage::PutError(const char* heading, const char* text)
{
    ChannelOf(kError) << (heading != nullptr ? heading : "") << (text != nullptr ? text : "") << std::flush;
    return 1;
}

int KcamMessage::PutWarning(const char* heading, const char* text)
{
    ChannelOf(kWarning) << (heading != nullptr ? heading : "") << (text != nullptr ? text : "") << std::flush;
    return 1;
}

void KcamMessage::CloseStreams()
{
    for (std::size_t i = 0; i < files_.size(); ++i) {
        if (files_[i].is_open())
            files_[i].close();
        // With the pointer back at null, the next message binds the channel to the standard error
        // stream again.
        channels_[i] = nullptr;
        channelNames_[i] = "";
    }
}

// ---- KcamMessageSet ----

void KcamMessageSet::Add(const char* text)
{
    // The flag delays clearing until the next text arrives, so the old texts can still be read
    // until then.
    if (resetFlag) {
        Clear();
        resetFlag = false;
    }
    texts_.ElementAt(fill_++) = text;
}

// Only the fill index goes back; texts_ keeps its old strings until Add overwrites them, so read
// only the places below FillIndex().
void KcamMessageSet::Clear()
{
    fill_ = 0;
    second_.RemoveAll();
}

// ---- KcamAppError ----

KcamAppError::KcamAppError()
{
    AddLibraryPath(kLibraryList);
    // Entries pushed before this point are dropped and never reach the log.
    KErrorStack::Clear();
}

KcamAppError::~KcamAppError()
{
    CloseLogFiles();
    for (const std::string* path : {&errorPath_, &warningPath_, &copyPath_}) {
        if (!path->empty())
            unlink(path->c_str());
    }
}

void KcamAppError::SetWarningCallback(KcamWarningCallback callback, void* user)
{
    warningCallback_ = callback;
    warningUser_ = user;
}

// Null means not open yet, so repeated calls do nothing for an open file. A log that fell back to
// stderr stays there, while a missing copy file is tried again at the next call.
void KcamAppError::OpenLogFiles()
{
    if (errorLog_ == nullptr && (errorLog_ = KioCreatePrivateFile("kapp", &errorPath_)) == nullptr)
        errorLog_ = stderr;
    if (warningLog_ == nullptr && (warningLog_ = KioCreatePrivateFile("kapp", &warningPath_)) == nullptr)
        warningLog_ = stderr;
    if (copyFile_ == nullptr)
        copyFile_ = KioCreatePrivateFile("kapp", &copyPath_);
}

void KcamAppError::CloseLogFiles()
{
    for (std::FILE** f : {&errorLog_, &warningLog_, &copyFile_}) {
        if (isFile(*f))
            std::fclose(*f);
        *f = nullptr;
    }
}

bool KcamAppError::IsErrorEntry(int index)
{
    const int code = KErrorStack::CodeAt(index);
    for (int skipped : kSkippedCodes) {
        if (code == skipped)
            return false;
    }
    // A text starting with "Message" is taken to mean that the code has no text of its own.
    return KErrorStack::SeverityAt(index) != KSeverityWarning && std::strncmp(Text(code), "Message", 7) != 0;
}

bool KcamAppError::IsWarningEntry(int index)
{
    return KErrorStack::SeverityAt(index) == KSeverityWarning &&
           std::strncmp(Text(KErrorStack::CodeAt(index)), "Message", 7) != 0;
}

// Entries from the oldest (CodeAt(top)) to the newest (CodeAt(0)); when more qualify than were logged,
// all of them are logged again.
void KcamAppError::LogStack(bool errors)
{
    const int top = KErrorStack::Top();
    int count = 0;
    for (int n = top; n >= 0; --n)
        count += (errors ? IsErrorEntry(n) : IsWarningEntry(n)) ? 1 : 0;
    // With 2 entries qualifying and 2 logged nothing is written; once a third is pushed, 3 exceeds
    // 2 and three lines go out.
    if (count <= (errors ? errorsLogged_ : warningsLogged_))
        return;
    for (int n = top; n >= 0; --n) {
        if (!(errors ? IsErrorEntry(n) : IsWarningEntry(n)))
            continue;
        const int code = KErrorStack::CodeAt(n);
        std::string line = std::string(errors ? "error " : "warning ") + std::to_string(code) + ": " + Text(code) + "\n";
        if (errors) {
            AppendLog(line);
            ++errorsLogged_;
        } else {
            // AppendWarning raises its own count, while AppendLog leaves that to its callers;
            // hence the increment in the error branch only.
            AppendWarning(line);
        }
    }
}

void KcamAppError::LogMessage(bool error, int id, va_list arguments)
{
    // The push goes with a raised count below, so that the next LogStack does not take this entry
    // for a new one.
    KErrorStack::Push(id, error ? KSeverityError : KSeverityWarning);
    const std::string line =
        std::string(error ? "error " : "warning ") + std::to_string(id) + ": " + FormatV(id, 0, arguments) + "\n";
    if (error) {
        AppendLog(line);
        ++errorsLogged_;
    } else {
        AppendWarning(line);
    }
}

void KcamAppError::Error(int id, ...)
{
    va_list arguments;
    va_start(arguments, id);
    ErrorV(id, arguments);
    va_end(arguments);
}

void KcamAppError::Warning(int id, ...)
{
    va_list arguments;
    va_start(arguments, id);
    WarningV(id, arguments);
    va_end(arguments);
}

void KcamAppError::ErrorV(int id, va_list arguments)
{
    OpenLogFiles();
    // Pending entries are logged before the new message is pushed, so it is not written twice. An
    // id of 0 stops here, which is how Flush logs only what is pending.
    LogStack(true);
    if (id != 0)
        LogMessage(true, id, arguments);
}

void KcamAppError::WarningV(int id, va_list arguments)
{
    OpenLogFiles();
    LogStack(false);
    if (id != 0)
        LogMessage(false, id, arguments);
}

// The first 200 lines go to the front (newest first) through the copy file; later ones to the end.
void KcamAppError::AppendLog(const std::string& text)
{
    if (messageSet_ != nullptr)
        messageSet_->Add(text.c_str());
    const std::string line = text + "\r";
    if (copyMode_ == 1 && copyFile_ != nullptr && isFile(errorLog_)) {
        // The new line goes into the emptied copy file, the old log follows it, and the whole is
        // copied back, so the newest line ends up first.
        empty(copyFile_);
        std::fputs(line.c_str(), copyFile_);
        std::rewind(errorLog_);
        copyAll(errorLog_, copyFile_, nullptr);
        // A stream that was just written must be flushed or repositioned before it is read.
        std::fflush(copyFile_);
        std::rewind(copyFile_);
        empty(errorLog_);
        int carriageReturns = 0;
        copyAll(copyFile_, errorLog_, &carriageReturns);
        std::fflush(errorLog_);
        if (carriageReturns >= kCopyLineLimit)
            copyMode_ = 0;
        return;
    }
    // ErrorLogText and the copying move the position, so the end is sought before each append.
    std::fseek(errorLog_, 0, SEEK_END);
    std::fputs(line.c_str(), errorLog_);
    std::fflush(errorLog_);
}

void KcamAppError::AppendWarning(const std::string& line)
{
    std::fseek(warningLog_, 0, SEEK_END);
    std::fputs(line.c_str(), warningLog_);
    std::fputc('\r', warningLog_);
    std::fflush(warningLog_);
    // Flush reads back as many lines as this count says.
    ++warningsLogged_;
    if (warningCallback_ != nullptr)
        warningCallback_(line.c_str(), warningUser_, "warning");
    if (peer_ != nullptr) {
        // The target is the opposite end: a sender named "CamSendProgress" writes to
        // "CamReceiveProgress", one with another name to "CamSendProgress".
        const char* to = std::strcmp(peer_->Name(), "CamSendProgress") == 0 ? "CamReceiveProgress" : "CamSendProgress";
        peer_->Send("warning", to, ++peer_->sequence, line);
    }
}

void KcamAppError::Clear()
{
    OpenLogFiles();
    errorsLogged_ = 0;
    warningsLogged_ = 0;
    KErrorStack::Clear();
    for (std::FILE* f : {errorLog_, warningLog_}) {
        if (isFile(f))
            empty(f);
    }
    if (messageSet_ != nullptr)
        messageSet_->Clear();
}

int KcamAppError::Flush()
{
    OpenLogFiles();
    Error(0);
    Warning(0);
    // Warnings that went to stderr in place of a file have already been shown, so there is nothing
    // to read back.
    if (isFile(warningLog_)) {
        std::rewind(warningLog_);
        for (; warningsLogged_ > 0; --warningsLogged_) {
            std::string line;
            int c = 0;
            // Each pass takes one line up to its carriage return, which is dropped; the newline
            // before it stays in the text.
            while (static_cast<int>(line.size()) < kMaxWarningLine && (c = std::fgetc(warningLog_)) != EOF && c != '\r')
                line += static_cast<char>(c);
            PutWarning("", line.c_str());
            if (c == EOF)
                break;
        }
        empty(warningLog_);
    }
    warningsLogged_ = 0;
    KErrorStack::Clear();
    return 1;
}

std::string KcamAppError::ErrorLogText()
{
    std::string text;
    if (!isFile(errorLog_))
        return text;
    std::fflush(errorLog_);
    std::rewind(errorLog_);
    for (int c; (c = std::fgetc(errorLog_)) != EOF;)
        text += static_cast<char>(c);
    return text;
}

KcamAppError& KcamAppErrorLog()
{
    // Constructed once, on the first call, and destroyed at normal program exit, when the log
    // files are closed and removed.
    static KcamAppError log;
    return log;
}

namespace {

// The one log is made when the program starts, as the design system built it at library load: its
// constructor clears the error stack, which must not happen later, under messages being read.
const bool madeAtLoad = (KcamAppErrorLog(), true);

}  // namespace
