#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>
#include <future>
#include <stdexcept>
#include <thread>

#include "ui/sql_wait_cursor.h"

namespace {

// The cursor the operator sees: none set means the default cursor.
Qt::CursorShape ShownCursor() {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor ? cursor->shape() : Qt::ArrowCursor;
}

TEST(SqlWaitCursor, ShowsTheWaitCursorWhileTheWorkRuns) {
    {
        ui::SqlWaitCursor wait;
        EXPECT_EQ(ShownCursor(), Qt::WaitCursor);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(SqlWaitCursor, RestoresTheDefaultCursorAfterAnError) {
    try {
        ui::SqlWaitCursor wait;
        throw std::runtime_error("ORA-00942: table or view does not exist");
    } catch (const std::runtime_error&) {
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
}

// An operation inside another keeps the wait cursor up until the outer one ends.
TEST(SqlWaitCursor, NestedWorkKeepsWaitingUntilTheOuterEnds) {
    {
        ui::SqlWaitCursor outer;
        { ui::SqlWaitCursor inner; }
        EXPECT_EQ(ShownCursor(), Qt::WaitCursor);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// The cursor belongs to the GUI thread; a worker's guard leaves it alone.
TEST(SqlWaitCursor, AWorkerThreadLeavesTheCursorAlone) {
    std::promise<void> guarding;
    std::promise<void> checked;
    std::thread worker([&] {
        ui::SqlWaitCursor wait;
        guarding.set_value();
        checked.get_future().wait();
    });
    guarding.get_future().wait();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    checked.set_value();
    worker.join();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
