// The panel manager: see khbv_pnl_mgr.h.
#include "viewer/core/khbv_pnl_mgr.h"

#include "foundation/k_config.h"
#include "foundation/k_error_stack.h"
#include "foundation/k_path_name.h"
#include "foundation/k_process_info.h"
#include "model/layout/klay_board_assy.h"
#include "model/layout/klay_database.h"
#include "model/layout/klay_dictionary.h"
#include "model/layout/klay_header.h"
#include "model/layout/klay_prim_owner.h"
#include "model/layout/klay_txn.h"
#include "model/layout/ktech_container.h"
#include "model/layout/ktech_layer.h"
#include "model/layout/ktech_layer_map.h"
#include "model/layout/ktech_tech.h"
#include "model/netlist/kpcb_board.h"
#include "model/netlist/kpcb_container.h"
#include "model/netlist/kpcb_layer_map.h"
#include "model/netlist/kpcb_sub_board.h"
#include "viewer/core/khbv_layer_memo.h"
#include "viewer/core/resource/knet_path_name.h"

#include <cstring>
#include <iostream>

namespace {

constexpr std::int32_t kMsgIndexOutOfRange = 21113;
constexpr std::int32_t kMsgNoSubBoardDatabase = 21112;
// OpenSubBoard pushes one of these two when its attempts fail: 55041 when neither path passes
// AllowedPath, 55040 when at least one passed but no database could be opened or shared.
constexpr std::int32_t kMsgSubBoardMissing = 55040;
constexpr std::int32_t kMsgSubBoardRefused = 55041;

bool isSeparator(char c) { return c == '/' || c == '\\'; }

// The host a path names before its first ":" (not a drive letter), or empty.
std::string HostPrefix(const char* path)
{
    // The search ends at the first separator, so a colon deeper in the path is not taken for a
    // host. "srv:/d/x.pcb" gives "srv"; "C:/d/x.pcb" has its colon at index 1 and gives an empty
    // host.
    for (int i = 0; path[i] != '\0' && !isSeparator(path[i]); ++i) {
        if (path[i] == ':')
            return i == 1 ? std::string() : std::string(path, static_cast<std::size_t>(i));
    }
    return {};
}

const std::string& LocalHost()
{
    // Asked once and kept for the life of the process. If the name cannot be had the string is
    // empty, and AllowedPath then refuses a path with a host for a local design, as no host equals
    // it.
    static const std::string host = [] {
        char buffer[256] = {};
        return KGetHostName(buffer, sizeof buffer) == 0 ? std::string(buffer) : std::string();
    }();
    return host;
}

bool DebugDump()
{
    // The variable is read on the first call only, so changing it later in the same process has no
    // effect.
    static const bool on = [] {
        const char* value = KGetenv("KUE_PNLMGR_DEBUG");
        return value != nullptr && KStrCaseCmp(value, "on") == 0;
    }();
    return on;
}

// The flipped layer map for flip codes 1 and 2, else the normal one.
KpcbLayerMap* MapOf(const KpcbSubBoard* record, const KlayBoardAssy* assembly)
{
    const std::int32_t flip = assembly->GetMirrorMode();
    return record->LayerMap(flip == 1 || flip == 2);
}

// The layer a connector selects in a stack; a footprint layer stands for the first board layer that the
// stack's footprint layer map gives it.
PkObject* SelectedLayer(const KpcbConnector& connector, KtechTech* stack)
{
    auto* layer = dynamic_cast<KtechLayer*>(connector.FindStackLayer(stack));
    if (layer == nullptr || !layer->IsFootLayer())
        return layer;
    // Entries with an empty board layer list are passed over, so a later entry for the same
    // footprint layer can still answer. Without a map or a fitting entry the result is null, and
    // the connector counts as selecting nothing.
    const auto* map = dynamic_cast<const KtechLayerMap*>(stack->further[0].Get());
    for (std::int32_t i = 0; map != nullptr && i < map->EntryCount(); ++i) {
        const KtechLayerMapEntry* entry = map->EntryAt(i);
        if (entry != nullptr && entry->footLayer.Get() == layer && entry->boardLayers.Count() > 0)
            return entry->boardLayers.ObjectAt(0);
    }
    return nullptr;
}

// Whether a connector's target is the layer: the layer object itself or its primitive group.
bool TargetIs(const KpcbConnector& connector, const PkObject* layer)
{
    const PkObject* target = connector.GetTarget();
    if (target == nullptr || layer == nullptr)
        return false;
    if (target == layer)
        return true;
    // A connector may point at the technology layer or at the layout group belonging to it, so
    // both are tried. A caller that passes a group gets only the pointer comparison above.
    if (const auto* tech = dynamic_cast<const KtechLayer*>(layer))
        return target == tech->GetLayoutLayer();
    return false;
}

// The main-board layer object a connector's target stands for.
PkObject* TargetLayer(const KpcbConnector& connector)
{
    PkObject* target = connector.GetTarget();
    // A group is turned into its technology layer so that MapLayerUp can compare the result with
    // what SelectedLayer returns one level further up.
    if (auto* group = dynamic_cast<KlayPrimOwner*>(target))
        return group->TechLayer().Get();
    return target;
}

KpcbSubBoard* SubBoardOf(const KlayBoardAssy* assembly)
{
    return assembly != nullptr ? dynamic_cast<KpcbSubBoard*>(assembly->GetLinkedObject()) : nullptr;
}

}  // namespace

