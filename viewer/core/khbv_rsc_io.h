// The parameter file of a design: the user's display settings of one design kept beside it between
// sessions (the design's full path followed by ".hbvp", board.pcb -> board.pcb.hbvp). A resource text file
// read with the .rsc reader and written here, whole (see kio_replace_file.h):
//
//   ######################################################       (54 "#")
//   # Parameter file generated automatically by HB-Viewer.
//   # Resource version:1.0
//   ######################################################
//   LayerSettingTable 4 {
//   <TAB>"<layer>" <visible 1|0> <colour 0..151> <mode 1|0>      one row per display layer of list A,
//   }                                                             "[DOC]" before a documentation side
//   VisibleLayerGroups 2 {
//   <TAB>"<group>" ( "<layer>" "<layer>" ... )                   one row per user group; a list that
//                                                                 would pass the reader's line limit goes
//                                                                 on over lines of <TAB> "<layer>" ...
//   }
//   ######################################################
//   #  End of File
//   ######################################################
//
// Every name in double quotes has a backslash before each double quote and backslash in it (a two-byte
// character is written whole: its second byte is never escaped), so any name reads back as written; a
// line break in a name is written as a blank, since a line of the file cannot hold one, and a first byte
// of a two-byte character without its second at the end of a name is left out. Reading applies
// the rows it understands and skips the others, each with a warning in the application error log.
//
// A file that cannot be read whole (a table malformed or cut short, an entry that is not a table, a row
// skipped, a colour out of range) is damaged: what could be read is applied, the defaults stand for the
// rest, one more warning says that the file is kept unchanged, and the display database is marked so that
// no later Write of that open writes over it. A file not read at all (the switch off when the design was
// opened) is marked the same way. Only a file read whole is written back, or one that is not there (then
// the mark goes: the file written is the open's own).
//
// A KhbvRscIO lives for one read or one write; the caller then applies the display settings to the
// device (after a read) whether or not the file was there.
#pragma once

#include "foundation/k_string.h"

#include <memory>
#include <string>

class KhbvDisplayDB;
class KioRscFile;
class KioRscTable;
class KioRscValue;

class KhbvRscIO {
public:
    // The display database of the open design, its path, and the context's use-parameter-file switch.
    KhbvRscIO(KhbvDisplayDB& database, const char* dataPath, int useParamFile);
    virtual ~KhbvRscIO();
    KhbvRscIO(const KhbvRscIO&) = delete;
    KhbvRscIO& operator=(const KhbvRscIO&) = delete;

    std::string PathName() const;
    // 1 when the file was read whole (a missing file reads as empty), 0 when there is no design path, the
    // switch is off or the file could not be read whole (in both cases marked kept in the display database).
    int Read();
    // 1 when the file was written, 0 when the switch is off, there is no design path, the file is kept
    // (KeepsFile), or the file cannot be written.
    int Write();
    // Whether Write leaves the file as it is: the display database was not read from it whole and it is
    // there.
    bool KeepsFile() const;
    // Warns that the file is kept and the settings of this open are not saved to it.
    void WarnSettingsNotSaved() const;
    // Warns that the file is kept and a change of the user layer groups holds for this session only.
    void WarnGroupsNotSaved() const;
    // The rows of the two tables: 1 when the table was absent or every row of it was taken as written,
    // 0 when it could not be read or a row was skipped or corrected (each with a warning).
    int ReadLayerSettings();
    int ReadGroups();

    // The text of the file Write writes.
    std::string Text() const;

private:
    KioRscTable* FindTable(const char* name, std::unique_ptr<KioRscValue>& value, bool& unreadable);
    void Warn(int message, int row, const char* detail) const;
    void WarnFileKept() const;
    void WarnNamingFile(int message) const;

    KhbvDisplayDB& database_;
    std::string dataPath_;
    int use_;
    std::unique_ptr<KioRscFile> reader_;
};

// A name between double quotes with the escapes of the parameter file.
std::string KhbvQuotedName(const char* name);
// Whether a group of that name can be written on a line the reader takes (a name alone on its line, with
// the list's parentheses after it): a longer one would make the file unreadable and so never saved again.
bool KhbvGroupNameFitsTheFile(const char* name);
