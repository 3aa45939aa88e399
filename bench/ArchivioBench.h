#pragma once
// The 1,000,000-record archive the benchmarks share: kept beside the programs
// (bench_archivio_1000000.mdb), made when missing or of another size, brought up to date when of
// an older schema, as the program does at start-up. VELMORIN_BENCH_ARCHIVIO names another file.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <unistd.h>

#include "archive/Archivio.h"
#include "archive/Database.h"
#include "demo/GeneraDemo.h"

namespace vel::bench {

inline const QString ChiaveBench = QStringLiteral("K72806314T");
inline constexpr int RecordArchivioGrande = 1000000;

inline QString PreparaArchivioBench(int record)
{
    QString percorso = qEnvironmentVariable("VELMORIN_BENCH_ARCHIVIO");
    if (percorso.isEmpty())
        percorso = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("bench_archivio_%1.mdb").arg(record));
    bool valido = false;
    try {
        Database db;
        db.apri(percorso, ChiaveBench);
        valido = db.valore(QStringLiteral("SELECT count(*) FROM VELMORIN")).toInt() == record;
        if (valido && db.valore(QStringLiteral("PRAGMA user_version")).toInt() < VersioneSchema()) {
            QElapsedTimer t;
            t.start();
            AggiornaSchema(db);
            std::fprintf(stderr, "archivio aggiornato allo schema %d in %lld ms\n", VersioneSchema(),
                         static_cast<long long>(t.elapsed()));
        }
    } catch (const DbError &) {
        valido = false;
    }
    if (!valido) {
        EliminaFileArchivio(percorso);
        QElapsedTimer t;
        t.start();
        CreaArchivioDemo(percorso, ChiaveBench, record);
        std::fprintf(stderr, "archivio di %d record creato in %lld ms\n", record, static_cast<long long>(t.elapsed()));
    }
    return percorso;
}

// The 1,000,000-record archive most benchmarks read.
inline QString ArchivioGrande() { return PreparaArchivioBench(RecordArchivioGrande); }

// Resident memory of this process, MB.
inline double MemoriaMb()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> campi = f.readAll().split(' ');
    return campi.size() > 1 ? campi.at(1).toDouble() * sysconf(_SC_PAGESIZE) / (1024.0 * 1024.0) : 0;
}

} // namespace vel::bench