KtechTech* KhbvLayerStack(KlayDatabase* database)
{
    KtechTech* stack = nullptr;
    // A hit returns whatever the memo holds, so the header is read on a miss only. The stack found
    // then is handed to KeepStack even when it is null.
    if (database == nullptr || KhbvLayerMemo::FindStack(database, &stack))
        return stack;
    stack = KtechFirstTechnology(database->GetHeader());
    KhbvLayerMemo::KeepStack(database, stack);
    return stack;
}

KlayPrimOwner* KhbvAssemblyGroup(KlayDatabase* database)
{
    // Null passes through each step: no database gives no stack, no stack no layer, no layer no
    // group. AddAssemblies relies on this when a sub-board has no database.
    KtechTech* stack = KhbvLayerStack(database);
    KtechLayer* layer = stack != nullptr ? stack->GetListItem(KtechPurposeBassy) : nullptr;
    return layer != nullptr ? dynamic_cast<KlayPrimOwner*>(layer->GetLayoutLayer()) : nullptr;
}

// The iteration states of the assembly part of the navigation's walks.
struct KhbvPnlMgr::Walk {
    // The two iterators are independent, so a primitive walk and a component walk can run side by
    // side; starting a second walk of the same kind replaces the first.
    std::unique_ptr<KlayPrimOwnerIter> prims;
    std::unique_ptr<KlayDictIter> components;
};

// Both databases are borrowed: CloseAll closes only what the sub-board table holds, so the caller
// keeps main and second.
KhbvPnlMgr::KhbvPnlMgr(KlayDatabase* main, KlayDatabase* second) : main_(main), walk_(std::make_unique<Walk>())
{
    if (second != nullptr && second->GetKind() == 1)
        topRule_ = second;
    if (main_ != nullptr) {
        clusterPath_ = main_->GetClusterPath();
        KNetPathName name(main_->GetPathText());
        mainPath_ = name.PathText();
        stack_ = KhbvLayerStack(main_);
    }
}

// Defined here because deleting the unique_ptr needs the complete Walk type. The tables hold plain
// pointers, so it is CloseAll, not this destructor, that closes the sub-board databases.
KhbvPnlMgr::~KhbvPnlMgr() = default;

int KhbvPnlMgr::OpenSubBoards(int openArgument, int libraryMode, int requestedDepth, int ruleCheck)
{
    // The depth must be settled before the walk, since SkipsSubBoard and the recursion read it;
    // BuildAssemblyTable later uses the same value, so both tables cover the same levels. For a
    // panel, requests 0, 1, 2 and 5 give 2, 1, 2 and 2.
    maxDepth_ = main_ != nullptr && main_->GetKind() == 7 ? (requestedDepth != 0 && requestedDepth <= 2 ? requestedDepth : 2)
                                                         : 1;
    ruleCheck_ = ruleCheck;
    // Must stay as set until CloseAll, because CloseDatabase chooses its way of closing by it.
    libraryMode_ = libraryMode;
    if (KhbvAssemblyGroup(main_) == nullptr)
        return 0;
    OpenSubBoardsOf(main_, 1, openArgument);
    return 1;
}

bool KhbvPnlMgr::SkipsSubBoard(const KpcbSubBoard* record, int depth) const
{
    // The opening walk and the assembly walk both ask this method, so a placement left out of one
    // table is left out of the other too.
    const std::int32_t type = record->Type();
    if (main_->GetKind() == 7 && type >= 1 && type <= 4)
        return true;
    // With maxDepth_ 2, a panel placed at depth 1 is taken and one placed at depth 2 is not, since
    // its own boards would lie beyond the limit. Under a main board maxDepth_ is 1, so a placed
    // panel is left out at once.
    return depth >= maxDepth_ && IsPanelSubBoard(record);
}

