// KioRscFile: the reader of a .rsc resource text file. It reads the header comments (coding, version),
// keeps the file open, and looks entries up by name; each lookup starts again at the top of the file, so
// lookups may come in any order. A missing file gives a reader whose lookups find nothing; any syntax
// error before or inside the wanted entry makes that lookup find nothing, except a line longer than the
// tokenizer's limit, which loses only the entry that holds it.
//
// A lookup that finds nothing tells why (LastLookupUnreadable): the entry is absent (a missing file, or a
// file read to its end without the name), or it may be there but could not be read. A caller that writes
// the file back needs the difference, since writing over an unreadable entry loses it for good.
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
    // After a Lookup that answered null: true when the entry may be in the file but could not be read (its
    // name was found and its value is malformed or cut short, the search stopped at a syntax error or a read
    // error before reaching it, or passed a line too long to read, or the file exists but cannot be opened);
    // false when the entry is absent. False after a Lookup that found its value.
    bool LastLookupUnreadable() const { return m_lastLookupUnreadable; }

    const char* Path() const { return m_path.Text(); }
    int FileCoding() const { return m_fileCoding; }
    int ProcessCoding() const { return m_processCoding; }
    const KString& Version() const { return m_version; }

private:
    std::unique_ptr<KioRscValue> ReadValue();
    std::unique_ptr<KioRscList> ReadList();
    std::unique_ptr<KioRscTable> ReadTable(unsigned columns);
    // Walks the tokens to the entry named name and reads its value; sets m_lastLookupUnreadable.
    std::unique_ptr<KioRscValue> Search(const char* name);

    KString m_path;
    int m_fileCoding = KioRscCodingSjis;
    int m_processCoding = KioRscCodingSjis;
    KString m_version;
    std::unique_ptr<KioRscTokenizer> m_tokenizer;   // null for a missing or unopenable file
    bool m_unopenable = false;                      // the file exists but cannot be opened
    bool m_lastLookupUnreadable = false;
    std::string m_token;
};
