/*
 * Checks TGridCfg, which reads and edits the XML file of grid column layouts. Tests write a file
 * into a temporary folder, open it and call the getters and setters, then look at the result
 * through a new TGridCfg, through pugixml where element order or the second of two grids matters,
 * or byte for byte where nothing may have been written. The setters for width, tick and position
 * change the document in memory until Save, while AddColumn and SetColumnCaption write the file
 * themselves. The last tests cover encoding, permissions and refused saves.
 */
#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <sys/stat.h>

#include "grid/layout_fixture.h"
#include "shared/text/gbk.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"
#include "ui/host_folder.h"
#include "windows/grid_cfg.h"

using namespace gridtest;
using testsupport::ReadFile;
using windows::GridCfgError;
using windows::TcolumnCollection;
using windows::TGridCfg;

namespace {

class GridCfgTest : public ::testing::Test {
protected:
    // Returns the path as a string, so a file can be written and opened in one expression. A
    // second call in the same test replaces the file.
    std::string Write(const std::string& content) { return WriteLayout(dir_.path(), content).string(); }
    std::string Bytes() const { return ReadFile(dir_ / "DsGridConfig.xml"); }

    testsupport::TempDir dir_;
};

// Used both as input and as the expected bytes in tests that must leave the file alone.
const std::string kTwoGrids = Layout(
    Grid("DsData", Column("C_FUNDCODE", "基金代码", 1, 80, 0, 1) +
                       Column("C_STATUS", "状态", 0, 60, 1, 2)) +
    Grid("DsSendSms", Column("C_MOBILE", "接收号码", 1, 100, 0, 1) +
                          Column("C_CONTENT", "发送内容", 1, 300, 0, 2) +
                          Column("L_SERIALNO", "序号", 1, 50, 0, 3)));

TEST_F(GridCfgTest, ReadsTheColumnsOfAGridInDocumentOrder) {
    TGridCfg cfg(Write(kTwoGrids));
    // Columns come back in document order; OrderNum is only reported here and does not sort them.
    TcolumnCollection columns = cfg.GetColumns("DsData");
    ASSERT_EQ(columns.Count(), 2);
    const auto& status = columns.GetColumnItem(1);
    EXPECT_EQ(status.Id, "C_STATUS");
    EXPECT_EQ(status.Name, "状态");
    EXPECT_EQ(status.Checked, 0);
    EXPECT_EQ(status.Width, 60);
    EXPECT_EQ(status.Checkbox, 1);
    EXPECT_EQ(status.OrderNum, 2);
    EXPECT_EQ(columns.GetColumnItem(0).Id, "C_FUNDCODE");
}

TEST_F(GridCfgTest, GridKeysIgnoreLetterCaseButNotBlanks) {
    TGridCfg cfg(Write(kTwoGrids));
    EXPECT_EQ(cfg.GetColumns("DSSENDSMS").Count(), 3);
    EXPECT_EQ(cfg.GetColumns("dssendsms").Count(), 3);
    // The key is compared as given: one trailing blank is enough to miss the grid. A key that is
    // not found gives an empty collection, not an exception.
    EXPECT_EQ(cfg.GetColumns("DsSendSms ").Count(), 0);
    EXPECT_EQ(cfg.GetColumns("Nothing").Count(), 0);
}

TEST_F(GridCfgTest, AGridWithoutColumnsIsEmptyAndOtherChildrenArePassedOver) {
    // OTHER carries the id DsData but is no DBGRID, so it must not be taken for the grid; the NOTE
    // elements around the column must not count as columns.
    TGridCfg cfg(Write(Layout("<!-- layouts --><OTHER id=\"DsData\"/>" + Grid("DsData", "") +
                              Grid("X", "<NOTE/>" + Column("A", "a", 1, 1, 0, 1) + "<NOTE/>"))));
    EXPECT_EQ(cfg.GetColumns("DsData").Count(), 0);
    EXPECT_EQ(cfg.GetColumns("X").Count(), 1);
}

TEST_F(GridCfgTest, ValueElementsAreFoundByNameInAnyOrder) {
    // The elements stand in an unusual order, the blanks around 40 are ignored, and -1 and 2 are
    // handed on as they are, not reduced to 0 or 1.
    TGridCfg cfg(Write(Layout(Grid("G",
        "<DBGRID_COLUMN id=\"A\"><DBGRID_COLUMN_ORDERNUM>3</DBGRID_COLUMN_ORDERNUM>"
        "<DBGRID_COLUMN_WIDTH> 40 </DBGRID_COLUMN_WIDTH><DBGRID_COLUMN_CHECKBOX>-1</DBGRID_COLUMN_CHECKBOX>"
        "<DBGRID_COLUMN_CHECKED>2</DBGRID_COLUMN_CHECKED><DBGRID_COLUMN_NAME>甲</DBGRID_COLUMN_NAME>"
        "</DBGRID_COLUMN>"))));
    const auto& a = cfg.GetColumns("G").GetColumnItem(0);
    EXPECT_EQ(a.Name, "甲");
    EXPECT_EQ(a.OrderNum, 3);
    EXPECT_EQ(a.Width, 40);
    EXPECT_EQ(a.Checkbox, -1);
    EXPECT_EQ(a.Checked, 2);
}

TEST_F(GridCfgTest, AValueThatIsNoWholeNumberFailsItsGridOnly) {
    // 2147483648 is one more than a 32-bit signed integer can hold. The others are empty, not
    // numeric, fractional, followed by a unit or signed twice.
    for (const std::string bad : {"", "abc", "1.5", "12px", "2147483648", "--1"}) {
        SCOPED_TRACE("width '" + bad + "'");
        TGridCfg cfg(Write(Layout(Grid("Bad", Column("A", "a", 1, 1, 0, 1) +
                                                  Column("B", "b", "1", bad, "0", "2")) +
                                  Grid("Good", Column("A", "a", 1, 1, 0, 1)))));
        // Opening the file succeeds and the exception comes only when this grid is read, so one
        // bad value does not cost the other grids their layout.
        EXPECT_THROW(cfg.GetColumns("Bad"), GridCfgError);
        EXPECT_EQ(cfg.GetColumns("Good").Count(), 1);
    }
}

TEST_F(GridCfgTest, AMissingValueElementCannotBeRead) {
    TGridCfg cfg(Write(Layout(Grid("G",
        "<DBGRID_COLUMN id=\"A\"><DBGRID_COLUMN_NAME>a</DBGRID_COLUMN_NAME>"
        "<DBGRID_COLUMN_CHECKED>1</DBGRID_COLUMN_CHECKED><DBGRID_COLUMN_WIDTH>1</DBGRID_COLUMN_WIDTH>"
        "<DBGRID_COLUMN_CHECKBOX>0</DBGRID_COLUMN_CHECKBOX></DBGRID_COLUMN>"))));
    // ORDERNUM is the element left out. Reading it fails, whereas a setter creates a missing
    // element, as a later test shows.
    EXPECT_THROW(cfg.GetColumns("G"), GridCfgError);
}

TEST_F(GridCfgTest, AMissingOrBrokenFileCannotBeOpened) {
    // Nothing has been written yet, so the file does not exist.
    EXPECT_THROW(TGridCfg((dir_ / "DsGridConfig.xml").string()), GridCfgError);
    // The last entry is a complete layout followed by a second root element, which must be refused
    // although its first part could be read.
    for (const std::string& broken : {std::string(""), std::string("<DBGRIDS><DBGRID id=\"a\"></DBGRIDS>"),
                                     std::string("not xml at all"), Layout("") + "<DBGRIDS/>"}) {
        SCOPED_TRACE(broken);
        EXPECT_THROW(TGridCfg(Write(broken)), GridCfgError);
    }
}

TEST_F(GridCfgTest, AnotherDocumentElementIsNoLayoutFile) {
    // Well-formed XML is not enough: the root has to be DBGRIDS.
    EXPECT_THROW(TGridCfg(Write("<GRIDS><DBGRID id=\"a\"/></GRIDS>")), GridCfgError);
}

TEST_F(GridCfgTest, ARelativeNameLiesInTheHostFolder) {
    Write(kTwoGrids);
    ui::SetHostFolder(dir_.str());
    TGridCfg cfg("DsGridConfig.xml");
    // The host folder is changed again before the name is asked for, so the path must have been
    // settled when cfg was built. It also keeps this test's folder from reaching later tests.
    ui::SetHostFolder("");
    EXPECT_EQ(cfg.FileName(), dir_.str() + "/DsGridConfig.xml");
    EXPECT_EQ(cfg.GetColumns("DsData").Count(), 2);
}

TEST_F(GridCfgTest, OnlyTheFirstOfTwoGridsWithOneKeyIsReadWrittenAndExtended) {
    std::string path = Write(Layout(Grid("DsData", Column("A", "a", 1, 10, 0, 1)) +
                                    Grid("DSDATA", Column("A", "a", 1, 10, 0, 1) +
                                                       Column("B", "b", 1, 10, 0, 2))));
    {
        TGridCfg cfg(path);
        EXPECT_EQ(cfg.GetColumns("dsdata").Count(), 1);
        // The key matches both grids, as case is ignored; only the first gets 77, and the second
        // is found with its 10 below.
        cfg.SetColumnWidth("DsData", "A", 77);
        cfg.Save();
        // The second grid already has a B, which must not stop the first from getting one. No Save
        // follows, because AddColumn writes the file itself.
        cfg.AddColumn("DsData", "B", "乙", 1, 20, 0, 2);
    }
    TGridCfg again(path);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(path.c_str()));
    auto second = doc.child("DBGRIDS").child("DBGRID").next_sibling("DBGRID");
    EXPECT_STREQ(second.child("DBGRID_COLUMN").child_value("DBGRID_COLUMN_WIDTH"), "10");
    // Still two columns, so nothing was added to the second grid.
    EXPECT_EQ(std::distance(second.children("DBGRID_COLUMN").begin(), second.children("DBGRID_COLUMN").end()), 2);
    TcolumnCollection first = again.GetColumns("DsData");
    ASSERT_EQ(first.Count(), 2);
    EXPECT_EQ(first.GetColumnItem(0).Width, 77);
    EXPECT_EQ(first.GetColumnItem(1).Name, "乙");
}

