/*
 * Parses an ISO UTC timestamp with milliseconds, converts it to local time and formats it in a
 * short or full form; text that fails to parse is shown unchanged.
 */
#include "form/entry_time.h"

#include <QDateTime>

namespace cardsetup {
namespace {

QDateTime LocalTimeOf(const std::string& utcTime) {
  QDateTime time = QDateTime::fromString(QString::fromStdString(utcTime), Qt::ISODateWithMs);
  return time.isValid() ? time.toLocalTime() : time;
}

}  // namespace

QString EntryTimeShort(const std::string& utcTime, std::int64_t nowMs) {
  const QDateTime time = LocalTimeOf(utcTime);
  if (!time.isValid()) return QString::fromStdString(utcTime);
  // Both dates are taken in local time, so "today" is judged by the local calendar day, not the
  // UTC one.
  const QDate today = QDateTime::fromMSecsSinceEpoch(nowMs).toLocalTime().date();
  return time.toString(time.date() == today ? QStringLiteral("HH:mm") : QStringLiteral("yyyy-MM-dd HH:mm"));
}

QString EntryTimeFull(const std::string& utcTime) {
  const QDateTime time = LocalTimeOf(utcTime);
  return time.isValid() ? time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString::fromStdString(utcTime);
}

}  // namespace cardsetup
