// The buffered message stream and its window sink.
#include "toolkit/ktk_message_stream.h"

#include "toolkit/ktk_platform.h"

namespace {

// The link to the platform's output window; at most one exists.
class KtkWindowSink {
public:
    void Write(const char* text, int length) { KtkGetSessionServices()->WriteOutput(text, length); }
};

KtkWindowSink* theSink = nullptr;

}  // namespace

owinstream KtkMessageStream;

void KtkOpenWindowStream()
{
    if (!theSink)
        theSink = new KtkWindowSink;
}

void KtkCloseWindowStream()
{
    delete theSink;
    theSink = nullptr;
}

KtkWindowBuf::KtkWindowBuf() { setp(area_, area_ + kSize); }

KtkWindowBuf::int_type KtkWindowBuf::overflow(int_type c)
{
    const auto n = static_cast<int>(pptr() - pbase());
    if (n > 0 && theSink)
        theSink->Write(pbase(), n);
    setp(area_, area_ + kSize);      // delivered or not, the characters are dropped
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        area_[0] = traits_type::to_char_type(c);
        pbump(1);
    }
    return 0;
}

int KtkWindowBuf::sync()
{
    overflow(traits_type::eof());
    return 0;
}

owinstream::owinstream() : std::ostream(nullptr), buffer_(new KtkWindowBuf) { rdbuf(buffer_); }

owinstream::~owinstream()
{
    rdbuf(nullptr);
    delete buffer_;
}