TEST_F(GridCfgTest, SettersChangeTheFirstColumnWithTheIdAndDoNotSave) {
    // Both ids are equal when case is ignored; the setters must take the first and leave the
    // second at 10, 1 and 2.
    std::string before = Layout(Grid("G", Column("C_MOBILE", "a", 1, 10, 0, 1) +
                                          Column("c_mobile", "b", 1, 10, 0, 2)));
    std::string path = Write(before);
    TGridCfg cfg(path);
    cfg.SetColumnWidth("g", "C_Mobile", 55);
    cfg.SetColumnChecked("G", "C_MOBILE", false);
    cfg.SetColumnOrderNum("G", "C_MOBILE", 9);
    cfg.SetColumnWidth("G", "C_MOBILE ", 1);      // a trailing blank matches nothing
    // An unknown grid is passed over without an exception, like an unknown column.
    cfg.SetColumnWidth("Nothing", "C_MOBILE", 1);
    // Five setter calls have run and the file is still as written; only Save brings the changes to
    // disk.
    EXPECT_EQ(Bytes(), before);
    cfg.Save();
    TcolumnCollection columns = TGridCfg(path).GetColumns("G");
    EXPECT_EQ(columns.GetColumnItem(0).Width, 55);
    EXPECT_EQ(columns.GetColumnItem(0).Checked, 0);
    EXPECT_EQ(columns.GetColumnItem(0).OrderNum, 9);
    EXPECT_EQ(columns.GetColumnItem(1).Width, 10);
    EXPECT_EQ(columns.GetColumnItem(1).Checked, 1);
    EXPECT_EQ(columns.GetColumnItem(1).OrderNum, 2);
}

