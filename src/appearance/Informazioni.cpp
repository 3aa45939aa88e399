/*
 * Builds the about window's strings. The version line comes from the build's version macros. The
 * update line comes from a date formatted with the Italian locale. The remaining texts are fixed
 * literals.
 */
#include "appearance/Informazioni.h"

#include "platform/Formato.h"

namespace vel {

QString VersioneInformazioni()
{
    // The three arg calls fill %1, %2 and %3 in order. Major 2, minor 1 and revision 0 give
    // "Versione 2.1.0".
    return QStringLiteral("Versione %1.%2.%3")
        .arg(VELMORIN_VERSIONE_MAGGIORE)
        .arg(VELMORIN_VERSIONE_MINORE)
        .arg(VELMORIN_VERSIONE_REVISIONE);
}

QString RigaAggiornamento(const QDate &data)
{
    if (!data.isValid())
        return QString();
    // The short month name from the locale returned by localeItaliano(), cut to three letters and
    // put in capitals. January gives "GEN", which avoids any trailing dot or longer abbreviation.
    const QString mese = localeItaliano().monthName(data.month(), QLocale::ShortFormat).left(3).toUpper();
    // The year is padded to four digits, so year 99 would read "0099"; an invalid date has already
    // returned an empty string.
    return QStringLiteral("Archivio Aggiornato al : ") + mese + QStringLiteral(" - ")
        + QString::number(data.year()).rightJustified(4, QLatin1Char('0'));
}

QString TestoArchivioProvvisorio()
{
    return QStringLiteral("ARCHIVIO PROVVISORIO");
}

QString TestoAvviso()
{
    return QStringLiteral(
        "AI SENSI DELLA LEGGE 675/96 SULLA TUTELA DELLA PRIVACY I DATI CONTENUTI NELL'ARCHIVIO SONO "
        "CONSIDERATI NON SENSIBILI. POSSONO ESSERE CONSULTATI DA ALTRI UTENTI ESCLUSIVAMENTE PER "
        "L'ATTIVITÀ RADIOAMATORIALE. LA STAZIONE CHE NON DESIDERA COMPARIRE NELL'ARCHIVIO PUÒ "
        "CHIEDERNE LA CANCELLAZIONE SCRIVENDO ALL'AUTORE, CHE LA ESEGUIRÀ COL PRIMO AGGIORNAMENTO.");
}

QString TestoSocieta()
{
    return QStringLiteral("Realizzato da I0QQQ per la comunità dei radioamatori italiani");
}

QString TestoDescrizione()
{
    return QStringLiteral(
        "Il programma raccoglie l'elenco dei radioamatori italiani con alcune utilità per l'attività "
        "radioamatoriale: ricerche, locator e distanze, libro dei QSO, statistiche. L'archivio non "
        "registra l'appartenenza dei nominativi ad associazioni o club.");
}

} // namespace vel
