/*
 * Test helpers over dbArchivio's VELMORIN table: insert a row, dump every row as text, count rows
 * under an optional condition, and hash a file's bytes with SHA-256.
 */
#include "support/Callbook.h"

#include <QCryptographicHash>
#include <QFile>

#include "archive/Recordset.h"
#include "startup/Modulo1.h"

namespace vel::test {

void InserisciRiga(const RigaCallbook &r)
{
    QVariantList v;
    // The values follow the same order as the INSERT's column list; an empty text becomes a Null
    // QVariant.
    for (const QString &t : {r.nominativo, r.cognome, r.nome, r.indirizzo, r.cap, r.citta, r.pr, r.precedente, r.tel,
                             r.qra, r.bbs, r.email})
        v << (t.isEmpty() ? QVariant() : QVariant(t));
    dbArchivio().esegui(QStringLiteral("INSERT INTO VELMORIN (NOMINATIVO, COGNOME, NOME, INDIRIZZO, CAP, CITTA, PR, "
                                       "PRECEDENTE, TEL, QRA, BBS, EMAIL) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        v);
}

QString ContenutoCallbook()
{
    auto rs = dbArchivio().apriRecordset(QStringLiteral("SELECT * FROM VELMORIN ORDER BY velmorin_id"));
    QString out;
    for (; !rs->eof(); rs->moveNext()) {
        for (int i = 0; i < rs->fieldCount(); ++i)
            out += (rs->value(i).isNull() ? QStringLiteral("<null>") : rs->text(i)) + QLatin1Char('|');
        out += QLatin1Char('\n');
    }
    return out;
}

QByteArray ImprontaFile(const QString &percorso)
{
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

int ContaRighe(const QString &condizione)
{
    return dbArchivio()
        .valore(QStringLiteral("SELECT COUNT(*) FROM VELMORIN") + (condizione.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condizione))
        .toInt();
}

} // namespace vel::test
