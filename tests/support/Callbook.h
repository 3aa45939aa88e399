#pragma once
// Callbook rows for the tests of the grid, the detail window and the operator.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include "archive/QueryParametrica.h"

namespace vel::test {

// The twelve columns in their order, and the query of the searches over them.
inline const QString ColonneCallbook = QStringLiteral(
    "VELMORIN.NOMINATIVO, VELMORIN.COGNOME, VELMORIN.NOME, VELMORIN.INDIRIZZO, VELMORIN.CAP, VELMORIN.CITTA, "
    "VELMORIN.PR, VELMORIN.PRECEDENTE, VELMORIN.TEL, VELMORIN.QRA, VELMORIN.BBS, VELMORIN.EMAIL");
inline const QString BaseCallbook = QStringLiteral("SELECT ") + ColonneCallbook + QStringLiteral(" From VELMORIN");

// One callbook row: callsign, surname, name, address, postcode, town, province, previous,
// telephone, locator, BBS, e-mail. Empty texts are stored as Null.
struct RigaCallbook {
    QString nominativo, cognome, nome, indirizzo, cap, citta, pr, precedente, tel, qra, bbs, email;
};
void InserisciRiga(const RigaCallbook &r);

// Every row of the callbook with every column, in row-key order: what a test compares before
// and after an action that must leave the archive as it was.
QString ContenutoCallbook();
// The archive file's bytes, hashed.
QByteArray ImprontaFile(const QString &percorso);
int ContaRighe(const QString &condizione = QString());

} // namespace vel::test
