// What both programs set up before anything else: what they hold in memory (a password typed in,
// the sealing key, a reader's record) is written to no core file and cannot be read by another
// process of the same user through ptrace or /proc/PID/mem.
#pragma once

namespace cardsetup {

// No core file (RLIMIT_CORE 0, soft and hard) and the process not dumpable. Best effort: a
// failure leaves the process as it was and the program goes on.
void KeepMemoryPrivate();

}  // namespace cardsetup