TEST_F(GridCfgTest, ASetterCreatesAMissingValueElement) {
    // The column has no value elements at all, so the width has to be created before it can be
    // set.
    std::string path = Write(Layout(Grid("G", "<DBGRID_COLUMN id=\"A\"/>")));
    TGridCfg cfg(path);
    cfg.SetColumnWidth("G", "A", 5);
    cfg.Save();
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(path.c_str()));
    EXPECT_STREQ(doc.child("DBGRIDS").child("DBGRID").child("DBGRID_COLUMN").child_value("DBGRID_COLUMN_WIDTH"), "5");
}

TEST_F(GridCfgTest, ColumnExistsTrimsTheArgumentOnly) {
    TGridCfg cfg(Write(Layout(Grid("DsSendSms", Column("C_MOBILE", "a", 1, 1, 0, 1) +
                                                    Column("C_CONTENT ", "b", 1, 1, 0, 2)))));
    // The argument loses blanks at both ends, tabs and line ends included, and is then compared
    // without regard to case.
    EXPECT_TRUE(cfg.ColumnExists("DsSendSms", " c_mobile "));
    EXPECT_TRUE(cfg.ColumnExists("DSSENDSMS", "\tC_MOBILE\r\n"));
    // The argument is trimmed to "C_CONTENT", which differs from the stored "C_CONTENT "; a stored
    // id with a blank at its end can never be found this way.
    EXPECT_FALSE(cfg.ColumnExists("DsSendSms", "C_CONTENT "));   // the stored id keeps its blank
    EXPECT_FALSE(cfg.ColumnExists("DsSendSms", "C_MOB"));
    EXPECT_FALSE(cfg.ColumnExists("DsSendSms ", "C_MOBILE"));
}

