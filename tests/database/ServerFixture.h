#pragma once

#include <gtest/gtest.h>

#include <string>

#include "PostgresServer.h"

namespace DatabaseTest {

// One PostgreSQL server for a suite, started by the test; a fresh database
// for each test in it.
class ServerFixture : public testing::Test {
protected:
    static void SetUpTestSuite() {
        server_ = new PostgresServer();
        server_->Start();
    }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override {
        database_ = "t_" + std::to_string(++count_);
        server_->Sql("CREATE DATABASE " + database_);
    }
    // The server's owner on this test's database.
    std::string Admin() const { return server_->SocketConnInfo("postgres", database_); }
    std::string Sql(const std::string &sql, const std::string &database = {}) const {
        return server_->Sql(sql, database.empty() ? database_ : database);
    }

    static inline PostgresServer *server_ = nullptr;
    static inline int count_ = 0;
    std::string database_;
};

}  // namespace DatabaseTest
