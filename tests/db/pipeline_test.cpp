// Statements sent ahead of their replies: each runs on its own, in the order sent, and its
// reply comes back in that order, whether the engine sends ahead or runs each at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/bulk_insert.h"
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

// The result's columns changed under a kept plan: where the engine sent the statement ahead,
// it is prepared anew and run again once no reply is due, so it succeeds on every engine.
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
    EXPECT_EQ(Message(pipeline.Receive()), "(no error)");
    EXPECT_EQ(all.AllRows().Columns().size(), 3u);
    EXPECT_EQ(all.AllRows().Count(), 1u);
    SendInsert(pipeline, 2);
    pipeline.Open(all);
    EXPECT_EQ(Message(pipeline.Receive()), "(no error)");
    EXPECT_EQ(Message(pipeline.Receive()), "(no error)");
    EXPECT_EQ(all.AllRows().Count(), 2u);
}

// A second pipeline would read the replies of the first one's statements.
TEST_P(PipelineTest, OnlyOnePipelineAtATimeIsOpenOnAConnection) {
    {
        db::Pipeline first(conn_);
        const std::string refused = dbtest::ErrorOf([&] { db::Pipeline second(conn_); });
        EXPECT_NE(refused.find("A pipeline is open on this connection already"), std::string::npos) << refused;
        db::Connection other(ConnectionString());
        db::Pipeline besideIt(other);
        SendCount(first, 9);
        EXPECT_EQ(Message(first.Receive()), "(no error)");
    }
    db::Pipeline again(conn_);
    SendCount(again, 9);
    EXPECT_EQ(Message(again.Receive()), "(no error)");
}

// The connection opened anew with a statement still due: that statement comes back lost,
// whatever the new session answers, and the one sent to the new session gets its own rows.
TEST_P(PipelineTest, AfterAReconnectionNoReplyOfTheOldSessionReachesAStatement) {
    conn_.Execute("insert into t_ahead (l_id, c_text) values (3, 'new')");
    db::Query text(&conn_);
    text.SetSQL("select c_text from t_ahead where l_id = :id");
    text.SetParam("id", 3);
    db::Pipeline pipeline(conn_);
    SendCount(pipeline, 9);
    conn_.Close();
    conn_.Open();
    pipeline.Open(text);
    const std::string lost = Message(pipeline.Receive());
    EXPECT_TRUE(lost.starts_with("ORA-03114")) << lost;
    EXPECT_FALSE(count_.Active());
    EXPECT_EQ(Message(pipeline.Receive()), "(no error)");
    ASSERT_EQ(text.AllRows().Count(), 1u);
    EXPECT_EQ(text.FieldByName("c_text").AsString(), "new");
}

// While a COPY holds a PostgreSQL session, a statement on it is refused instead of ending
// the COPY; SQLite appends rows by plain inserts and runs it.
TEST_P(PipelineTest, AStatementWhileRowsAreCopiedInIsRefusedOnlyWhereACopyHoldsTheSession) {
    const bool copies = EngineName() == "PostgreSQL";
    {
        db::BulkInsert rows(conn_, "t_ahead", {"l_id", "c_text"});
        rows.Add({int64_t(1), std::string("a")});
        const std::string during = dbtest::ErrorOf([&] { conn_.Execute("insert into t_ahead (l_id) values (2)"); });
        if (copies) {
            EXPECT_NE(during.find("A COPY of rows is open on this connection"), std::string::npos) << during;
        } else {
            EXPECT_EQ(during, "(no error)");
        }
        rows.Add({int64_t(3), std::string("c")});
        rows.Finish();
    }
    EXPECT_EQ(Stored(), copies ? 2 : 3);
    conn_.BeginTransaction();
    {
        db::BulkInsert rows(conn_, "t_ahead", {"l_id", "c_text"});
        rows.Add({int64_t(4), std::string("d")});
        if (copies) {
            EXPECT_NE(dbtest::ErrorOf([&] { conn_.Execute("delete from t_ahead"); }), "(no error)");
        }
    }
    conn_.RollbackTransaction();
    // The session runs statements again, with nothing of the transaction left.
    EXPECT_EQ(Stored(), copies ? 2 : 3);
    EXPECT_EQ(conn_.Execute("insert into t_ahead (l_id) values (5)"), 1);
}

INSTANTIATE_ON_ENGINES(PipelineTest);

}  // namespace
