/*
 * Tests the template records without opening the window: how a stored master row becomes a
 * TSmsTask, how Assign treats its own and other classes, and what a macro collection and a new
 * sub-template record hold. The database tests share a fixture that rewrites the one master row
 * for each case and reads it back through a query. The plain TEST cases build their records in
 * memory and need no database.
 */
#include <gtest/gtest.h>

#include <functional>

#include "db/query.h"
#include "template_fixture.h"
#include "templates/model/ds_macro.h"
#include "templates/model/sms_task.h"
#include "templates/model/velto_task.h"

namespace templatetest {
namespace {

class TemplateModelTest : public TemplateWindowTest {
protected:
    void SetUp() override {
        TemplateWindowTest::SetUp();
        // The return inside the base SetUp leaves only the base, so the check is repeated here;
        // without it Platform() would go through a null host.
        if (IsSkipped()) return;
        // Room for blanks around the one-character flags (SQLite does not enforce lengths).
        if (EngineName() == "PostgreSQL")
            for (const char* column : {"c_isuse", "c_checkTask", "c_isMMS", "c_system", "c_validate"})
                Platform().Execute(std::string("alter table tsms_task alter column ") + column + " type varchar(4)");
    }

    // The record read from a master row holding one column's stored value.
    std::unique_ptr<TSmsTask> MasterWith(const std::string& column, const db::Value& value) {
        // Emptying the table first lets number 1 be used again for each case and leaves the query
        // a single row to find.
        Platform().Execute("delete from tsms_task");
        // The column under test replaces the plain default of the same name, so a stored c_isuse
        // of " " really takes the place of "1".
        InsertMaster(1, "master", {{column, value}});
        db::Query query(&Platform());
        query.SetSQL("select * from tsms_task t1 where t1.c_mastertaskcode = 'DS'");
        query.Open();
        return TSmsTask::FromRow(query);
    }
};

// One stored value and the rule its field must meet. The rule is a predicate because the fields
// differ in type: numbers, flags and text share one table this way.
struct MasterCase {
    const char* column;
    db::Value stored;
    std::function<bool(const TSmsTask&)> holds;
    const char* expectation;
};

TEST_P(TemplateModelTest, MasterColumnsReadByTheirRules) {
    // The flags do not share one rule. A null c_system reads as true while a blank c_isuse reads
    // as false, and l_checked is true for 1 but not for 2. c_validate keeps "1" and "2" and turns
    // the rest tried here into "0", and c_priority falls back to 2 when no number can be read,
    // though " 5" gives 5.
    const MasterCase cases[] = {
        {"c_priority", db::Value(), [](const TSmsTask& t) { return t.c_priority == 2; }, "empty gives 2"},
        {"c_priority", " ", [](const TSmsTask& t) { return t.c_priority == 2; }, "blank gives 2"},
        {"c_priority", "A", [](const TSmsTask& t) { return t.c_priority == 2; }, "no number gives 2"},
        {"c_priority", " 5", [](const TSmsTask& t) { return t.c_priority == 5; }, "trimmed number"},
        // The flags are one byte: " 1" is refused by the database on every engine (ORA-12899).
        {"c_isuse", "1", [](const TSmsTask& t) { return t.c_isuse; }, "1 is on"},
        {"c_isuse", " ", [](const TSmsTask& t) { return !t.c_isuse; }, "blank is off"},
        {"c_isuse", "0", [](const TSmsTask& t) { return !t.c_isuse; }, "0 is off"},
        {"c_checkTask", " ", [](const TSmsTask& t) { return !t.c_checkTask; }, "blank is off"},
        {"c_checkTask", "1", [](const TSmsTask& t) { return t.c_checkTask; }, "exact 1"},
        {"c_isMMS", "1", [](const TSmsTask& t) { return t.c_isMMS; }, "exact 1"},
        {"c_system", db::Value(), [](const TSmsTask& t) { return t.c_system; }, "null gives true"},
        {"c_system", "0", [](const TSmsTask& t) { return !t.c_system; }, "0 gives false"},
        {"c_system", "1", [](const TSmsTask& t) { return t.c_system; }, "1 gives true"},
        {"c_validate", "2", [](const TSmsTask& t) { return t.c_validate == "2"; }, "2 kept"},
        {"c_validate", "1", [](const TSmsTask& t) { return t.c_validate == "1"; }, "1 kept"},
        {"c_validate", "3", [](const TSmsTask& t) { return t.c_validate == "0"; }, "others give 0"},
        {"c_validate", db::Value(), [](const TSmsTask& t) { return t.c_validate == "0"; }, "null gives 0"},
        {"l_checked", 1, [](const TSmsTask& t) { return t.l_checked; }, "1 is true"},
        {"l_checked", 2, [](const TSmsTask& t) { return !t.l_checked; }, "2 is false"},
        {"l_haschild", 1, [](const TSmsTask& t) { return t.l_haschild; }, "1 is true"},
        {"l_haschild", 2, [](const TSmsTask& t) { return !t.l_haschild; }, "2 is false"},
        {"l_depart", db::Value(), [](const TSmsTask& t) { return t.l_depart == 0; }, "null reads 0"},
        {"c_customerlevel", "1,3,", [](const TSmsTask& t) { return t.c_customerlevel == "1,3,"; }, "text as is"},
        {"c_providerOrder", "1", [](const TSmsTask& t) { return t.c_providerOrder; }, "ordering flag"},
    };
    for (const MasterCase& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " '" + c.stored.AsString() + "': " + c.expectation);
        // The record lives until the end of this statement, long enough for the predicate. A
        // failing case does not stop the ones after it.
        EXPECT_TRUE(c.holds(*MasterWith(c.column, c.stored)));
    }
}

TEST_P(TemplateModelTest, AssignCopiesEveryFieldOfItsOwnClassOnly) {
    InsertMaster(7, "直销短信模板",
                 {{"c_priority", "3"}, {"c_customerlevel", "1,"}, {"c_canorder", "1"}, {"l_depart", 4},
                  {"c_validate", "2"}, {"c_uppasswdmode", "x"}});
    db::Query query(&Platform());
    query.SetSQL("select * from tsms_task");
    query.Open();
    const std::unique_ptr<TSmsTask> source = TSmsTask::FromRow(query);
    TSmsTask copy;
    copy.Assign(*source);
    EXPECT_EQ(copy.l_smsid, 7);
    EXPECT_EQ(copy.c_describe, "直销短信模板");
    EXPECT_EQ(copy.c_priority, 3);
    EXPECT_EQ(copy.c_customerlevel, "1,");
    EXPECT_TRUE(copy.c_canorder);
    EXPECT_EQ(copy.l_depart, 4);
    EXPECT_EQ(copy.c_validate, "2");
    EXPECT_EQ(copy.c_uppasswdmode, "x");
    // The row leaves c_system unset, and a null there reads as true.
    EXPECT_TRUE(copy.c_system);

    TDsMacroItem macro;
    try {
        copy.Assign(macro);
        // Reached only when Assign did not throw, since a missing exception would otherwise pass
        // unnoticed.
        ADD_FAILURE() << "assigned from another class";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "Cannot assign a TDsMacroItem to a TSmsTask");
    }
    // The refused Assign must leave the values of the earlier one in place.
    EXPECT_EQ(copy.l_smsid, 7);
}

