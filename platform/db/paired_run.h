// Two statements on one connection sent together: one executed, then one opened. Each
// stands on its own, as when run one after the other; only the waiting is shared.
#pragma once

#include <exception>

namespace db {

// What failed, in the order run; null where the statement succeeded. The second ran
// whatever became of the first.
struct PairedRunErrors {
    std::exception_ptr executed;
    std::exception_ptr opened;
};

}  // namespace db
