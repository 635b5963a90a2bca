// Test support: the least a board or footprint reader needs of its host, a display database to read into
// and the open mode, with grid, view flags and progress ignored; and a whole read of a design file with it.
#pragma once

#include "model/layout/klay_database.h"
#include "viewer/core/khbv_display_db.h"
#include "viewer/core/khbv_open_data.h"
#include "viewer/core/khbv_schema_scope.h"

#include <cstdint>
#include <string>

class DemoReadHost : public KhbvReadHost {
public:
    explicit DemoReadHost(std::int32_t mode) : mode_(mode) {}
    KhbvDisplayDB& DisplayDatabase() override { return database_; }
    std::int32_t OpenMode() const override { return mode_; }
    void SetGrid(const KgeoPoint&, const KgeoPoint&, const KgeoPoint&, const KgeoPoint&) override {}
    void SetGridShown(int) override {}
    void SetViewFlags(int, int, int) override {}
    void ShowProgress(const char*) override {}

private:
    KhbvDisplayDB database_;
    std::int32_t mode_;
};

// Opens a design file and reads it as the viewer does (layers, layer list, board) with a reader of class
// Reader (KhbvPcbRead or one made from it, tracing when `trace`) into a host of the open mode; `look(reader,
// host, layersRead)` then sees the reader and what it read before the design is closed. False when the design
// does not open.
template <class Reader, class Look>
bool DemoReadDesign(const std::string& file, std::int32_t mode, Look look, int trace = 0)
{
    KhbvSchemaScope scope;
    KlayDatabase database(scope.AcquireClassTable());
    KString path(file.c_str());
    if (!KhbvOpenDataFile(database, path, 0, 1))
        return false;
    {
        DemoReadHost host(mode);
        Reader reader(host, &database);
        reader.trace = trace;
        const bool layersRead = reader.OpenAndReadLayers() != 0;
        if (layersRead) {
            reader.BuildLayerList();
            reader.OpenAndReadBoard();
        }
        look(reader, host, layersRead);
    }
    KhbvCloseDataFile(&database);
    return true;
}
