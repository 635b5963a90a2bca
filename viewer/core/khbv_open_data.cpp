// Opening a design: see khbv_open_data.h.
#include "viewer/core/khbv_open_data.h"

#include "foundation/k_error_stack.h"
#include "foundation/k_sort.h"
#include "geometry/kgeo_status.h"
#include "model/layout/klay_database.h"
#include "model/layout/klay_open_rules.h"
#include "model/layout/klay_txn.h"
#include "model/params/kpara_view_settings.h"
#include "objectdb/pk_exception.h"
#include "viewer/core/cam/kcam_app_error.h"
#include "viewer/core/khbv_display_db.h"
#include "viewer/core/khbv_schema_scope.h"

#include <cstring>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::int32_t kMsgNotFound = 9002;
constexpr std::int32_t kMsgPermission = 9006;
constexpr std::int32_t kMsgOpenFailed = 55036;
constexpr std::int32_t kMsgCloseFailed = 55037;
constexpr std::int32_t kMsgFolder = 55038;
constexpr std::int32_t kMsgNotRegular = 55039;
constexpr std::int32_t kKindBoard = 0;
constexpr std::int32_t kKindLibrary = 2;
constexpr std::int32_t kKindPanel = 7;

bool EndsWith(const KString& path, const char* extension)
{
    const int n = static_cast<int>(std::strlen(extension));
    return path.Length() > n && path.FindLast(extension) == path.Length() - n;
}

// What the file system says of a path before the store opens it: 0 when it may be opened (or does not
// exist: the store reports that), else the message that names the cause.
std::int32_t PathProblem(const KString& path)
{
    struct stat info {};
    if (stat(path.Text(), &info) != 0)
        return 0;
    if (S_ISDIR(info.st_mode))
        return kMsgFolder;
    if (!S_ISREG(info.st_mode))
        return kMsgNotRegular;
    return access(path.Text(), R_OK) == 0 ? 0 : kMsgPermission;
}

// One attempt: 1 opened; 0 not, with the first message number of the attempt in *failure.
int OpenAs(KlayDatabase& database, const KString& path, std::int32_t kind, int pathCheck, std::int32_t* failure)
{
    KErrorStack::Clear();
    const std::int32_t problem = PathProblem(path);
    if (problem != 0) {
        if (problem == kMsgPermission)
            KErrorStack::Push(problem, KSeverityError);
        else
            KcamAppErrorLog().Error(problem, path.Text());
        *failure = problem;
        return 0;
    }
    const std::uint32_t flags = KlayOpenReadOnly | KlayOpenCheckPrecision | (pathCheck != 0 ? KlayOpenCheckPath : 0u);
    int opened = 0;
    try {
        opened = kind == kKindLibrary ? database.LibraryOpen(path.Text(), kind, flags)
                                      : database.Open(path.Text(), kind, flags);
    } catch (const PkException&) {
        opened = 0;   // a damaged header: the store has its error on the stack
    } catch (const std::bad_alloc&) {
        opened = 0;   // a count in the header too large for the memory there is
        KReportSevereError(KgeoStatusNoMemory);
    }
    *failure = opened ? 0 : (KErrorStack::Top() >= 0 ? KErrorStack::CodeAt(0) : 0);
    return opened;
}

int GiveUp(const KString& name)
{
    KcamAppErrorLog().Error(kMsgOpenFailed, name.Text() != nullptr ? name.Text() : "");
    return 0;
}

}  // namespace

int KhbvCompareNames(const KString& a, const KString& b)
{
    return KStrNaturalCompare(a.Text() != nullptr ? a.Text() : "", b.Text() != nullptr ? b.Text() : "");
}

int KhbvOpenDataFile(KlayDatabase& database, KString& path, int pathCheck, int allowPanel)
{
    if (path.Length() == 0)
        return GiveUp(KString());
    std::int32_t failure = 0;
    KString name = path;
    bool opened = false;
    if (EndsWith(path, ".pcb")) {
        opened = OpenAs(database, path, kKindBoard, pathCheck, &failure);
    } else if (allowPanel && EndsWith(path, ".pnl")) {
        opened = OpenAs(database, path, kKindPanel, pathCheck, &failure);
    } else if (EndsWith(path, ".ftp")) {
        opened = OpenAs(database, path, kKindLibrary, pathCheck, &failure);
    } else if (const std::int32_t problem = PathProblem(path); problem != 0 && problem != kMsgPermission) {
        // The name as given is a folder or a special file: say so rather than look for design files.
        KErrorStack::Clear();
        KcamAppErrorLog().Error(problem, path.Text());
    } else {
        // No known extension: ".pnl" (when allowed), ".pcb", then ".ftp"; only "not found" goes on.
        struct Try {
            const char* extension;
            std::int32_t kind;
        };
        const Try tries[] = {{".pnl", kKindPanel}, {".pcb", kKindBoard}, {".ftp", kKindLibrary}};
        for (const Try& t : tries) {
            if (t.kind == kKindPanel && !allowPanel)
                continue;
            name = path;
            name += t.extension;
            opened = OpenAs(database, name, t.kind, pathCheck, &failure);
            if (opened || failure != kMsgNotFound)
                break;
            KcamAppErrorLog().Clear();
        }
    }
    if (!opened)
        return GiveUp(name);
    KlayTxnNestEnter();
    KlayTxnBeginRead();
    // The design's dimension parameters become the process-wide ones.
    KparaReadViewSettings(dynamic_cast<KparaContainer*>(database.GetCachedParamRoot()));
    path = name;
    KcamAppErrorLog().Clear();
    return 1;
}

