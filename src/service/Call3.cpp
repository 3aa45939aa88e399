/*
 * Turns the callbook into call-file text. RigaCall3 checks and formats one station as a line.
 * EsportaCall3 walks every VELMORIN row in callsign order, keeps the lines RigaCall3 accepts and
 * counts the rest. It writes them through a save file in blocks, then closes the list with ZZZZZZ
 * and commits.
 */
#include "service/Call3.h"

#include <QDate>
#include <QSaveFile>

#include "archive/Database.h"
#include "platform/Formato.h"
#include "platform/Nominativo.h"
#include "qsobook/Adif.h"

namespace vel {

QByteArray RigaCall3(const QString &nominativo, const QString &locator)
{
    const QString n = NormalizzaNominativo(nominativo);
    if (!NominativoValido(n) || n.contains(QLatin1Char('/')))
        return QByteArray();
    QString l = GridsquareAdif(locator);
    // A 6-character square keeps field and square in capitals and lowers the subsquare (JN45OL
    // becomes JN45ol); any length but 4 or 6 gives no line.
    if (l.size() == 6)
        l = l.left(4) + l.mid(4).toLower();
    else if (l.size() != 4)
        return QByteArray();
    // IK3HQD with JN45ol gives "IK3HQD,JN45ol,,,": an empty EME field, then the empty fields.
    return QString(n + QLatin1Char(',') + l + QLatin1String(",,,")).toLatin1();
}

bool EsportaCall3(Database &db, const QString &percorso, EsitoCall3 &esito, QString *errore)
{
    esito = EsitoCall3();
    QSaveFile file(percorso);
    if (!file.open(QIODevice::WriteOnly)) {
        if (errore)
            *errore = file.errorString();
        return false;
    }
    // the callsign index gives the order (its letter case aside, which the lines do not have)
    Statement st = db.prepara(QStringLiteral("SELECT NOMINATIVO, QRA FROM VELMORIN ORDER BY NOMINATIVO"));
    QByteArray blocco = "// CALL3.TXT di VELMORIN: nominativi e locator del callbook dei radioamatori italiani, "
        + localeItaliano().toString(QDate::currentDate(), QStringLiteral("dd/MM/yyyy")).toLatin1() + "\n";
    while (st.passo()) {
        const QByteArray riga = RigaCall3(st.colonna(0).toString(), st.colonna(1).toString());
        if (riga.isEmpty()) {
            ++esito.senzaLocator;
            continue;
        }
        blocco += riga;
        blocco += '\n';
        ++esito.scritte;
        // Writing out each time the block reaches 65536 bytes keeps memory bounded however many
        // records there are.
        if (blocco.size() >= 1 << 16) {
            file.write(blocco);
            blocco.clear();
        }
    }
    blocco += "ZZZZZZ\n";
    file.write(blocco);
    if (!file.commit()) {
        if (errore)
            *errore = file.errorString();
        return false;
    }
    return true;
}

} // namespace vel