int KhbvPnlMgr::OpenSubBoardsOf(KlayDatabase* database, int depth, int openArgument)
{
    KlayPrimOwner* group = KhbvAssemblyGroup(database);
    if (group == nullptr)
        return 0;
    KlayPrimOwnerIter it(group);
    for (KlayLayoutPrim* prim = it.First(); prim != nullptr; prim = it.Next()) {
        auto* assembly = dynamic_cast<KlayBoardAssy*>(prim);
        KpcbSubBoard* record = SubBoardOf(assembly);
        if (record == nullptr || SkipsSubBoard(record, depth))
            continue;
        // A record placed several times is opened once: three placements in one group leave one
        // entry with linkCount 3. The continue also skips the descent, which the first placement
        // has already made.
        const int listed = IndexOfSubBoard(record);
        if (listed >= 0 && subBoards_[static_cast<std::size_t>(listed)].linkCount > 0) {
            ++subBoards_[static_cast<std::size_t>(listed)].linkCount;
            continue;
        }
        KhbvSubBoardEntry entry;
        entry.subBoard = record;
        entry.database = NewDatabase(main_->IsLocal());
        entry.linkCount = 1;
        subBoards_.push_back(std::move(entry));
        // The entry must be in the table first, because OpenSubBoard works by index and compares
        // it with the others. The descent waits until that call has returned: nested entries grow
        // subBoards_, which may move the elements its reference points to.
        KlayDatabase* opened = OpenSubBoard(SubBoardCount() - 1, openArgument, database);
        // The depth limit is what ends the recursion, even for a panel that places itself.
        if (opened != nullptr && depth < maxDepth_)
            OpenSubBoardsOf(opened, depth + 1, openArgument);
    }
    return 1;
}

KlayDatabase* KhbvPnlMgr::NewDatabase(bool local) const
{
    // A failed allocation gives null instead of throwing; OpenDatabase and OpenRuleDatabase test
    // for it.
    return new (std::nothrow) KlayDatabase(main_->Classes(), local);
}

bool KhbvPnlMgr::OpenDatabase(KlayDatabase* database, const KString& path, int openArgument) const
{
    if (database == nullptr || path.Length() == 0)
        return false;
    const KPathName name(path);
    // The extension alone decides the kind: 7 for exactly ".pnl", the value GetKind is compared
    // with elsewhere, and 0 for anything else, including no extension.
    const std::int32_t kind = name.Extension() != nullptr && std::strcmp(name.Extension(), ".pnl") == 0 ? 7 : 0;
    // No character check of the path: it refuses blanks and every byte above 126, so a panel kept in a folder
    // named with them could open none of its boards. AllowedPath has already kept the path in the panel's
    // folder and on its host, and a path is only ever handed to the file store, never to a shell.
    const std::uint32_t flags = (openArgument != 0 ? KlayOpenReadOnly : 0u) | KlayOpenCheckPrecision;
    return (libraryMode_ != 0 ? database->LibraryOpen(path.Text(), kind, flags)
                              : database->Open(path.Text(), kind, flags)) != 0;
}

// Deletes the database as well as closing it, so the caller must clear its pointer and every copy
// of it.
void KhbvPnlMgr::CloseDatabase(KlayDatabase* database) const
{
    if (database == nullptr)
        return;
    if (database->IsOpened()) {
        if (libraryMode_ != 0)
            database->LibraryClose(false, 0);
        else
            database->CloseWithoutSave();
    }
    delete database;
}

