// KhbvPnlMgr: the boards placed by a board or panel. Each placement is a board-assembly primitive on the
// layer stack's system layer 7 (BASSY) that names a sub-board record: the placed design's file by an
// absolute path and by a path relative to the placing design. The manager opens the database of every
// sub-board the viewer shows (sharing one database between records that name the same file), optionally
// the rule database beside each, and lists every board assembly down to the allowed depth with a unique
// identifier ("A1", "A1:B2" inside it). The board navigation (khbv_board_nav.h) owns one and walks through
// its tables; layers are mapped between the levels through the sub-boards' layer maps.
//
// Which files a design may make the viewer open: a sub-board's file must lie in the folder of the design
// that places it (or below it), on the same machine: a local design opens local files only; a design from
// a data server opens files of that server only. Any other path stored in a design is refused (the
// sub-board stays unopened, message 55041 on the error stack), so a design file cannot steer the viewer to
// other folders or other hosts. A sub-board whose file cannot be opened leaves message 55040.
//
// States: constructed -> OpenSubBoards (sub-board table) -> BuildAssemblyTable (assembly table) ->
// CloseAll (databases closed, sub-board table emptied) -> destroyed.
#pragma once

#include "foundation/k_string.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class KlayBoardAssy;
class KlayDatabase;
class KlayLayoutPrim;
class KlayObject;
class KlayPrimOwner;
class KpcbSubBoard;
class KtechTech;
class PkClassTable;
class PkObject;

struct KhbvSubBoardEntry {
    KpcbSubBoard* subBoard = nullptr;
    KlayDatabase* database = nullptr;        // null when not open; may be shared with another entry
    KlayDatabase* ruleDatabase = nullptr;    // shared together with the database
    std::int16_t linkCount = 0;              // board assemblies that refer to the record
    std::int16_t useAbsPath = 0;             // opened through the absolute path
    KString openRelPath;                     // the path resolved from the relative path; empty when none
};

struct KhbvAssemblyEntry {
    KlayBoardAssy* boardAssy = nullptr;
    KlayBoardAssy* upperBrdAsy = nullptr;
    KString unqAsyID;
    KString upperUnqID;
    std::int32_t revMode = 0;
    std::int32_t sbIdx = -1;
    std::int32_t depth = -1;
};

class KhbvPnlMgr {
public:
    KhbvPnlMgr(KlayDatabase* main, KlayDatabase* second);
    ~KhbvPnlMgr();
    KhbvPnlMgr(const KhbvPnlMgr&) = delete;
    KhbvPnlMgr& operator=(const KhbvPnlMgr&) = delete;

    // Opens the sub-boards of the main database (depth: 0 or above 2 gives 2 for a panel; a board gets 1).
    // 0 when the main database has no board-assembly layer.
    int OpenSubBoards(int openArgument, int libraryMode, int requestedDepth, int ruleCheck);
    // Lists every board assembly, depth-first; 0 without a board-assembly layer.
    int BuildAssemblyTable();
    // Closes every database of the sub-board table once and empties it. 1.
    int CloseAll();

    int SubBoardCount() const { return static_cast<int>(subBoards_.size()); }
    const KhbvSubBoardEntry& SubBoardEntry(int i) const { return subBoards_[static_cast<std::size_t>(i)]; }
    int IndexOfSubBoard(const KpcbSubBoard* record) const;
    KlayDatabase* DatabaseOfSubBoard(const KpcbSubBoard* record) const;
    KlayDatabase* RuleDatabaseOfSubBoard(const KpcbSubBoard* record) const;
    int LinkCountOfSubBoard(const KpcbSubBoard* record) const;
    // The database of an entry; 21113 and null for an index outside the table.
    KlayDatabase* DatabaseAt(int index) const;
    KlayDatabase* RuleDatabaseAt(int index) const;
    KpcbSubBoard* SubBoardAt(int index) const;

    const std::vector<KhbvAssemblyEntry>& AssemblyTable() const { return assemblies_; }
    int IndexOfAssembly(const char* identifier) const;
    // Entry indices from the identified assembly up to depth 1.
    void AssemblyChain(std::vector<int>& list, const char* identifier) const;
    int MaximumDepth() const { return maxDepth_; }
    static int IsPanelSubBoard(const KpcbSubBoard* record);

    // A layer of the main board mapped down to the identified assembly's board, or back up.
    PkObject* MapLayerDown(PkObject* layer, const char* identifier) const;
    PkObject* MapLayerUp(PkObject* layer, const char* identifier) const;

    // Walks of an assembly's board: the primitives of the group that corresponds to a main-board group,
    // and the components of a sub-board's logical board (21112 when it has no open database).
    KlayLayoutPrim* FirstInAssembly(int index, KlayPrimOwner* group);
    KlayLayoutPrim* NextInAssembly();
    KlayObject* FirstComponentOfSubBoard(const KpcbSubBoard* record);
    KlayObject* NextComponent();

    // The path a relative sub-board path names beside the placing database (null: the main one).
    KString ResolvePath(const char* relative, KlayDatabase* placing) const;
    // The debug dump (KUE_PNLMGR_DEBUG "on").
    void Dump() const;

private:
    struct Walk;

    int OpenSubBoardsOf(KlayDatabase* database, int depth, int openArgument);
    KlayDatabase* OpenSubBoard(int index, int openArgument, KlayDatabase* placing);
    bool OpenDatabase(KlayDatabase* database, const KString& path, int openArgument) const;
    void OpenRuleDatabase(KhbvSubBoardEntry& entry, const KString& path, int openArgument);
    KlayDatabase* NewDatabase(bool local) const;
    void CloseDatabase(KlayDatabase* database) const;
    void AddAssemblies(KlayPrimOwner* group, int upper, int depth);
    bool SkipsSubBoard(const KpcbSubBoard* record, int depth) const;
    // The sub-board path a design may open, or empty (the rule in the file comment).
    KString AllowedPath(const char* stored, KlayDatabase* placing) const;

    KlayDatabase* main_;
    KlayDatabase* topRule_ = nullptr;
    KString clusterPath_;
    KString mainPath_;
    KtechTech* stack_ = nullptr;
    int libraryMode_ = 0;
    int maxDepth_ = 1;
    int ruleCheck_ = 0;
    std::vector<KhbvSubBoardEntry> subBoards_;
    std::vector<KhbvAssemblyEntry> assemblies_;
    std::unique_ptr<Walk> walk_;
};

// The board-assembly layer's primitive group of a database (system layer 7 of its layer stack), or null.
KlayPrimOwner* KhbvAssemblyGroup(KlayDatabase* database);
// The layer stack (first technology) of a database, or null.
KtechTech* KhbvLayerStack(KlayDatabase* database);
