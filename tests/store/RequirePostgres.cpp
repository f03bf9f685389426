#include "tests/store/RequirePostgres.h"

namespace
{

// Stops the server once every test has run, while the application still exists.
class StopAtTheEnd : public ::testing::Environment
{
public:
    void TearDown() override
    {
        QString ignored;
        if (PostgresServer* server = PostgresServer::shared(ignored, false))
            server->stop();
    }
};

[[maybe_unused]] ::testing::Environment* const stopAtTheEnd =
    ::testing::AddGlobalTestEnvironment(new StopAtTheEnd);

} // namespace
