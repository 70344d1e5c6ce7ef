#include "shared/parameters/sys_parameter.h"

#include "db/connection.h"
#include "db/query.h"
#include "shared/text/text_trim.h"

namespace velto {

void GetSysParameter(const std::string& connectionString, const std::string& system,
                     const std::string& cls, const std::string& item, std::string& value) {
    value.clear();
    db::Connection own(connectionString);
    db::Query query(&own);
    query.SetSQL(
        "select c_value from tsysparameter where upper(c_sysname) = upper(:sysname) "
        "and upper(c_class) = upper(:class) and upper(c_item) = upper(:item)");
    query.SetParam("sysname", system);
    query.SetParam("class", cls);
    query.SetParam("item", item);
    query.Open();
    if (!query.Eof()) value = TrimBlanksAndControls(query.Field(0).AsString());
}

}  // namespace velto
