// Lookup in resource text files (kio_rsc_file.h). The grammar over tokens:
//   entry := name ":" word | name ":" "(" words ")" | name N "{" cells "}" | name "{" cells "}"
//   cells := (word | "(" words ")")*, a multiple of N of them, read row by row
#include "foundation/kio_rsc_file.h"

#include <climits>
#include <cstdlib>
#include <filesystem>

KioRscFile::KioRscFile(const char* path) : m_path(path)
{
    KioRscReadHeader(path, m_fileCoding, m_processCoding, m_version);
    auto tokenizer = std::make_unique<KioRscTokenizer>();
    if (tokenizer->Open(path, m_fileCoding, m_processCoding)) {
        m_tokenizer = std::move(tokenizer);
    } else if (path != nullptr) {
        std::error_code error;
        m_unopenable = std::filesystem::exists(path, error);
    }
}

KioRscFile::~KioRscFile() = default;

std::unique_ptr<KioRscValue> KioRscFile::Lookup(const char* name)
{
    m_lastLookupUnreadable = false;
    if (name == nullptr)
        return nullptr;
    if (!m_tokenizer) {
        m_lastLookupUnreadable = m_unopenable;
        return nullptr;
    }
    std::unique_ptr<KioRscValue> value = Search(name);
    m_tokenizer->Rewind();
    return value;
}

std::unique_ptr<KioRscValue> KioRscFile::Search(const char* name)
{
    m_lastLookupUnreadable = true;   // until the search ends cleanly
    if (!m_tokenizer->IsOk())
        return nullptr;
    bool linesLost = false;          // an overlong line may have held the name
    for (;;) {
        const KioRscToken token = m_tokenizer->NextToken(m_token);
        if (token == KioRscTokenError && m_tokenizer->OverlongLine()) {
            linesLost = true;
            continue;   // the entry that held the line is lost; the search goes on after it
        }
        if (token == KioRscTokenError)
            return nullptr;
        if (token == KioRscTokenEnd) {
            // A read error also ends the tokens: only a clean end shows that the name is absent.
            m_lastLookupUnreadable = linesLost || !m_tokenizer->IsOk();
            return nullptr;
        }
        if (token == KioRscTokenName && m_token == name) {
            std::unique_ptr<KioRscValue> value = ReadValue();
            m_lastLookupUnreadable = value == nullptr;
            return value;
        }
    }
}

// The value after an entry's name.
std::unique_ptr<KioRscValue> KioRscFile::ReadValue()
{
    switch (m_tokenizer->NextToken(m_token)) {
    case KioRscTokenNumber: {
        const long columns = std::strtol(m_token.c_str(), nullptr, 10);
        if (columns <= 0 || columns > UINT_MAX || m_tokenizer->NextToken(m_token) != KioRscTokenOpenBrace)
            return nullptr;
        return ReadTable(static_cast<unsigned>(columns));
    }
    case KioRscTokenOpenBrace:
        return ReadTable(1);
    case KioRscTokenColon:
        switch (m_tokenizer->NextToken(m_token)) {
        case KioRscTokenWord:
            return std::make_unique<KioRscString>(m_token.c_str());
        case KioRscTokenOpenParen:
            return ReadList();
        default:
            return nullptr;
        }
    default:
        return nullptr;
    }
}

// Words up to ")"; anything else discards the list.
std::unique_ptr<KioRscList> KioRscFile::ReadList()
{
    auto list = std::make_unique<KioRscList>();
    for (;;) {
        const KioRscToken token = m_tokenizer->NextToken(m_token);
        if (token == KioRscTokenCloseParen)
            return list;
        if (token != KioRscTokenWord || !list->Append(m_token.c_str()))
            return nullptr;
    }
}

// Cells after "{" up to "}". A list that cannot be read leaves its cell empty; "}" in the middle of a
// row, or any other token, discards the table.
std::unique_ptr<KioRscTable> KioRscFile::ReadTable(unsigned columns)
{
    auto table = std::make_unique<KioRscTable>(columns);
    unsigned row = 0;
    unsigned column = 0;
    for (;;) {
        const KioRscToken token = m_tokenizer->NextToken(m_token);
        std::unique_ptr<KioRscValue> cell;
        if (token == KioRscTokenCloseBrace)
            return column == 0 ? std::move(table) : nullptr;
        if (token == KioRscTokenWord)
            cell = std::make_unique<KioRscString>(m_token.c_str());
        else if (token == KioRscTokenOpenParen)
            cell = ReadList();
        else
            return nullptr;
        if (!table->SetAt(std::move(cell), row, column))
            return nullptr;
        if (++column == columns) {
            column = 0;
            if (++row == 0)
                return nullptr;   // more rows than a table can count
        }
    }
}
