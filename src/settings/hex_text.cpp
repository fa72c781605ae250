#include "settings/hex_text.h"

#include <QByteArray>

namespace cardsetup {

std::string BytesToHex(std::span<const std::uint8_t> bytes) {
  return QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()))
      .toHex()
      .toUpper()
      .toStdString();
}

std::string ByteCode(std::uint8_t byte) { return "0x" + BytesToHex({&byte, 1}); }

}  // namespace cardsetup