TEST(TemplateModel, MacroCollectionOwnsItsItemsInLoadOrder) {
    TDsMacro macros;
    EXPECT_EQ(macros.Count(), 0);
    TDsMacroItem* first = macros.Add();
    first->c_macro = "<A>";
    first->l_serial = 1;
    TDsMacroItem* second = macros.Add();
    second->c_macro = "<B>";
    ASSERT_EQ(macros.Count(), 2);
    // Compares addresses, not contents: the pointer from the first Add has to stay good after the
    // second, because callers fill items through it.
    EXPECT_EQ(macros.Items(0), first);
    EXPECT_EQ(macros.Items(1)->c_macro, "<B>");

    TDsMacroItem copy;
    copy.Assign(*first);
    EXPECT_EQ(copy.c_macro, "<A>");
    EXPECT_EQ(copy.l_serial, 1);
    TSmsTask task;
    EXPECT_THROW(copy.Assign(task), EConvertError);

    macros.Clear();
    EXPECT_EQ(macros.Count(), 0);
}

TEST(TemplateModel, NewSubTemplateRecordIsEmpty) {
    const TVeltoTask task;
    EXPECT_EQ(task.l_smsid, 0);
    EXPECT_EQ(task.l_limmitdate, 0);
    EXPECT_EQ(task.l_limmittimes, 0);
    // A new record has an end time of 0, unlike the fixture's rows with 1439, so a whole-day range
    // has to come from the stored row.
    EXPECT_EQ(task.l_limmittimee, 0);
    EXPECT_TRUE(task.c_taskname.empty());
    EXPECT_FALSE(task.IsCategory());
    // A category uses the same class as a sub-template, so IsCategory is what tells the two apart.
    const auto category = TVeltoTask::Category("2", "确认类");
    EXPECT_TRUE(category->IsCategory());
    EXPECT_EQ(category->c_typename, "确认类");
}

// TEST_P cases run only through an instantiation; the plain TEST cases above do not depend on it.
INSTANTIATE_ON_ENGINES(TemplateModelTest);

}  // namespace
}  // namespace templatetest
