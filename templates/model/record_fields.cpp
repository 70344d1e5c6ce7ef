#include "record_fields.h"

#include "shared/text/text_trim.h"

namespace templates {

bool TrimmedFlag(const db::DataSet& row, const std::string& name) {
    return velto::TrimBlanksAndControls(TextField(row, name)) == "1";
}

}  // namespace templates
