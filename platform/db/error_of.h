// A statement's error kept for later rather than raised.
#pragma once

#include <exception>

namespace db {

// The error that the work raised; null when it ran through.
template <typename Work>
std::exception_ptr ErrorOf(Work work) {
    try {
        work();
        return nullptr;
    } catch (...) {
        return std::current_exception();
    }
}

}  // namespace db
