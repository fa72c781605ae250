// What the program's exit status tells a calling script.
#pragma once

namespace cardsetup {

inline constexpr int EXIT_DONE = 0;
inline constexpr int EXIT_BAD_INPUT = 1;   // command line, settings file or sealing key
inline constexpr int EXIT_NO_READER = 2;   // status 0xF1: no reader could be opened
inline constexpr int EXIT_LINK_FAILED = 3; // status 0xFF: no answer, or not a sound one
inline constexpr int EXIT_READER_STATUS = 4;  // the reader answered with a status of its own
inline constexpr int EXIT_VERIFY_FAILED = 5;  // read back after a write, the record was not the one sent

}  // namespace cardsetup
