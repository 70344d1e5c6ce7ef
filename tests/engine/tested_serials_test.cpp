// A generation call tests a sub-template's records only where something is new: none when
// the interface serials are those it tested at the last call, those above the serials it
// tested when they are unchanged, and all of them above the settled serial when one came
// late or went away, or when the sub-template's conditions or the interface table changed.
#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <vector>

#include "generation_fixture.h"
#include "schema/local_interface_tables.h"
#include "schema/local_time_text.h"
#include "schema/synonym_table.h"

namespace enginetest {
namespace {

// Sub-template 1 takes the records of flag 022 (odd serials here), sub-template 2 those
// of flag 024 (even serials).
class TestedSerialsTest : public GenerationTest {
protected:
    void SetUp() override {
        GenerationTest::SetUp();
        if (IsSkipped()) return;
        // The notes hold for the local table that the engine's copy fills.
        schema::SetSynonym(Platform(), schema::kInterfaceTableRow, kInterfaceTable, "3");
        AddSubTemplate({.smsid = 1, .businflag = "022", .content = "<N_SERIAL>"});
        AddSubTemplate({.smsid = 2, .businflag = "024", .content = "<N_SERIAL>"});
    }
    void Add(std::initializer_list<int> serials) {
        for (const int serial : serials) AddRecord({.serial = serial, .businflag = serial % 2 ? "022" : "024"});
    }
    void Remove(std::initializer_list<int> serials) {
        for (const int serial : serials)
            Platform().Execute(std::string("delete from ") + kInterfaceTable + " where N_SERIAL = :n", {{"n", serial}});
    }
};

TEST_P(TestedSerialsTest, ACallWithNothingNewTestsNoRecord) {
    Add({1, 2, 3});
    EXPECT_EQ(CallCreateVelto("1,2").records, 3);
    // Any test of a record now fails: it reads the column of the flag.
    Platform().Execute(std::string("alter table ") + kInterfaceTable + " drop column C_BUSINFLAG");
    const CreateVeltoOutputs idle = CallCreateVelto("1,2");
    EXPECT_EQ(idle.result, 1);
    EXPECT_EQ(idle.records, 0);
    EXPECT_EQ(GeneratedSerials(1), (std::vector<int64_t>{1, 3}));
    EXPECT_EQ(GeneratedSerials(2), std::vector<int64_t>{2});
}

// Each case: the records of a first call, what happens before the second, and what each
// sub-template has generated then; every record once.
TEST_P(TestedSerialsTest, EveryRecordNewLateOrNewlyMatchingIsGeneratedOnce) {
    const struct Case {
        const char* name;
        std::initializer_list<int> first;
        std::function<void()> between;
        std::vector<int64_t> one, two;
    } cases[] = {
        {"new records above", {1, 2, 3}, [&] { Add({4, 5}); }, {1, 3, 5}, {2, 4}},
        {"late records below", {1, 3, 5, 6}, [&] { Add({2, 4}); }, {1, 3, 5}, {2, 4, 6}},
        {"two gone, two late with the same count, sum and highest",
         {1, 2, 5, 6},
         [&] {
             Remove({2, 5});
             Add({3, 4});
         },
         {1, 3, 5},
         {2, 4, 6}},
        {"a call without sub-template 2",
         {1, 2},
         [&] {
             Add({3, 4});
             CallCreateVelto("1");
         },
         {1, 3},
         {2, 4}},
        {"the conditions of sub-template 2 changed",
         {1, 2, 3},
         [&] {
             CallCreateVelto("1,2");
             Platform().Execute("update tsms_taskds set c_businflag = '022' where l_smsid = 2");
         },
         {1, 3},
         {1, 2, 3}},
        {"the settled serial moved since",
         {1, 2, 3},
         [&] {
             Platform().Execute("update tsms_dsserialseen set d_seen = :seen",
                                {{"seen", schema::LocalTimeText(std::time(nullptr) - 11 * 60)}});
             CallCreateVelto("1,2");
             Add({4, 5});
         },
         {1, 3, 5},
         {2, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* table : {kInterfaceTable, "tsms_dscreated", "tsms_dssendsms", "tsms_dstested",
                                  "tsms_dsserialseen", "tsms_parameter"})
            Platform().Execute(std::string("delete from ") + table);
        Platform().Execute("update tsms_taskds set c_businflag = '024' where l_smsid = 2");
        Add(c.first);
        CallCreateVelto("1,2");
        c.between();
        CallCreateVelto("1,2");
        EXPECT_EQ(GeneratedSerials(1), c.one);
        EXPECT_EQ(GeneratedSerials(2), c.two);
    }
}

// Another interface table mapped, with the same serials: its records are tested anew.
TEST_P(TestedSerialsTest, TheRecordsOfAnotherInterfaceTableAreTested) {
    Add({1, 2, 3});
    CallCreateVelto("1,2");
    const std::string other = "tsmssend2_DBSet";
    Platform().Execute("drop index ISMSSEND");   // its name is the same for every local table
    schema::CreateLocalInterfaceTable(Platform(), schema::LocalTableKind::SmsSend, other);
    for (const int serial : {1, 2, 3}) AddRecord({.serial = serial, .businflag = serial % 2 ? "024" : "022"}, other);
    schema::SetSynonym(Platform(), schema::kInterfaceTableRow, other, "3");
    CallCreateVelto("1,2");
    EXPECT_EQ(GeneratedSerials(1), (std::vector<int64_t>{1, 2, 3}));
    EXPECT_EQ(GeneratedSerials(2), (std::vector<int64_t>{1, 2, 3}));
}

// A table the copy does not fill may change a record in place: there every call tests
// every record above the settled serial.
TEST_P(TestedSerialsTest, OutsideTheDatabaseModeARecordChangedInPlaceIsTestedAgain) {
    schema::SetSynonym(Platform(), schema::kInterfaceTableRow, kInterfaceTable, "2");
    AddRecord({.serial = 1, .businflag = "999"});
    EXPECT_EQ(CallCreateVelto("1,2").records, 0);
    Platform().Execute(std::string("update ") + kInterfaceTable + " set C_BUSINFLAG = '022' where N_SERIAL = 1");
    EXPECT_EQ(CallCreateVelto("1,2").records, 1);
    EXPECT_EQ(GeneratedSerials(1), std::vector<int64_t>{1});
}

INSTANTIATE_ON_ENGINES(TestedSerialsTest);

}  // namespace
}  // namespace enginetest