KlayDatabase* KhbvPnlMgr::OpenSubBoard(int index, int openArgument, KlayDatabase* placing)
{
    KhbvSubBoardEntry& entry = subBoards_[static_cast<std::size_t>(index)];
    const std::int32_t type = entry.subBoard->Type();
    // For entries where nothing was opened, hence no close before the delete. The entry stays in
    // the table and DatabaseOfSubBoard then gives null for it.
    auto drop = [&] {
        delete entry.database;
        entry.database = nullptr;
        entry.ruleDatabase = nullptr;
    };
    // Records of these types keep their entry and link count but get no database, and no message
    // is pushed.
    if (type == 1 || type == 3 || type == 4) {
        drop();
        entry.useAbsPath = 0;
        entry.openRelPath = "";
        return nullptr;
    }
    // ResolvePath only builds the text; AllowedPath then decides whether the result may be opened.
    // The order matters, as the check has to see the final path.
    const KString relative = AllowedPath(ResolvePath(entry.subBoard->RelativePath(), placing).Text(), placing);
    bool opened = false;
    if (relative.Length() > 0 && OpenDatabase(entry.database, relative, openArgument)) {
        entry.useAbsPath = 0;
        OpenRuleDatabase(entry, relative, openArgument);
        opened = true;
    }
    // Kept even when the open failed, because the sharing loop below compares it with the paths of
    // other entries.
    entry.openRelPath = relative;
    const KString absolute = AllowedPath(entry.subBoard->AbsolutePath(), placing);
    // Tried only when the relative path did not open, so the relative one wins where both would
    // work.
    if (!opened && absolute.Length() > 0 && OpenDatabase(entry.database, absolute, openArgument)) {
        entry.useAbsPath = 1;
        OpenRuleDatabase(entry, absolute, openArgument);
        opened = true;
    }
    if (opened)
        return entry.database;
    // Not opened: as a rule another entry holds the same file open; share its databases.
    bool byAbsolute = false;
    for (int i = 0; i < SubBoardCount(); ++i) {
        const KhbvSubBoardEntry& other = subBoards_[static_cast<std::size_t>(i)];
        if (i == index)
            continue;
        bool match = other.useAbsPath == 0 && other.openRelPath == entry.openRelPath;
        if (!match) {
            const KString otherText = other.useAbsPath == 0 ? other.openRelPath
                                                            : AllowedPath(other.subBoard->AbsolutePath(), placing);
            match = otherText == absolute;
            byAbsolute = byAbsolute || match;
        }
        if (match && other.database != nullptr && other.database->IsOpened()) {
            // The entry's own unopened database goes first, or it would leak once the pointer is
            // replaced. From here on two entries hold the same pointers, which CloseAll has to
            // allow for.
            delete entry.database;
            entry.database = other.database;
            entry.ruleDatabase = other.ruleDatabase;
            entry.useAbsPath = byAbsolute ? 1 : 0;
            return entry.database;
        }
    }
    // Neither path opened nor shared: say why, no path the viewer may open (the model's or this check's
    // refusal) or a file that would not open.
    KErrorStack::Push(relative.Length() == 0 && absolute.Length() == 0 ? kMsgSubBoardRefused : kMsgSubBoardMissing,
                      KSeverityError);
    drop();
    entry.useAbsPath = 0;
    return nullptr;
}

void KhbvPnlMgr::OpenRuleDatabase(KhbvSubBoardEntry& entry, const KString& path, int openArgument)
{
    KPathName rule(path);
    if (ruleCheck_ == 0 || (rule.Extension() != nullptr && std::strcmp(rule.Extension(), ".pnl") == 0))
        return;
    // "/d/x.pcb" becomes "/d/x.rul". Only the extension differs from a path AllowedPath has
    // passed, so the folder and host stay the same and are not checked again.
    rule.RemoveExtension();
    rule += ".rul";
    KlayDatabase* database = NewDatabase(main_->IsLocal());
    const std::uint32_t flags = (openArgument != 0 ? KlayOpenReadOnly : 0u) | KlayOpenCheckPrecision;   // as above
    if (database != nullptr && database->Open(rule.Text(), 1, flags) != 0) {
        entry.ruleDatabase = database;
        return;
    }
    // A rule file that does not open is not treated as a failure: the board stays open,
    // ruleDatabase stays null and no message is pushed here.
    CloseDatabase(database);
    entry.ruleDatabase = nullptr;
}

// A local design opens local files in its folder (or below); a design from a data server opens files of
// that server in its folder. The text may carry the host ("host:/dir/x.pcb"); the local host's name is
// taken off for a local design.
KString KhbvPnlMgr::AllowedPath(const char* stored, KlayDatabase* placing) const
{
    // An empty result means refused throughout this method. Names with two leading backslashes go
    // first, because they name a machine in a form that HostPrefix, which looks for a colon, does
    // not see.
    if (stored == nullptr || *stored == '\0' || KPathName::IsUncName(stored) ||
        (stored[0] == '\\' && stored[1] == '\\'))
        return KString();
    // The folder that counts is that of the placing design, so a board inside a nested panel is
    // held to the nested panel's folder, not the main one's.
    KlayDatabase* base = placing != nullptr ? placing : main_;
    const char* basePath = base != nullptr ? base->GetPathText() : nullptr;
    if (basePath == nullptr)
        return KString();
    const bool local = base->IsLocal();
    const std::string baseHost = local ? LocalHost() : HostPrefix(basePath);
    std::string host = HostPrefix(stored);
    const char* path = stored + (host.empty() ? 0 : host.size() + 1);
    // A path without a host is taken to be on the base's machine. For a base "srv:/d/p.pnl", both
    // "srv:/d/x.pcb" and "/d/x.pcb" go on, while "other:/d/x.pcb" ends here.
    if (!host.empty() && host != baseHost)
        return KString();
    // The host and its colon come off before the folder is taken: for "srv:/d/p.pnl" 3 + 1
    // characters are skipped, leaving "/d/p.pnl" with the folder "/d".
    KPathName directory(basePath + (local ? 0 : (baseHost.empty() ? 0 : baseHost.size() + 1)));
    if (local)
        directory.MakeAbsolute();
    directory = directory.DirName();
    KPathName candidate(path);
    if (path[0] != '/' && path[0] != '\\')
        candidate = directory / path;
    // The test below compares plain text, so ".." steps have to be resolved before it: as written,
    // "/d/../e/x.pcb" begins with "/d/" although it lies in "/e".
    candidate.Normalize();
    if (local)
        candidate.MakeAbsolute();
    KString inside(directory);
    // The closing slash keeps the comparison to whole folder names; without it "/d" would also
    // accept "/d2/x.pcb". A root folder already ends in one and gets no second.
    if (!(inside.Length() > 0 && inside.Text()[inside.Length() - 1] == '/'))
        inside += "/";
    if (std::strncmp(candidate.Text(), inside.Text(), static_cast<std::size_t>(inside.Length())) != 0)
        return KString();
    if (local)
        return candidate;
    // The host was cut off for the comparison and is put back, so "/d/x.pcb" is returned as
    // "srv:/d/x.pcb" and still names the server.
    KString remote(baseHost.c_str());
    remote += ":";
    remote += candidate;
    return remote;
}

