/*
 * Marks fields as edited by direct call, without a control's signal, except during a Showing
 * scope.
 */
#include "field_edits.h"

namespace templates {

void FieldEdits::MarkEdited(std::initializer_list<std::string_view> fields) {
    if (IsShowing()) return;
    for (std::string_view field : fields) edited_.emplace(field);
}

}  // namespace templates
