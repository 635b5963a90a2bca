// KioRscFile: the reader of a .rsc resource text file. It reads the header comments (coding, version),
// keeps the file open, and looks entries up by name; each lookup starts again at the top of the file, so
// lookups may come in any order. A missing file gives a reader whose lookups find nothing; any syntax
// error before or inside the wanted entry makes that lookup find nothing, except a line longer than the
// tokenizer's limit, which loses only the entry that holds it.
#pragma once

#include "foundation/k_string.h"
#include "foundation/kio_rsc_tokenizer.h"
#include "foundation/kio_rsc_value.h"

#include <memory>

class KioRscFile {
public:
    explicit KioRscFile(const char* path);
    KioRscFile(const KioRscFile&) = delete;
    KioRscFile& operator=(const KioRscFile&) = delete;
    ~KioRscFile();

    // The value of the first entry named name (compared byte for byte), owned by the caller; null when
    // absent or on a syntax error.
    std::unique_ptr<KioRscValue> Lookup(const char* name);

    const char* Path() const { return m_path.Text(); }
    int FileCoding() const { return m_fileCoding; }
    int ProcessCoding() const { return m_processCoding; }
    const KString& Version() const { return m_version; }

private:
    std::unique_ptr<KioRscValue> ReadValue();
    std::unique_ptr<KioRscList> ReadList();
    std::unique_ptr<KioRscTable> ReadTable(unsigned columns);

    KString m_path;
    int m_fileCoding = KioRscCodingSjis;
    int m_processCoding = KioRscCodingSjis;
    KString m_version;
    std::unique_ptr<KioRscTokenizer> m_tokenizer;   // null for a missing file
    std::string m_token;
};
