#include "shared/parameters/db_mgr.h"

#include "db/query.h"

void TDBMgr::GetSmsParameter(db::Connection& connection, const std::string& item,
                             const std::string& defaultValue, std::string& value) {
    db::Query query(&connection);
    query.SetSQL("select c_value from tsms_parameter where c_item = :item");
    query.SetParam("item", item);
    query.Open();
    if (query.Eof()) {
        value = defaultValue;
        return;
    }
    try {
        value = query.FieldByName("c_value").AsString();
    } catch (const std::exception&) {
        value = defaultValue;
    }
}