KString KhbvPnlMgr::ResolvePath(const char* relative, KlayDatabase* placing) const
{
    KString tail(relative);
    const KString written = tail;
    if (tail.Length() == 0)
        return KString();
    // Takes off one leading "./" or ".\", so "./x.pcb" becomes "x.pcb". "../x.pcb" is left alone,
    // because its second character is a dot.
    if (tail.Length() > 1 && tail.Text()[0] == '.' && isSeparator(tail.Text()[1]))
        tail = tail.Mid(2, tail.Length() - 2);
    KString cluster = clusterPath_;
    KString base = mainPath_;
    // Cluster and base path are replaced together, since the host and the folder must come from
    // the same design.
    if (placing != nullptr) {
        cluster = placing->GetClusterPath();
        KNetPathName name(placing->GetPathText());
        base = name.PathText();
    }
    // A local panel opened by a path relative to the working folder: its folder is made absolute here, as
    // AllowedPath makes it, which reads a relative result as relative to the panel's folder (the folder
    // would otherwise come twice, "designs/designs/board.pcb").
    KPathName baseName(base);
    const KlayDatabase* owner = placing != nullptr ? placing : main_;
    if (owner != nullptr && owner->IsLocal())
        baseName.MakeAbsolute();
    const KPathName directory = baseName.DirName();
    KString joined;
    const char* b = base.Text() != nullptr ? base.Text() : "";
    // A base that starts with two backslashes or like "C:\" is joined with a backslash and gets no
    // cluster in front. Any other becomes cluster, colon, folder, slash and tail, with backslashes
    // turned round: "srv", "/d" and "sub\x.pcb" give "srv:/d/sub/x.pcb".
    if ((b[0] == '\\' && b[1] == '\\') || (b[0] != '\0' && b[1] == ':' && b[2] == '\\')) {
        joined = directory;
        joined += "\\";
        joined += tail;
    } else {
        joined = cluster;
        joined += ":";
        joined += directory;
        joined += "/";
        joined += tail;
        for (int i = 0; i < joined.Length(); ++i) {
            if (joined.Text()[i] == '\\')
                joined.Text()[i] = '/';
        }
    }
    KNetPathName parsed(joined.Text());
    KString result(parsed.FullPath());
    // The variable only has to exist; its value is not looked at.
    if (KGetConfigVar("SHOW_ABS_PATH") != nullptr) {
        std::cout << "RA()\nDIR: " << directory << "\nREL: " << written << "\nRMD: " << tail << "\nPRE: " << joined
                  << "\nPST: " << (parsed.PathText() != nullptr ? parsed.PathText() : "") << "\nABS: " << result << '\n';
    }
    return result;
}

int KhbvPnlMgr::BuildAssemblyTable()
{
    // Run this after OpenSubBoards, which supplies maxDepth_, the indices for sbIdx and the nested
    // databases. Emptying the table first means that a call returning 0 leaves no old entries
    // behind.
    assemblies_.clear();
    KlayPrimOwner* group = KhbvAssemblyGroup(main_);
    if (group == nullptr)
        return 0;
    AddAssemblies(group, -1, 1);
    if (DebugDump())
        Dump();
    return 1;
}

