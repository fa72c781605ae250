// What a command says about the reader it works on: the outcome object of --json, its lines on
// standard error named by the reader under --all, and a note when the reader was picked for the
// user out of several.
#pragma once

#include <QJsonObject>
#include <ostream>
#include <string>
#include <vector>

#include "link/reader_interfaces.h"

namespace cardsetup {

// index, path, serial, outcome and exitStatus, with "status", "stage", "sent", "history", "differs"
// and "replacedPasswordSealedUnderOtherKey" taken from what the job collected.
QJsonObject OutcomeObject(const ReaderInterface& reader, int exitCode, const QJsonObject& collected);

// The lines of `text` that start with the program's name, with the reader's path and serial
// number ("/dev/hidraw3 (SN-1): ") put right after it; other lines as they are.
std::string NamedByReader(const std::string& text, const ReaderInterface& reader);

// Says on `err` which reader is used when `used` was taken out of several `readers` without being
// chosen.
void NoteUnchosenOfSeveral(const std::vector<ReaderInterface>& readers, const ReaderInterface& used, std::ostream& err);

}  // namespace cardsetup
