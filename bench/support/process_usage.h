// What a process has used, as Linux reports it in /proc.
#pragma once

#include <sys/types.h>

namespace benchsupport {

// Resident size now, and its peak since the process began, in kB.
long ResidentKilobytes();
long PeakResidentKilobytes();

// CPU time of this process so far, in seconds.
double ProcessCpuSeconds();
// CPU time of another process (a database server's backend, say) so far, in seconds;
// negative when it cannot be read.
double OtherProcessCpuSeconds(pid_t pid);

}  // namespace benchsupport