void KhbvPnlMgr::AddAssemblies(KlayPrimOwner* group, int upper, int depth)
{
    KlayPrimOwnerIter it(group);
    for (KlayLayoutPrim* prim = it.First(); prim != nullptr; prim = it.Next()) {
        auto* assembly = dynamic_cast<KlayBoardAssy*>(prim);
        if (assembly == nullptr)
            continue;
        KpcbSubBoard* record = SubBoardOf(assembly);
        // An assembly without a sub-board record is still listed, with sbIdx -1. One that is
        // skipped here gets no entry, and neither do the assemblies inside it.
        if (record != nullptr && SkipsSubBoard(record, depth))
            continue;
        KhbvAssemblyEntry entry;
        entry.boardAssy = assembly;
        entry.depth = depth;
        entry.sbIdx = record != nullptr ? IndexOfSubBoard(record) : -1;
        const char* name = assembly->GetName() != nullptr ? assembly->GetName() : "";
        if (upper < 0) {
            entry.unqAsyID = name;
            // At depth 1 the mirror mode is stored as it is. Below that, revMode only tells
            // whether the mode differs from that of the assembly above: modes 1 and 1 give 0,
            // modes 1 and 0 give 1.
            entry.revMode = assembly->GetMirrorMode();
        } else {
            // This reference must not outlive the block, because the push_back below may move the
            // elements.
            const KhbvAssemblyEntry& up = assemblies_[static_cast<std::size_t>(upper)];
            entry.upperBrdAsy = up.boardAssy;
            entry.upperUnqID = up.unqAsyID;
            entry.unqAsyID = up.unqAsyID;
            entry.unqAsyID += ":";
            entry.unqAsyID += name;
            entry.revMode = assembly->GetMirrorMode() != up.boardAssy->GetMirrorMode() ? 1 : 0;
        }
        KlayDatabase* database = entry.sbIdx >= 0 ? subBoards_[static_cast<std::size_t>(entry.sbIdx)].database : nullptr;
        assemblies_.push_back(entry);
        // The index is handed down rather than a reference, as the recursion grows assemblies_.
        // Pushing before descending also puts an upper assembly ahead of those inside it.
        const int self = static_cast<int>(assemblies_.size()) - 1;
        KlayPrimOwner* inner = depth < maxDepth_ ? KhbvAssemblyGroup(database) : nullptr;
        if (inner != nullptr)
            AddAssemblies(inner, self, depth + 1);
    }
}

int KhbvPnlMgr::CloseAll()
{
    for (std::size_t i = 0; i < subBoards_.size(); ++i) {
        KhbvSubBoardEntry& entry = subBoards_[i];
        for (KlayDatabase* KhbvSubBoardEntry::*member : {&KhbvSubBoardEntry::database, &KhbvSubBoardEntry::ruleDatabase}) {
            KlayDatabase* database = entry.*member;
            if (database == nullptr)
                continue;
            // Entries that share a database hold the same pointer, so the later copies are cleared
            // before it is deleted; otherwise the outer loop would close and delete it again. With
            // two such entries, the first closes it and the second finds null.
            for (std::size_t later = i + 1; later < subBoards_.size(); ++later) {
                if (subBoards_[later].*member == database) {
                    subBoards_[later].*member = nullptr;
                    if (member == &KhbvSubBoardEntry::database)
                        subBoards_[later].subBoard = nullptr;
                }
            }
            CloseDatabase(database);
            entry.*member = nullptr;
        }
        entry.subBoard = nullptr;
        entry.linkCount = 0;
    }
    subBoards_.clear();
    return 1;
}

int KhbvPnlMgr::IndexOfSubBoard(const KpcbSubBoard* record) const
{
    // A null record gives -1 at once, so the lookups built on this method accept null.
    for (int i = 0; record != nullptr && i < SubBoardCount(); ++i) {
        if (subBoards_[static_cast<std::size_t>(i)].subBoard == record)
            return i;
    }
    return -1;
}

KlayDatabase* KhbvPnlMgr::DatabaseOfSubBoard(const KpcbSubBoard* record) const
{
    const int i = IndexOfSubBoard(record);
    // Null stands both for a record outside the table and for one whose file was not opened.
    return i >= 0 ? subBoards_[static_cast<std::size_t>(i)].database : nullptr;
}

KlayDatabase* KhbvPnlMgr::RuleDatabaseOfSubBoard(const KpcbSubBoard* record) const
{
    const int i = IndexOfSubBoard(record);
    return i >= 0 ? subBoards_[static_cast<std::size_t>(i)].ruleDatabase : nullptr;
}

int KhbvPnlMgr::LinkCountOfSubBoard(const KpcbSubBoard* record) const
{
    const int i = IndexOfSubBoard(record);
    // -1 tells an unlisted record from one with a count.
    return i >= 0 ? subBoards_[static_cast<std::size_t>(i)].linkCount : -1;
}

KlayDatabase* KhbvPnlMgr::DatabaseAt(int index) const
{
    // Unlike the lookups by record, a bad index leaves a message; null without one means that the
    // entry has no database.
    if (index < 0 || index >= SubBoardCount()) {
        KErrorStack::Push(kMsgIndexOutOfRange, KSeverityError);
        return nullptr;
    }
    return subBoards_[static_cast<std::size_t>(index)].database;
}

