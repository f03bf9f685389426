#pragma once

#include "tests/TestEnvironment.h"
#include "tests/store/RequirePostgres.h"

#include <gtest/gtest.h>
#include <string>

// The dictionary's two engines: an SQLite file, and a database on a PostgreSQL server.
enum class Engine { File, Server };

inline std::string engineName(const testing::TestParamInfo<Engine>& info)
{
    return info.param == Engine::File ? "File" : "Server";
}

// A test that runs once on a file and once on a server; the server's run skips, saying why, only
// where the PostgreSQL programs are not installed.
class BothEnginesTest : public TempEnvTest, public testing::WithParamInterface<Engine>
{
protected:
    void SetUp() override
    {
        TempEnvTest::SetUp();
        if (GetParam() == Engine::Server)
            LUMO_REQUIRE_POSTGRES(m_server);
    }

    // Where a new dictionary goes: a file of that name in the test's folder, or a new database.
    QString newPlace(const QString& fileName)
    {
        return GetParam() == Engine::Server ? m_server->newDatabase() : path(fileName);
    }

    PostgresServer* m_server = nullptr;
};

#define LUMO_ON_BOTH_ENGINES(suite)                                                                \
    INSTANTIATE_TEST_SUITE_P(, suite, testing::Values(Engine::File, Engine::Server), engineName)
