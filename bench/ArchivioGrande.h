#pragma once
// The 1,000,000-record demo archive the benchmarks share: made once (as `velmorin-tool
// crea-archivio PATH --demo 1000000` makes it) and kept beside the benchmark programs for the runs
// that follow. VELMORIN_BENCH_ARCHIVIO names another archive; an archive of an older schema is
// brought up to date once, as the program would do.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <unistd.h>

#include "archive/Archivio.h"
#include "archive/Database.h"
#include "demo/GeneraDemo.h"

namespace bench {

inline const QString ChiaveArchivio = QStringLiteral("K72806314T");
inline constexpr int RecordArchivioGrande = 1000000;

// Path of the archive, made when missing.
inline QString archivioGrande()
{
    QString percorso = qEnvironmentVariable("VELMORIN_BENCH_ARCHIVIO");
    if (percorso.isEmpty())
        percorso = QDir(QCoreApplication::applicationDirPath())
                       .filePath(QStringLiteral("bench_archivio_%1.mdb").arg(RecordArchivioGrande));
    if (!QFileInfo::exists(percorso)) {
        QElapsedTimer t;
        t.start();
        vel::CreaArchivioDemo(percorso, ChiaveArchivio, RecordArchivioGrande);
        std::fprintf(stderr, "archivio di %d record creato in %lld s: %s\n", RecordArchivioGrande,
                     static_cast<long long>(t.elapsed() / 1000), qPrintable(percorso));
    }
    vel::Database db;
    db.apri(percorso, ChiaveArchivio);
    if (db.valore(QStringLiteral("PRAGMA user_version")).toInt() < vel::VersioneSchema()) {
        QElapsedTimer t;
        t.start();
        vel::AggiornaSchema(db);
        std::fprintf(stderr, "archivio aggiornato alla versione %d in %lld s\n", vel::VersioneSchema(),
                     static_cast<long long>(t.elapsed() / 1000));
    }
    return percorso;
}

// Resident memory of this process, MB.
inline double memoriaMb()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> campi = f.readAll().split(' ');
    return campi.size() > 1 ? campi.at(1).toDouble() * sysconf(_SC_PAGESIZE) / (1024.0 * 1024.0) : 0;
}

} // namespace bench
