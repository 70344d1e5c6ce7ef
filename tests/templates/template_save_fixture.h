// The template window over a master template, a sub-template that passes the WeChat
// checks and one that needs none, with macros, parameters, levels, departments and channels:
// the world the save tests work in.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "template_fixture.h"
#include "templates/content/macro_tree_node.h"

namespace templatetest {

using Texts = std::vector<std::string>;

// Seeds one fixed set of rows whose numbers and texts the save tests quote literally, so a value
// changed here changes what they must expect. The helpers read the window's macros, the stored
// rows and the log, which lets a test compare the state before and after a save.
class TemplateSaveTest : public TemplateWindowTest {
protected:
    void SetUp() override {
        TemplateWindowTest::SetUp();
        if (IsSkipped()) return;
        InsertMaster(1, "master", {{"l_depart", 0}, {"c_canorderfrom", "0"}});
        Insert("tsmsbusinessflag", {{"l_smsid", 1}, {"c_describe", "master"}, {"c_isuse", "1"}});
        for (const char* type : {"1", "2"})
            for (const char* level : {"1", "2", "3"})
                Insert("tcustomerlevel", {{"c_levelno", level}, {"c_levelname", std::string("级别") + level},
                                          {"c_type", type}});
        // The department box has an entry for none ahead of these two: index 2 is department 9 and
        // index 0 saves as 0.
        Insert("TSMS_DEPART", {{"L_SERIAL", 7}, {"C_NAME", "直销中心"}, {"C_ISDEFAULT", "1"}, {"C_ISUSE", "1"}});
        Insert("TSMS_DEPART", {{"L_SERIAL", 9}, {"C_NAME", "客服部"}, {"C_ISDEFAULT", "0"}, {"C_ISUSE", "1"}});
        Insert("tsms_task_datafmt", {{"l_smsid", 1}, {"l_serial", 1}, {"c_describe", "date format"}, {"c_type", "0"},
                                     {"c_format", "<yyyy>"}});
        Insert("tsms_task_datafmt", {{"l_smsid", 1}, {"l_serial", 2}, {"c_describe", "other"}, {"c_type", "1"},
                                     {"c_format", "x"}});

        // The macros a and b have to agree in c_wxcontent, c_wxsmscontent and the two macro rows
        // below. A macro that is extracted but not used in the generated content makes the WeChat
        // checks refuse the save.
        InsertSubTemplate(11, "1", "apply",
                          {{"c_content", "尊敬的<VC_NAME>"}, {"c_mediatype", "0,1,"}, {"c_wxtaskid", "abc123"},
                           {"c_wxtopcolor", "#173177"}, {"c_wxcontent", "{{a.DATA}} {{b.DATA}}"},
                           {"c_wxsmscontent", "{{a.DATA}}start1{{a.DATA}}end {{b.DATA}}start2{{b.DATA}}end"},
                           {"c_pipe", "1,5;"}});
        InsertSubTemplate(12, "1", "other apply");
        int order = 0;
        for (const char* macro : {"{{a.DATA}}", "{{b.DATA}}"})
            Insert("TWX_SMSTASKDS_MACRO",
                   {{"L_SMSID", 11}, {"L_ORDER", ++order}, {"C_WX_MACRO", macro}, {"C_COLOR", "#173177"}});
        // First-level macros: general ones, and the sub-template's own under its number.
        Macro(0, "<GENFMT>", "general", "g<VC_NAME>", "2", 1, 0);
        // The type decides whether an edit is stored: the tests change all three macros and expect
        // the two of type "2" to be written, while <PLAIN> of type "0" stays "p".
        Macro(11, "<OWNFMT>", "own", "o<VC_NAME>", "2", 2, 11);
        Macro(11, "<PLAIN>", "plain", "p", "0", 3, 11);
        // Parameter 1 sits under task 0 and is shown with sub-template 11 beside its own parameter
        // 2. Parameter 3 belongs to 12, so a save of 11 must leave its "x" alone.
        for (const auto& [task, serial, value] : {std::tuple{0, 1, "general old"}, {11, 2, "own old"}, {12, 3, "x"}})
            Insert("TSMS_TASKPARAMDS", {{"L_TASKID", task}, {"L_SERIAL", serial}, {"C_TYPE", "1"},
                                        {"C_PARAMNAME", "p" + std::to_string(serial)}, {"C_VALUE", value}});
        // Common channels, offered in this order after "所有通道".
        Insert("tsms_pipedef", {{"c_pipe", "1"}, {"c_commontype", "1"}});
        Insert("tsms_pipedef", {{"c_pipe", "3"}, {"c_commontype", "1"}});
        // A channel is stored as interface and number: ticking both of these gives "1,5;3,2;".
        Insert("tum_msgpipe", {{"l_interface", 1}, {"l_pipeno", 5}, {"c_pipename", "一号五"}});
        Insert("tum_msgpipe", {{"l_interface", 3}, {"l_pipeno", 2}, {"c_pipename", "三号二"}});
    }

