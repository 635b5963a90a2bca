// KtkMessageStream: the process-wide diagnostics stream of the toolkit and the UI layer (the style reader's
// errors, colour names, the palette, timers). An ordinary output stream whose 512-byte buffer hands each
// full buffer, and everything at a flush or endl, as one piece to the window sink; the sink passes it to
// the platform's output window when there is one. Text that cannot be delivered is dropped.
#pragma once

#include <ostream>
#include <streambuf>

class KtkWindowBuf : public std::streambuf {
public:
    static constexpr int kSize = 512;
    KtkWindowBuf();

protected:
    int_type overflow(int_type c) override;
    int sync() override;
    int_type underflow() override { return traits_type::eof(); }

private:
    char area_[kSize];
};

class owinstream : public std::ostream {
public:
    owinstream();
    ~owinstream() override;

private:
    KtkWindowBuf* buffer_;
};

extern owinstream KtkMessageStream;

// The link from the stream to the output window exists between these two calls (the platform session's
// start and exit); outside them written text is dropped at each flush.
void KtkOpenWindowStream();
void KtkCloseWindowStream();
