/*
 * Reads a style file as lines and tokens by forwarding to the toolkit's line reader, and remembers
 * the path it was given. After Open, a caller alternates one NextLine with NextToken calls until
 * null comes back. The text helpers take a null text as empty, or answer null for it in the
 * character search.
 */
#include "ui/kui_rsc_tokenizer.h"

#include <cstring>

int KuiStringEqualsText(const KString& string, const char* text)
{
    return string.IsEqual(text != nullptr ? text : "");
}

int KuiStringDiffersText(const KString& string, const char* text)
{
    return !KuiStringEqualsText(string, text);
}

const char* KStrPBrk(const char* text, const char* characters)
{
    if (text == nullptr || characters == nullptr)
        return nullptr;
    return std::strpbrk(text, characters);
}

KuiRscTokenizer::KuiRscTokenizer(const char* path)
{
    Open(path);
}

KuiRscTokenizer::~KuiRscTokenizer() = default;

int KuiRscTokenizer::Open(const char* path)
{
    path_.Assign(path);
    return reader_.Open(path != nullptr ? path : "");
}

void KuiRscTokenizer::Close()
{
    reader_.Close();
}

int KuiRscTokenizer::PathEquals(const char* text) const
{
    return KuiStringEqualsText(path_, text);
}

int KuiRscTokenizer::NextLine()
{
    return reader_.ReadLine();
}

char* KuiRscTokenizer::NextToken(int* kind)
{
    // A closed file has no current line, whatever the reader's buffer still holds from before the close.
    if (!reader_.IsOpen()) {
        *kind = kNoLine;
        return nullptr;
    }
    // The reader writes through the dereferenced pointer, so kind must not be null.
    return reader_.NextToken(*kind, 0);
}