    void Macro(int task, const std::string& macro, const std::string& describe, const std::string& content,
               const std::string& type, int serial, int parent) {
        Insert("tsms_taskmacrods", {{"l_taskid", task}, {"c_macro", macro}, {"c_describe", describe},
                                    {"c_content", content}, {"c_type", type}, {"l_serial", serial},
                                    {"l_parent", parent}});
    }

    // The macro items of the macro tree below its root, by macro.
    std::map<std::string, TDsMacroItem*> MacroItems() {
        std::map<std::string, TDsMacroItem*> items;
        // Nodes without a macro item are passed over. The pointers lead to the window's own
        // records, so writing through them counts as an edit; Open replaces the window, so the map
        // has to be fetched again after it.
        for (QTreeWidgetItemIterator it(window->Content().tvmacro); *it; ++it)
            if (MacroTreeNode* node = MacroTreeNode::Of(*it); node && node->MacroItem())
                items[node->MacroItem()->c_macro] = node->MacroItem();
        return items;
    }

    void TickLevel(QListWidget* list, int row) { list->item(row)->setCheckState(Qt::Checked); }

    // Leaves "apply" selected with its three macros changed and no boxes recorded, so that a test
    // counts only the boxes of its own save.
    void SelectWithEdits() {
        Open();
        Select("apply");
        std::map<std::string, TDsMacroItem*> items = MacroItems();
        // operator[] would add a null pointer for a missing macro, so the count is asserted before
        // the writes below. A failed ASSERT leaves only this function; the calling test goes on.
        ASSERT_EQ(items.size(), 3u);
        items["<GENFMT>"]->c_content = "G<VC_NAME>";
        items["<OWNFMT>"]->c_content = "O<VC_NAME>";
        items["<PLAIN>"]->c_content = "changed but plain";
        boxes.Clear();
    }

    // A data set that lost either handler would no longer react to a change of row, so the tests
    // ask for both after a save.
    bool HandlersAttached(const TClientDataSet& rows) { return rows.BeforeScroll && rows.AfterScroll; }

    // Every row of the tables a save writes, as text, to tell whether a save changed any.
    std::string StoredRows() {
        // Each statement is ordered, because otherwise equal tables could give different text. The
        // separators keep "1" and "23" apart from "12" and "3".
        std::string text;
        for (const char* sql :
             {"select * from tsms_task order by l_smsid", "select * from tsmsbusinessflag order by l_smsid",
              "select * from tsms_task_datafmt order by l_smsid, l_serial",
              "select * from tsms_taskds order by l_smsid", "select * from tsms_taskmacrods order by l_serial",
              "select * from TWX_SMSTASKDS_MACRO order by L_SMSID, L_ORDER",
              "select * from TSMS_TASKPARAMDS order by L_TASKID, L_SERIAL"}) {
            const db::Rows rows = Platform().Select(sql);
            for (size_t i = 0; i < rows.Count(); ++i) {
                for (const db::Value& value : rows.Row(i)) text += value.AsString() + "|";
                text += "\n";
            }
        }
        return text;
    }

    // The log file holds the first text and, after it, the second.
    bool LoggedInOrder(const std::string& first, const std::string& second) {
        const std::string log = LogFileText();
        // Searches from the end because the looping tests log the same message more than once. The
        // second text must start after the end of that last occurrence.
        const size_t at = log.rfind(first);
        return at != std::string::npos && log.find(second, at + first.size()) != std::string::npos;
    }
};

}  // namespace templatetest
