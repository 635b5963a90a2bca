// The fixture of the data-server client's tests: a temporary directory served by the stand-in data server
// (testing/dataserver), OV_PORTNO pointing at it, short time limits, and helpers to build a database with
// the design-database builder and to open it through the data server.
#pragma once

#include "objectdb/pk_database_table.h"
#include "objectdb/pk_error.h"
#include "objectdb/pk_ext_database.h"
#include "objectdb/pk_server_heartbeat.h"
#include "objectdb/pk_server_settings.h"
#include "objectdb/pk_server_socket.h"
#include "testing/database_walker.h"
#include "testing/dataserver/tst_data_server.h"
#include "testing/design_db_builder.h"
#include "testing/sample_objects.h"
#include "testing/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using namespace std::chrono_literals;

class RemoteTest : public ::testing::Test {
protected:
    RemoteTest() : m_classes(PkClassTable::Create()), m_server(m_dir.Path())
    {
        TstRegisterSampleClasses(m_classes);
        ::setenv("OV_PORTNO", std::to_string(m_server.Port()).c_str(), 1);
        PkSetServerReplyTimeLimit(5s);
        PkSetLastError(0);
    }
    // Every file the server or a test wrote must open and walk clean again.
    void TearDown() override { EXPECT_EQ(TstUnsoundDatabasesIn(m_classes, m_dir.Path()), std::vector<std::string>{}); }
    ~RemoteTest() override
    {
        PkSetServerReplyTimeLimit(600s);
        PkSetHeartbeatIdle(180s);
        PkSetHeartbeatPoll(100ms);
        ::unsetenv("OV_PORTNO");
        m_classes->Release();
    }

    // The file of a name in the served directory, and the path that names it on the data server.
    std::string File(const std::string& name) const { return m_dir.File(name); }
    std::string RemotePath(const std::string& name) const { return "localhost:" + File(name); }

    // A database of `count` records (record i: value i, name "r<i>", linked to record i-1, items {i, 2i}),
    // with roots KR0 (the first) and KR1 (the last). Returns the records' identifiers.
    std::vector<std::int32_t> Build(const std::string& name, int count)
    {
        DesignDbBuilder builder(File(name), m_classes);
        EXPECT_TRUE(builder.IsOpen());
        std::vector<std::int32_t> ids;
        TstRecord* previous = nullptr;
        for (int i = 0; i < count; ++i) {
            auto* record = builder.Create<TstRecord>(i, ("r" + std::to_string(i)).c_str());
            record->SetItems({std::uint32_t(i), std::uint32_t(2 * i)});
            if (previous)
                record->SetLink(previous);
            ids.push_back(record->GetId());
            previous = record;
        }
        builder.AddRoot("KR0", ids.empty() ? -1 : ids.front());
        builder.AddRoot("KR1", ids.empty() ? -1 : ids.back());
        EXPECT_TRUE(builder.Close());
        return ids;
    }

    // An application database that opens through the data server (remote files, never direct ones).
    std::unique_ptr<PkExtDatabase> Remote(bool lockFile = true)
    {
        auto database = std::make_unique<PkExtDatabase>(m_classes, false);
        database->SetFlag(PkExtDatabase::kDirectAccess, false);
        database->SetFlag(PkExtDatabase::kLockFile, lockFile);
        return database;
    }

    static std::vector<std::uint8_t> Bytes(const std::string& path) { return TstReadFile(path); }

    // The texts of the server's transcript without page traffic ("db-read", "db-write", "db-listupdate").
    std::vector<std::string> Commands(int connection = 0) const
    {
        std::vector<std::string> texts = m_server.Texts(connection);
        std::erase_if(texts, [](const std::string& text) {
            return text.rfind("db-read", 0) == 0 || text.rfind("db-write", 0) == 0 ||
                   text.rfind("db-listupdate", 0) == 0;
        });
        return texts;
    }

    static int OpenDatabaseCount()
    {
        const auto& slots = PkGetDatabaseTable().slots;
        return static_cast<int>(std::count_if(std::begin(slots), std::end(slots), [](auto* d) { return d != nullptr; }));
    }

    // Nothing of a failed or closed remote database may stay behind: no connection, registration or thread.
    void ExpectNothingLeft()
    {
        EXPECT_TRUE(m_server.WaitUntilIdle(30s));
        EXPECT_EQ(m_server.RegistrationCount(), 0);
        EXPECT_EQ(PkExtHeartbeat::RunningCount(), 0);
        EXPECT_EQ(OpenDatabaseCount(), 0);
    }

    TstTempDir m_dir;
    PkClassTable* m_classes;
    TstDataServer m_server;
};
