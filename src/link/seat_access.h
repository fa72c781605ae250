// Which of the reader's hidraw nodes udev gives the user at the seat: the configuration interface
// the tools open, never its keyboard interface, whose input reports are the cards read.
#pragma once

#include <string_view>

namespace cardsetup {

// A hidraw node's kernel name as udev's %k gives it: "hidraw" and its number, nothing else (no
// path, no "..").
bool IsHidrawKernelName(std::string_view name);

// Whether the node of this kernel name is one the tools would open: a reader interface of the
// reader's identifiers, by ReaderReportsOfReaderNode from what /sys says of it. False for any
// other name or node, and for one sysfs does not know.
bool GrantsSeatAccess(std::string_view kernelName);

}  // namespace cardsetup
