#pragma once
// Moments of the local clock and the instants they stand for. A local date and time read back
// from text is turned into UTC the same way every time: a time the clock showed twice (the hour
// repeated when summer time ends) is its first occurrence, in summer time; a time the clock
// skipped (the hour lost when summer time begins) takes the offset in force before the change.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace vel {

// The UTC instant of a local date and time of the system's time zone (invalid when either is).
QDateTime IstanteDaOraLocale(const QDate &data, const QTime &ora);

// An instant as the archive stores it: UTC, "yyyy-MM-dd hh:mm:ss" (sorts as it runs).
QString TestoIstante(const QDateTime &istante);
// A stored instant read back (UTC); invalid when the text is not one.
QDateTime LeggiIstante(const QString &testo);

} // namespace vel
