// Opening a design for the viewer: the layout database of a path is opened (board ".pcb", panel ".pnl" or
// footprint library ".ftp"; a path without a known extension tries them in that order), read into the
// display database of the viewer context and closed again.
//
// KhbvReadPcbData is the reading part of the open-data command: it opens the file, decides from the
// database's kind what it holds, runs the board reader (boards, panels and any other kind) or leaves the
// footprints to the footprint views (libraries), closes the database and gives the context the data's
// extent. Nothing of the layout database stays open afterwards.
//
// Before a named file is opened it is looked at: a folder, a file that is not a regular file and an
// unreadable file are reported by their own messages (55038, 55039, 9006) rather than as a damaged design.
// Memory running out while the store opens the file or the board is read fails the open the same way,
// with the out-of-memory error (772) under message 55036.
#pragma once

#include "foundation/k_string.h"
#include "geometry/kgeo_box.h"
#include "viewer/core/khbv_pcb_read.h"

#include <memory>

class KlayDatabase;

// What the open command needs of its viewer context beside the reader's needs.
class KhbvOpenHost : public KhbvReadHost {
public:
    virtual void SetOpenMode(std::int32_t mode) = 0;
    virtual std::int32_t ExecutionMode() const = 0;
    // Sets bit 0 of the open mode (the data is shown); clearing it tells the top handler "CLOSED".
    virtual void SetOpenFlag(int open) = 0;
    virtual void SetDataPath(const KString& path) = 0;
    virtual void SetDataExtentBox(const KgeoBox& box) = 0;
    // The footprint branch (display attributes of a footprint library); 1 when it could run.
    virtual int ApplyFootprintDisplay(KlayDatabase&) { return 1; }
};

// Opens the path as a board, panel (when allowed) or footprint library, read-only with the precision
// check; the path becomes the name actually opened. 1, or 0 with message 55036 in the application error
// log.
int KhbvOpenDataFile(KlayDatabase& database, KString& path, int pathCheck, int allowPanel);
// Posts that memory ran out while the path was opened or read: the error stack then holds only the
// out-of-memory error (772, severity 4) and message 55036, which is logged in the application error log.
void KhbvReportOpenOutOfMemory(const KString& path);
// Ends the transaction level and closes; 0 (with message 55037) on failure or for a null database.
int KhbvCloseDataFile(KlayDatabase* database);
// Natural order of two names (digit runs by value), for sorting name lists.
int KhbvCompareNames(const KString& a, const KString& b);

class KhbvReadPcbData {
public:
    KhbvReadPcbData(KhbvOpenHost& host, const KString& path, int pathCheck);
    ~KhbvReadPcbData();
    KhbvReadPcbData(const KhbvReadPcbData&) = delete;
    KhbvReadPcbData& operator=(const KhbvReadPcbData&) = delete;

    // 0 when the data was read, 1 when it was not.
    int Execute();
    const KString& Path() const { return path_; }

private:
    int Read();
    int Open();
    int CloseDatabase();
    int ReadBoardData();

    KhbvOpenHost& host_;
    KString path_;
    int pathCheck_;
    std::unique_ptr<KlayDatabase> database_;
};
