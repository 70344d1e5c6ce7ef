/*
 * Puts one set of checks before each way of running a driver's statement. ByPosition turns named
 * parameters into a list by position, CheckValues refuses gaps and oversized values, and only then
 * does the driver's statement get the list.
 */
#include "db/checked_statement.h"

#include "db/db_error.h"
#include "db/oracle_errors.h"

namespace db {

// The text is kept by reference, so it must outlive this object.
CheckedStatement::CheckedStatement(Driver& driver, const StatementText& text)
    : text_(text), statement_(driver.Prepare(text)), limits_(text) {}

Rows CheckedStatement::Open(BoundValues values) {
    CheckValues(values);
    return statement_->Open(values);
}

void CheckedStatement::Stream(BoundValues values, RowReceiver& receiver) {
    CheckValues(values);
    statement_->Stream(values, receiver);
}

int64_t CheckedStatement::Execute(BoundValues values) {
    CheckValues(values);
    return statement_->Execute(values);
}

bool CheckedStatement::SendAhead(BoundValues values, bool opens) {
    CheckValues(values);
    return statement_->SendAhead(values, opens);
}

void CheckedStatement::CheckValues(BoundValues values) const {
    // A null pointer means that no value was given; a Value that holds null has an address and
    // passes.
    for (size_t i = 0; i < values.size(); ++i)
        if (!values[i]) throw DbError(oracle::NotAllVariablesBound(text_.ParameterNames()[i]));
    limits_.Check(values);
}

std::vector<const Value*> ByPosition(const StatementText& text, const Params& params) {
    std::vector<const Value*> values(text.ParameterNames().size(), nullptr);
    // A name the text lacks is skipped. For positions a and b, giving b and c yields {null, &b},
    // which CheckValues then refuses for a. The pointers lead into params, which must outlive
    // their use.
    for (const Param& param : params)
        if (const std::optional<size_t> position = text.Position(param.name)) values[*position] = &param.value;
    return values;
}

}  // namespace db