KlayDatabase* KhbvPnlMgr::RuleDatabaseAt(int index) const
{
    if (index < 0 || index >= SubBoardCount()) {
        KErrorStack::Push(kMsgIndexOutOfRange, KSeverityError);
        return nullptr;
    }
    return subBoards_[static_cast<std::size_t>(index)].ruleDatabase;
}

KpcbSubBoard* KhbvPnlMgr::SubBoardAt(int index) const
{
    if (index < 0 || index >= SubBoardCount()) {
        KErrorStack::Push(kMsgIndexOutOfRange, KSeverityError);
        return nullptr;
    }
    return subBoards_[static_cast<std::size_t>(index)].subBoard;
}

int KhbvPnlMgr::IndexOfAssembly(const char* identifier) const
{
    // An empty identifier is not looked up, even though an unnamed assembly at depth 1 is listed
    // with one. Where identifiers repeat, the first entry is found.
    if (identifier == nullptr || *identifier == '\0')
        return -1;
    for (std::size_t i = 0; i < assemblies_.size(); ++i) {
        if (assemblies_[i].unqAsyID == identifier)
            return static_cast<int>(i);
    }
    return -1;
}

void KhbvPnlMgr::AssemblyChain(std::vector<int>& list, const char* identifier) const
{
    // Appends to the list without clearing it. "A1:B2" adds its own index, then that of "A1",
    // whose empty upperUnqID ends the loop. An upper identifier is shorter than the one built from
    // it, so the loop cannot circle; an unknown identifier adds nothing.
    for (int i = IndexOfAssembly(identifier); i >= 0;) {
        list.push_back(i);
        const KhbvAssemblyEntry& entry = assemblies_[static_cast<std::size_t>(i)];
        if (entry.upperUnqID.Length() == 0)
            break;
        i = IndexOfAssembly(entry.upperUnqID.Text());
    }
}

int KhbvPnlMgr::IsPanelSubBoard(const KpcbSubBoard* record)
{
    // Judged from the record alone, so it works before any file is opened. The extension must be
    // exactly ".pnl", as in OpenDatabase.
    if (record == nullptr || record->Type() != 0 || record->AbsolutePath() == nullptr)
        return 0;
    const KPathName path(record->AbsolutePath());
    return path.Extension() != nullptr && std::strcmp(path.Extension(), ".pnl") == 0 ? 1 : 0;
}

PkObject* KhbvPnlMgr::MapLayerDown(PkObject* layer, const char* identifier) const
{
    if (layer == nullptr)
        return nullptr;
    std::vector<int> chain;
    AssemblyChain(chain, identifier);
    if (chain.empty())
        return nullptr;
    // The chain runs upwards, so it is walked in reverse: for "A1:B2" the layer goes through A1's
    // map first, and the result is then looked for in B2's map. A level without a match makes it
    // null and ends the walk.
    for (auto i = chain.rbegin(); i != chain.rend() && layer != nullptr; ++i) {
        const KhbvAssemblyEntry& entry = assemblies_[static_cast<std::size_t>(*i)];
        const KpcbSubBoard* record = SubBoardOf(entry.boardAssy);
        KpcbLayerMap* map = record != nullptr ? MapOf(record, entry.boardAssy) : nullptr;
        KtechTech* stack = KhbvLayerStack(DatabaseOfSubBoard(record));
        PkObject* below = nullptr;
        // A connector that targets the layer but selects nothing leaves below null, so the search
        // moves on to the next one.
        for (KpcbListIter it(map); map != nullptr && stack != nullptr && it.Current() != nullptr && below == nullptr; it.Next()) {
            if (TargetIs(*it.Current(), layer))
                below = SelectedLayer(*it.Current(), stack);
        }
        layer = below;
    }
    return layer;
}

PkObject* KhbvPnlMgr::MapLayerUp(PkObject* layer, const char* identifier) const
{
    std::vector<int> chain;
    AssemblyChain(chain, identifier);
    if (chain.empty())
        return nullptr;
    // The opposite direction to MapLayerDown: the chain is taken as it comes, deepest assembly
    // first, and each result is the layer to look for one level up.
    for (int i : chain) {
        // Null has to stop here: SelectedLayer gives null for a connector that selects nothing,
        // and the comparison below would take that for a match.
        if (layer == nullptr)
            return nullptr;
        const KhbvAssemblyEntry& entry = assemblies_[static_cast<std::size_t>(i)];
        const KpcbSubBoard* record = SubBoardOf(entry.boardAssy);
        KlayDatabase* database = DatabaseOfSubBoard(record);
        KtechTech* stack = database != nullptr && database->IsOpened() ? KhbvLayerStack(database) : nullptr;
        KpcbLayerMap* map = record != nullptr && stack != nullptr ? MapOf(record, entry.boardAssy) : nullptr;
        PkObject* target = nullptr;
        for (KpcbListIter it(map); map != nullptr && it.Current() != nullptr && target == nullptr; it.Next()) {
            if (SelectedLayer(*it.Current(), stack) == layer)
                target = TargetLayer(*it.Current());
        }
        layer = target;
    }
    return layer;
}

