// The class library's assignable object: Assign copies another object of a class that
// knows how; any other source fails with the assignment error.
#pragma once

#include <stdexcept>
#include <string>

class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TPersistent {
public:
    virtual ~TPersistent() = default;
    virtual const char* ClassName() const = 0;
    // Raises EConvertError "Cannot assign a <source class> to a <this class>".
    virtual void Assign(const TPersistent& source);
};
