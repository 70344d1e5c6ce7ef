/*
 * Copies a whole settings record by assignment, tolerating a null source.
 */
#include "shared/config/data_set_type.h"

void TDataSetType::Assign(const TDataSetType* source) {
    if (source) *this = *source;
}