TEST_F(GridCfgTest, AddColumnAppendsTheValuesInTheirOrderAndSaves) {
    std::string path = Write(kTwoGrids);
    // The new object is gone after this statement, so what is read below was written by AddColumn.
    TGridCfg(path).AddColumn("dssendsms", " C_MEDIATYPE", "消息类型", 1, 80, 0, 4);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(path.c_str()));
    pugi::xml_node added = doc.child("DBGRIDS").find_child_by_attribute("DBGRID", "id", "DsSendSms")
                               .last_child();
    // Stored with its leading blank: trimming serves the search for an existing id and does not
    // change what is written.
    EXPECT_STREQ(added.attribute("id").value(), " C_MEDIATYPE");
    std::vector<std::pair<std::string, std::string>> values;
    // Collected in document order, so the comparison fixes the order of the five elements as well
    // as their values.
    for (pugi::xml_node v : added.children()) values.emplace_back(v.name(), v.child_value());
    std::vector<std::pair<std::string, std::string>> expected = {
        {"DBGRID_COLUMN_NAME", "消息类型"}, {"DBGRID_COLUMN_CHECKED", "1"}, {"DBGRID_COLUMN_WIDTH", "80"},
        {"DBGRID_COLUMN_CHECKBOX", "0"}, {"DBGRID_COLUMN_ORDERNUM", "4"}};
    EXPECT_EQ(values, expected);
}

TEST_F(GridCfgTest, AddColumnOfAnIdTheGridHoldsOrOfAnAbsentGridWritesNothing) {
    std::string path = Write(kTwoGrids);
    TGridCfg(path).AddColumn("DsSendSms", "c_mobile", "x", 1, 1, 0, 9);
    // Trimmed to C_CONTENT, which the grid holds, so this counts as a duplicate and is dropped.
    TGridCfg(path).AddColumn("DsSendSms", " C_CONTENT ", "x", 1, 1, 0, 9);
    TGridCfg(path).AddColumn("Absent", "C_MOBILE", "x", 1, 1, 0, 9);
    EXPECT_EQ(Bytes(), kTwoGrids);
}

TEST_F(GridCfgTest, SetColumnCaptionNamesTheColumnAtTheIndex) {
    std::string path = Write(kTwoGrids);
    // The index chooses the column and the id merely has to exist in the grid: C_MOBILE is column
    // 0, yet column 2 gets the new name.
    TGridCfg(path).SetColumnCaption("DsSendSms", 2, "C_MOBILE", "发送序号");
    TcolumnCollection columns = TGridCfg(path).GetColumns("DsSendSms");
    EXPECT_EQ(columns.GetColumnItem(0).Name, "接收号码");
    EXPECT_EQ(columns.GetColumnItem(2).Name, "发送序号");
}