KlayLayoutPrim* KhbvPnlMgr::FirstInAssembly(int index, KlayPrimOwner* group)
{
    // Dropped before the checks, so that after a failed start NextInAssembly gives null instead of
    // going on with an earlier walk.
    walk_->prims.reset();
    if (index < 0 || index >= static_cast<int>(assemblies_.size()) || group == nullptr)
        return nullptr;
    PkObject* layer = MapLayerDown(group->TechLayer().Get(), assemblies_[static_cast<std::size_t>(index)].unqAsyID.Text());
    // Second try with the group itself, for a group without a technology layer or one whose layer
    // leads nowhere; TargetIs then matches connectors that point straight at the group.
    if (layer == nullptr)
        layer = MapLayerDown(group, assemblies_[static_cast<std::size_t>(index)].unqAsyID.Text());
    auto* techLayer = dynamic_cast<KtechLayer*>(layer);
    auto* inner = techLayer != nullptr ? dynamic_cast<KlayPrimOwner*>(techLayer->GetLayoutLayer()) : nullptr;
    if (inner == nullptr)
        return nullptr;
    walk_->prims = std::make_unique<KlayPrimOwnerIter>(inner);
    return walk_->prims->First();
}

KlayLayoutPrim* KhbvPnlMgr::NextInAssembly()
{
    return walk_->prims != nullptr ? walk_->prims->Next() : nullptr;
}

KlayObject* KhbvPnlMgr::FirstComponentOfSubBoard(const KpcbSubBoard* record)
{
    // As in FirstInAssembly, an earlier walk is dropped before anything can fail.
    walk_->components.reset();
    KlayDatabase* database = DatabaseOfSubBoard(record);
    if (database == nullptr || !database->IsOpened()) {
        KErrorStack::Push(kMsgNoSubBoardDatabase, KSeverityStatus);
        return nullptr;
    }
    auto* root = dynamic_cast<KpcbContainer*>(database->GetBoardRoot());
    KpcbBoard* board = root != nullptr ? root->Board() : nullptr;
    if (board == nullptr)
        return nullptr;
    walk_->components = std::make_unique<KlayDictIter>();
    board->StartBoardComps(*walk_->components);
    // StartBoardComps has already placed the iterator, so the first component is read with
    // Current; calling Next here would skip it.
    return walk_->components->Current();
}

KlayObject* KhbvPnlMgr::NextComponent()
{
    // Once the iterator has run out Current is null, so further calls keep giving null without
    // stepping it.
    return walk_->components != nullptr && walk_->components->Current() != nullptr ? walk_->components->Next() : nullptr;
}

void KhbvPnlMgr::Dump() const
{
    // The index printed here is the one shown as sbIdx in the second table, which ties an assembly
    // to its database. The same database address in two entries shows that they share it.
    for (std::size_t i = 0; i < subBoards_.size(); ++i) {
        const KhbvSubBoardEntry& e = subBoards_[i];
        std::cout << "*** dbTbl[" << i << "] ***\n"
                  << "  subBoard    = " << static_cast<const void*>(e.subBoard) << "\n"
                  << "  database    = " << static_cast<const void*>(e.database) << "\n"
                  << "  linkCnt     = " << e.linkCount << "\n"
                  << "  useAbsPath  = " << e.useAbsPath << "\n";
        if (e.openRelPath.Length() > 0)
            std::cout << "  openRelPath = " << e.openRelPath << "\n";
        else
            std::cout << "  openRelPath = NULL\n";
        std::cout << "  rul db      = " << static_cast<const void*>(e.ruleDatabase) << "\n\n";
    }
    for (std::size_t i = 0; i < assemblies_.size(); ++i) {
        const KhbvAssemblyEntry& a = assemblies_[i];
        std::cout << "+++ asyTbl[" << i << "] +++\n"
                  << "  boardAssy   = " << static_cast<const void*>(a.boardAssy) << "\n"
                  << "  unqAsyID    = " << a.unqAsyID << "\n"
                  << "  revMode     = " << a.revMode << "\n"
                  << "  sbIdx       = " << a.sbIdx << "\n"
                  << "  depth       = " << a.depth << "\n\n"
                  << "  upperBrdAsy = " << static_cast<const void*>(a.upperBrdAsy) << "\n"
                  << "  upperUnqID  = " << a.upperUnqID << "\n\n";
    }
}
