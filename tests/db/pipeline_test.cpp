// Statements sent ahead of their replies: each runs on its own, in the order sent, and its
// reply comes back in that order, whether the engine sends ahead or runs each at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/connection.h"
#include "db/db_error.h"
#include "db/dialect.h"
#include "db/pipeline.h"
#include "db/query.h"
#include "db/table_layouts.h"
#include "engines.h"

namespace {

std::string Message(const std::exception_ptr& error) {
    if (!error) return "(no error)";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    }
}

class PipelineTest : public dbtest::ConnectedEngineTest {
protected:
    void SetUp() override {
        ConnectedEngineTest::SetUp();
        if (IsSkipped()) return;
        const db::TableDef layout{"t_ahead", {db::Numeric("l_id", 10, 0, true), db::Varchar("c_text", 4)}, {"l_id"}};
        conn_.Execute(conn_.dialect().CreateTable(layout));
        db::RegisterTableLayout(layout);
        insert_.SetSQL("insert into t_ahead (l_id, c_text) values (:id, :text)");
        count_.SetSQL("select count(*) as n from t_ahead where l_id <= :id");
    }

    void SendInsert(db::Pipeline& pipeline, int64_t id, const std::string& text = "x") {
        insert_.SetParam("id", id);
        insert_.SetParam("text", text);
        pipeline.Execute(insert_);
    }

    void SendCount(db::Pipeline& pipeline, int64_t upTo) {
        count_.SetParam("id", upTo);
        pipeline.Open(count_);
    }

    int64_t Counted() { return count_.FieldByName("n").AsInteger(); }

    int64_t Stored() { return conn_.Select("select count(*) from t_ahead").Row(0)[0].AsInteger(); }

    db::Query insert_{&conn_};
    db::Query count_{&conn_};
};

// Five inserts and five counts all sent before any reply is read: each count sees the
// inserts sent before it, each with its own values, and the inserts are committed.
TEST_P(PipelineTest, StatementsSentAheadRunInTheOrderSentAndReplyInThatOrder) {
    {
        db::Pipeline pipeline(conn_);
        for (int64_t id = 1; id <= 5; ++id) {
            SendInsert(pipeline, id);
            SendCount(pipeline, 9);
        }
        EXPECT_EQ(pipeline.Pending(), 10u);
        for (int64_t id = 1; id <= 5; ++id) {
            EXPECT_EQ(Message(pipeline.Receive()), "(no error)");
            EXPECT_EQ(Message(pipeline.Receive()), "(no error)");
            EXPECT_EQ(Counted(), id);
        }
        EXPECT_EQ(pipeline.Pending(), 0u);
    }
    db::Connection other(ConnectionString());
    EXPECT_EQ(other.Select("select count(*) from t_ahead").Row(0)[0].AsInteger(), 5);
}

// A refused statement comes back as its own reply; those sent after it run as they would
// alone, also where the refusal is found before anything is sent (a value too long).
TEST_P(PipelineTest, ARefusedStatementRepliesWithItsErrorAndTheOthersRun) {
    db::Pipeline pipeline(conn_);
    SendInsert(pipeline, 1);
    SendInsert(pipeline, 1, "b");       // duplicate key
    SendCount(pipeline, 9);
    SendInsert(pipeline, 2, "12345");   // too long for c_text
    SendInsert(pipeline, 3);
    SendCount(pipeline, 9);
    EXPECT_EQ(Message(pipeline.Receive()), "(no error)");
    const std::string duplicate = Message(pipeline.Receive());
    EXPECT_TRUE(duplicate.starts_with("ORA-00001")) << duplicate;
    EXPECT_EQ(Message(pipeline.Receive()), "(no error)");
    EXPECT_EQ(Counted(), 1);
    const std::string tooLong = Message(pipeline.Receive());
    EXPECT_TRUE(tooLong.starts_with("ORA-12899")) << tooLong;
    EXPECT_EQ(Message(pipeline.Receive()), "(no error)");
    EXPECT_EQ(Message(pipeline.Receive()), "(no error)");
    EXPECT_EQ(Counted(), 2);
}

TEST_P(PipelineTest, AnOpenThatFailsLeavesItsQueryClosedAndTheInsertsStored) {
    db::Query missing(&conn_);
    missing.SetSQL("select l_id from t_missing where l_id = :id");
    missing.SetParam("id", 1);
    db::Pipeline pipeline(conn_);
    SendInsert(pipeline, 1);
    pipeline.Open(missing);
    SendInsert(pipeline, 2);
    EXPECT_EQ(Message(pipeline.Receive()), "(no error)");
    const std::string error = Message(pipeline.Receive());
    EXPECT_TRUE(error.starts_with("ORA-00942")) << error;
    EXPECT_FALSE(missing.Active());
    EXPECT_EQ(Message(pipeline.Receive()), "(no error)");
    EXPECT_EQ(Stored(), 2);
}

// Replies never read are dropped with the pipeline; the connection runs statements again.
TEST_P(PipelineTest, RepliesLeftUnreadAreDroppedWithThePipeline) {
    {
        db::Pipeline pipeline(conn_);
        SendInsert(pipeline, 1);
        SendInsert(pipeline, 1);
        SendCount(pipeline, 9);
        EXPECT_EQ(Message(pipeline.Receive()), "(no error)");
    }
    EXPECT_EQ(Stored(), 1);
    conn_.Execute("insert into t_ahead (l_id) values (2)");
    EXPECT_EQ(Stored(), 2);
}

// Inside a transaction each statement runs as it is sent, under the transaction's rule:
// the refused insert rolls the whole transaction back and what follows fails with it.
TEST_P(PipelineTest, InsideATransactionARefusalRollsItAllBack) {
    conn_.BeginTransaction();
    db::Pipeline pipeline(conn_);
    SendInsert(pipeline, 1);
    SendInsert(pipeline, 1);
    SendCount(pipeline, 9);
    EXPECT_EQ(Message(pipeline.Receive()), "(no error)");
    EXPECT_TRUE(Message(pipeline.Receive()).starts_with("ORA-00001"));
    EXPECT_NE(Message(pipeline.Receive()), "(no error)");
    conn_.RollbackTransaction();
    EXPECT_EQ(Stored(), 0);
}

// The result's columns changed under a kept plan: the statement sent again runs on a plan
// made anew (where the engine sent it ahead, the reply on the old plan is an error).
TEST_P(PipelineTest, AStatementWhosePlanWentStaleRunsOnANewPlanWhenSentAgain) {
    db::Query all(&conn_);
    all.SetSQL("select * from t_ahead where l_id >= :id");
    all.SetParam("id", 0);
    all.Open();
    db::Connection(ConnectionString()).Execute("alter table t_ahead add c_note varchar(10)");
    db::Pipeline pipeline(conn_);
    SendInsert(pipeline, 1);
    pipeline.Open(all);
    EXPECT_EQ(Message(pipeline.Receive()), "(no error)");
    const std::string stale = Message(pipeline.Receive());
    EXPECT_TRUE(stale == "(no error)" || stale.starts_with("The statement's plan changed")) << stale;
    pipeline.Open(all);
    EXPECT_EQ(Message(pipeline.Receive()), "(no error)");
    EXPECT_EQ(all.AllRows().Columns().size(), 3u);
    EXPECT_EQ(all.AllRows().Count(), 1u);
}

INSTANTIATE_ON_ENGINES(PipelineTest);

}  // namespace
