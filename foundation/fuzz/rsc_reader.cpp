// Fuzz target for the .rsc reader: the input is written to a file, its name tokens are collected with
// the tokenizer, and every one of them (and a few fixed names) is looked up; each value found is read
// through every accessor and printed.
#include "foundation/kio_rsc_file.h"

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t kMaxNames = 16;

void Exercise(KioRscValue& value)
{
    std::ostringstream out;
    value.Print(out, nullptr, "name");
    (void)value.Kind();
    (void)value.IntValue();
    (void)value.DoubleValue();
    (void)value.StringValue();
    if (KioRscList* list = value.AsList()) {
        for (int i = 0; i < list->Count(); ++i)
            (void)list->At(i)->Kind();
    }
    if (KioRscTable* table = value.AsTable()) {
        const auto copy = table->Clone();
        copy->Print(out);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    char path[] = "/tmp/hbv_fuzz_rsc_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0)
        return 0;
    const bool written = write(fd, data, size) == static_cast<ssize_t>(size);
    close(fd);
    if (written) {
        std::vector<std::string> names = {"k", "name", "table"};
        KioRscTokenizer tokenizer;
        if (tokenizer.Open(path, KioRscCodingSjis, KioRscCodingSjis)) {
            std::string text;
            for (KioRscToken t = tokenizer.NextToken(text); t != KioRscTokenEnd && t != KioRscTokenError;
                 t = tokenizer.NextToken(text)) {
                if (t == KioRscTokenName && names.size() < kMaxNames)
                    names.push_back(text);
            }
        }
        KioRscFile reader(path);
        for (const std::string& name : names) {
            if (auto value = reader.Lookup(name.c_str()))
                Exercise(*value);
        }
    }
    unlink(path);
    return 0;
}
