// The Oracle texts the layer raises. Where the system reacts to an Oracle code, a driver
// puts that code at the head of the engine's own message, so the callers' rules hold on
// every engine.
#pragma once

#include <string>
#include <string_view>

namespace db::oracle {

inline std::string TableMissing(std::string_view native) {
    return "ORA-00942: table or view does not exist: " + std::string(native);
}

inline std::string UniqueViolated(std::string_view native) {
    return "ORA-00001: unique constraint violated: " + std::string(native);
}

inline std::string NotConnected() { return "ORA-03114: not connected to ORACLE"; }

// The server could not be reached, or the connection broke under a statement.
inline std::string CommunicationLost(std::string_view native) {
    return "ORA-03113: end-of-file on communication channel: " + std::string(native);
}

inline std::string NotAllVariablesBound(std::string_view name) {
    return "ORA-01008: not all variables bound: :" + std::string(name);
}

// The procedure names are given upper-cased, as Oracle reports them.
inline std::string IdentifierNotDeclared(std::string_view qualifiedName) {
    return "ORA-06550: line 1, column 7: PLS-00201: identifier '" + std::string(qualifiedName) +
           "' must be declared";
}

inline std::string WrongArguments(std::string_view procedure) {
    return "ORA-06550: line 1, column 7: PLS-00306: wrong number or types of arguments in call to '" +
           std::string(procedure) + "'";
}

inline std::string BufferTooSmall() {
    return "ORA-06502: PL/SQL: numeric or value error: character string buffer too small";
}

inline std::string ValueError(std::string_view native) {
    return "ORA-06502: PL/SQL: numeric or value error: " + std::string(native);
}

}  // namespace db::oracle
