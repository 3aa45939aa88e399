#pragma once
// The stored statistics of a test archive.
#include <QList>
#include <QString>
#include <tuple>

#include "archive/Database.h"
#include "startup/Modulo1.h"

namespace vel::test {

// Replaces the stored statistics of dbArchivio with these (NumSeq, description, query).
inline void ImpostaStatistiche(const QList<std::tuple<int, QString, QString>> &righe)
{
    dbArchivio().esegui(QStringLiteral("DELETE FROM QryStat"));
    for (const auto &[numSeq, descrizione, sql] : righe)
        dbArchivio().esegui(QStringLiteral("INSERT INTO QryStat (NumSeq, DescQry, Qry) VALUES (?, ?, ?)"),
                            {numSeq, descrizione, sql});
}

} // namespace vel::test
