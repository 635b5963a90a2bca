// Fuzz target: a footprint library of arbitrary bytes opened by the viewer core, and every footprint,
// padstack and pad it lists shown through the footprint, padstack and pad readers into a display
// database. A damaged library must end in a refused open or skipped items, never a crash or a hang.
#include "model/layout/klay_database.h"
#include "model/layout/klay_dictionary.h"
#include "model/layout/klay_foot_container.h"
#include "model/layout/klay_footprint.h"
#include "model/layout/klay_footprint_mgr.h"
#include "model/layout/klay_lib_mgr.h"
#include "model/layout/klay_pad_temp.h"
#include "model/layout/klay_padstk.h"
#include "objectdb/pk_exception.h"
#include "testing/temp_dir.h"
#include "viewer/core/khbv_disp.h"
#include "viewer/core/khbv_display_db.h"
#include "viewer/core/khbv_ftp_read.h"
#include "viewer/core/khbv_open_data.h"
#include "viewer/core/khbv_pad_read.h"
#include "viewer/core/khbv_pstk_read.h"
#include "viewer/core/khbv_schema_scope.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// A reader's host: a display database and nothing else.
class Host : public KhbvReadHost {
public:
    KhbvDisplayDB& DisplayDatabase() override { return database; }
    std::int32_t OpenMode() const override { return 8; }
    void SetGrid(const KgeoPoint&, const KgeoPoint&, const KgeoPoint&, const KgeoPoint&) override {}
    void SetGridShown(int) override {}
    void SetViewFlags(int, int, int) override {}
    void ShowProgress(const char*) override {}
    KhbvDisplayDB database;
};

constexpr int kMostItems = 64;   // a library lists at most this many of each kind here

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const TstTempDir dir;
    const std::string path = dir.File("library.ftp");
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    KhbvSchemaScope scope;
    KlayDatabase database(scope.AcquireClassTable());
    KString opened(path.c_str());
    if (!KhbvOpenDataFile(database, opened, 0, 0))
        return 0;
    // A damaged entry throws from the store as it is loaded: the viewer refuses that listing or item
    // (CollectNames, ReadAndShow), so the run ends there.
    try {
        std::vector<std::string> footprints, padstacks, pads;
        if (auto* library = dynamic_cast<KlayFootContainer*>(database.GetLibraryRoot())) {
            KlayDictIter it(library->FootprintManager() != nullptr ? library->FootprintManager()->Dictionary() : nullptr);
            for (KlayObject* object = it.Begin(); object != nullptr && footprints.size() < kMostItems; object = it.Next()) {
                if (auto* footprint = dynamic_cast<KlayFootprint*>(object); footprint != nullptr && footprint->GetDictName())
                    footprints.emplace_back(footprint->GetDictName());
            }
            for (std::int32_t n = 1; library->PadstkManager() != nullptr && n <= std::min(kMostItems, library->PadstkManager()->EntryCount()); ++n) {
                if (const KlayPadstk* padstack = library->PadstkManager()->GetByNumber(n); padstack != nullptr && padstack->GetName())
                    padstacks.emplace_back(padstack->GetName());
            }
            for (std::int32_t n = 1; library->PadManager() != nullptr && n <= std::min(kMostItems, library->PadManager()->EntryCount()); ++n) {
                if (const KlayPadTemp* pad = library->PadManager()->GetByNumber(n); pad != nullptr && pad->GetName())
                    pads.emplace_back(pad->GetName());
            }
        }
        for (const std::string& name : footprints) {
            Host host;
            KhbvFtpRead reader(host, &database, 1);
            reader.AddAllLayers();
            reader.ApplyDisplayAttributes(host.database.LayerListA());
            reader.ReadFootprint(name.c_str());
        }
        for (const std::string& name : padstacks) {
            Host host;
            KhbvPstkRead reader(host, &database, 1);
            reader.AddAllLayers();
            reader.ReadPadstack(name.c_str());
        }
        for (const std::string& name : pads) {
            Host host;
            KhbvPadRead reader(host, &database);
            reader.ApplyDisplayAttributes(host.database.LayerListA());
            reader.ReadPad(name.c_str());
        }
    } catch (const PkException&) {
    }
    KhbvCloseDataFile(&database);
    return 0;
}
