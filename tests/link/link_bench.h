// A reader link wired to a virtual reader on a manual clock, and two recognisable records.
#pragma once

#include "link/clock.h"
#include "link/reader_link.h"
#include "link/virtual_reader.h"
#include "settings/settings_record.h"

namespace cardsetup {

// What the virtual reader holds: 0x10, 0x11, ... (no 0x02 anywhere).
inline SettingsRecord ReaderRecord() {
  SettingsRecord r;
  for (std::size_t i = 0; i < r.size(); ++i) r[i] = static_cast<std::uint8_t>(0x10 + i);
  return r;
}

// What the caller holds: 0xA0, 0xA1, ...
inline SettingsRecord CallerRecord() {
  SettingsRecord r;
  for (std::size_t i = 0; i < r.size(); ++i) r[i] = static_cast<std::uint8_t>(0xA0 + i);
  return r;
}

struct LinkBench {
  ManualClock clock;
  VirtualReader reader{clock, ReaderRecord()};
  ReaderLink link{reader, clock};
};

}  // namespace cardsetup
