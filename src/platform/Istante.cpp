#include "platform/Istante.h"

#include <QTimeZone>

namespace vel {
namespace {

constexpr qint64 Giorno = 24 * 3600;

// The offset of the local clock at an instant (seconds east of UTC). From UTC to local time
// there is never a doubt.
int scarto(qint64 utc) { return QDateTime::fromSecsSinceEpoch(utc, QTimeZone::utc()).toLocalTime().offsetFromUtc(); }

} // namespace

QDateTime IstanteDaOraLocale(const QDate &data, const QTime &ora)
{
    if (!data.isValid() || !ora.isValid())
        return QDateTime();
    // The clock's reading taken as if it were UTC; the real instant is that minus the offset in
    // force then. The offsets a day either side are the two a change of time can put there.
    const qint64 muro = QDateTime(data, QTime(ora.hour(), ora.minute(), ora.second()), QTimeZone::utc()).toSecsSinceEpoch();
    const int prima = scarto(muro - Giorno);
    const int dopo = scarto(muro + Giorno);
    qint64 scelto = muro - prima;   // also the skipped hour: the offset before the change
    bool trovato = false;
    for (const int o : {prima, dopo}) {
        const qint64 candidato = muro - o;
        if (scarto(candidato) == o && (!trovato || candidato < scelto)) {
            scelto = candidato;
            trovato = true;
        }
    }
    return QDateTime::fromSecsSinceEpoch(scelto, QTimeZone::utc());
}

QString TestoIstante(const QDateTime &istante)
{
    return istante.isValid() ? istante.toUTC().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) : QString();
}

QDateTime LeggiIstante(const QString &testo)
{
    // date and time apart: the text read as a local time could fall in an hour the clock skipped
    const QString t = testo.trimmed();
    const QDate d = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
    const QTime o = QTime::fromString(t.mid(11), QStringLiteral("hh:mm:ss"));
    if (t.size() != 19 || t.at(10) != QLatin1Char(' ') || !d.isValid() || !o.isValid())
        return QDateTime();
    return QDateTime(d, o, QTimeZone::utc());
}

} // namespace vel