TEST_F(GridCfgTest, SetColumnCaptionOfAnIdTheGridLacksWritesNothing) {
    std::string path = Write(kTwoGrids);
    // C_FUNDCODE does exist, but in DsData; the search stays inside the grid that was named.
    TGridCfg(path).SetColumnCaption("DsSendSms", 0, "C_FUNDCODE", "x");
    TGridCfg(path).SetColumnCaption("Absent", 0, "C_MOBILE", "x");
    EXPECT_EQ(Bytes(), kTwoGrids);
}

TEST_F(GridCfgTest, AFileDeclaredGbkIsReadAndWrittenBackAsUtf8) {
    std::string utf8 = Layout(Grid("DsData", Column("C_NAME", "客户姓名", 1, 90, 0, 1)));
    std::string declared = utf8;
    // The declaration is changed first and the whole text converted afterwards, so the bytes on
    // disk agree with the encoding they declare.
    declared.replace(declared.find("UTF-8"), 5, "gb2312");
    std::string path = Write(gbk::FromUtf8(declared));
    {
        TGridCfg cfg(path);
        EXPECT_EQ(cfg.GetColumns("DsData").GetColumnItem(0).Name, "客户姓名");
        cfg.Save();
    }
    std::string written = Bytes();
    // Saving rewrites the declaration together with the text; a UTF-8 body still declared as
    // gb2312 would be misread the next time.
    EXPECT_EQ(written.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << written;
    EXPECT_NE(written.find("客户姓名"), std::string::npos);
    EXPECT_EQ(TGridCfg(path).GetColumns("DsData").GetColumnItem(0).Name, "客户姓名");
}

TEST_F(GridCfgTest, AFileWithoutDeclarationGetsTheUtf8One) {
    // Without a declaration the content is read as UTF-8, which 甲 confirms after the save.
    std::string path = Write("<DBGRIDS>" + Grid("G", Column("A", "甲", 1, 1, 0, 1)) + "</DBGRIDS>");
    TGridCfg(path).Save();
    EXPECT_EQ(Bytes().rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);
    EXPECT_EQ(TGridCfg(path).GetColumns("G").GetColumnItem(0).Name, "甲");
}

TEST_F(GridCfgTest, ASaveKeepsThePermissionsAndLeavesNoTemporaryFile) {
    std::string path = Write(kTwoGrids);
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    TGridCfg(path).Save();
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // The mask keeps the permission bits and drops the file type, which st_mode holds as well.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    // The layout file is the only entry expected; a leftover temporary file would make it two.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()),
                            std::filesystem::directory_iterator()), 1);
}

// The folder takes no new file: the save is refused and the old file stays whole.
TEST_F(GridCfgTest, ASaveIntoAReadOnlyFolderKeepsTheOldFile) {
    std::filesystem::path folder = dir_ / "readonly";
    std::filesystem::create_directory(folder);
    std::string path = WriteLayout(folder, kTwoGrids).string();
    // The file itself is writable by anyone, so the refusal can only come from the folder, which
    // loses its write permission next.
    chmod(path.c_str(), 0666);
    chmod(folder.c_str(), 0555);
    // Permission bits do not hold back root, so the check runs without privileges. The lambda
    // returns true only if Save threw, the content is unchanged and the folder holds just that one
    // file.
    RUN_UNPRIVILEGED([&] {
        TGridCfg cfg(path);
        cfg.SetColumnWidth("DsData", "C_FUNDCODE", 1);
        try {
            cfg.Save();
            return false;
        } catch (const GridCfgError&) {
        }
        return ReadFile(path) == kTwoGrids &&
               std::distance(std::filesystem::directory_iterator(folder),
                             std::filesystem::directory_iterator()) == 1;
    });
}

TEST_F(GridCfgTest, AReadOnlyLayoutFileRefusesTheSave) {
    std::string path = Write(kTwoGrids);
    // The reverse of the test above: the folder still takes new files, so replacing the file by
    // renaming another over it would succeed. The file's own read-only mode has to be respected
    // all the same.
    chmod(path.c_str(), 0444);
    RUN_UNPRIVILEGED([&] {
        TGridCfg cfg(path);
        cfg.SetColumnWidth("DsData", "C_FUNDCODE", 1);
        try {
            cfg.Save();
            return false;
        } catch (const GridCfgError&) {
        }
        return ReadFile(path) == kTwoGrids;
    });
}

}  // namespace
