#pragma once

#include "tests/store/PostgresServer.h"

#include <gtest/gtest.h>

// Skips the test, saying why, when the PostgreSQL programs are not installed; fails it when they
// are but the server does not start. Sets server. The run's server stops when the run ends.
#define LUMO_REQUIRE_POSTGRES(server)                                                              \
    do {                                                                                           \
        QString whyNot_;                                                                           \
        server = PostgresServer::shared(whyNot_);                                                  \
        if (!server) {                                                                             \
            if (PostgresServer::installed())                                                       \
                FAIL() << whyNot_.toStdString();                                                   \
            GTEST_SKIP() << whyNot_.toStdString();                                                 \
        }                                                                                          \
    } while (false)