void KhbvReportOpenOutOfMemory(const KString& path)
{
    // What the interrupted read left on the stack (a walk's end marker, say) is no cause of the failure.
    KErrorStack::Clear();
    KReportSevereError(KgeoStatusNoMemory);
    KcamAppErrorLog().Error(kMsgOpenFailed, path.Text() != nullptr ? path.Text() : "");
}

int KhbvCloseDataFile(KlayDatabase* database)
{
    if (database == nullptr)
        return 0;
    const int kind = database->GetKind();   // before the transaction ends: a root is read
    KlayTxnEnd();
    const int closed = kind == kKindLibrary ? database->LibraryClose(false, 0) : database->Close(false, 0);
    if (!closed) {
        KcamAppErrorLog().Error(kMsgCloseFailed);
        return 0;
    }
    return 1;
}

// ---- The open-data command's reading part ----

KhbvReadPcbData::KhbvReadPcbData(KhbvOpenHost& host, const KString& path, int pathCheck)
    : host_(host), path_(path), pathCheck_(pathCheck)
{
    // A design stored in an older format is read as the current one (never written back here).
    KlaySetVersionAutoAccept(true);
}

KhbvReadPcbData::~KhbvReadPcbData()
{
    CloseDatabase();
}

int KhbvReadPcbData::Open()
{
    if (database_ == nullptr) {
        KhbvSchemaScope scope;
        database_ = std::make_unique<KlayDatabase>(scope.AcquireClassTable());
        if (!KhbvOpenDataFile(*database_, path_, pathCheck_, host_.ExecutionMode() == 0)) {
            if (database_->IsOpened())
                KhbvCloseDataFile(database_.get());
            database_.reset();
            return 0;
        }
    }
    host_.SetDataPath(path_);
    return 1;
}

int KhbvReadPcbData::CloseDatabase()
{
    if (database_ != nullptr && database_->IsOpened())
        KhbvCloseDataFile(database_.get());
    database_.reset();
    return 1;
}

// Damaged data met on the way (an object that cannot be loaded) ends the read as a failure with the
// store's message; memory running out (a figure or table grown from a huge stored count) ends it with the
// out-of-memory error. Either way the database is closed.
int KhbvReadPcbData::Execute()
{
    try {
        return Read();
    } catch (const PkException&) {
        KcamAppErrorLog().Error(kMsgOpenFailed, path_.Text());
    } catch (const std::bad_alloc&) {
        KhbvReportOpenOutOfMemory(path_);
    }
    CloseDatabase();
    return 1;
}

int KhbvReadPcbData::Read()
{
    host_.SetOpenMode(host_.OpenMode() & 1);
    host_.SetOpenFlag(0);
    if (!Open())
        return 1;
    KcamAppErrorLog().Clear();
    const std::int32_t kind = database_->GetKind();
    const std::int32_t bits = kind == kKindBoard ? 2 : kind == kKindPanel ? 4 : kind == kKindLibrary ? 8 : 0;
    host_.SetOpenMode(host_.OpenMode() | bits);
    KhbvDisplayDB& display = host_.DisplayDatabase();
    if (kind == kKindLibrary) {
        host_.ApplyFootprintDisplay(*database_);
        display.LayerListA().CopySettingsTo(display.LayerListB());
        display.LayerListB().Reverse();
        CloseDatabase();
        if (display.Extent() != nullptr)
            host_.SetDataExtentBox(*display.Extent());
        return 0;
    }
    return ReadBoardData();
}

// The board branch: every pass of the board reader, the display layers and the nets.
int KhbvReadPcbData::ReadBoardData()
{
    KhbvDisplayDB& display = host_.DisplayDatabase();
    {
        KhbvPcbRead reader(host_, database_.get());
        display.SetBoardMode(1);
        if (!reader.OpenAndReadLayers()) {
            CloseDatabase();
            return 1;
        }
        KcamAppErrorLog().Clear();
        reader.BuildLayerList();
        reader.OpenAndReadBoard();
        reader.ApplyLayerDisplay(display.LayerListA());
        display.LayerListA().CopySettingsTo(display.LayerListB());
        display.LayerListB().Reverse();
        reader.BuildNets(display);
    }
    display.FigureArena().FinishFilling();   // the figures are all in: no huge block is wanted ahead now
    CloseDatabase();
    if (display.Extent() != nullptr)
        host_.SetDataExtentBox(*display.Extent());
    host_.SetOpenFlag(1);
    return 0;
}
