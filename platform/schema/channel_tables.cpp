#include "channel_tables.h"

namespace schema {

std::vector<db::TableDef> ChannelTables() {
    using db::Numeric;
    using db::Varchar;
    return {
        {"tsms_pipedef", {Varchar("c_pipe", 10, true), Varchar("c_pipename", 100), Varchar("c_commontype", 1)},
         {"c_pipe"}},
        {"tum_msgpipe",
         {Numeric("l_interface", 10, 0, true), Numeric("l_pipeno", 10, 0, true), Varchar("c_pipename", 100)},
         {"l_interface", "l_pipeno"}},
    };
}

void InsertDemoChannels(db::Connection& connection) {
    struct Interface {
        const char* pipe;
        const char* name;
        const char* commonType;
    };
    for (const Interface& i : {Interface{"12", "短信网关", "1"}, Interface{"5", "营业厅通道", "1"},
                               Interface{"3", "专用通道", "0"}})
        connection.Execute(
            "insert into tsms_pipedef (c_pipe, c_pipename, c_commontype) values (:pipe, :name, :commontype)",
            {{"pipe", i.pipe}, {"name", i.name}, {"commontype", i.commonType}});
    struct Channel {
        int interfaceNo;
        int pipeNo;
        const char* name;
    };
    for (const Channel& c : {Channel{12, 1, "网关移动"}, Channel{12, 2, "网关联通"}, Channel{5, 1, "营业厅短信"},
                             Channel{3, 1, "专用短信"}})
        connection.Execute(
            "insert into tum_msgpipe (l_interface, l_pipeno, c_pipename) values (:interface, :pipeno, :name)",
            {{"interface", c.interfaceNo}, {"pipeno", c.pipeNo}, {"name", c.name}});
}

}  // namespace schema
