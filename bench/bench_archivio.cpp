// Data store on callbooks of 100,000 and 1,000,000 records: open + count, find first by
// callsign, a surname search with a wildcard, the whole callbook in surname order.
// The 100,000-record archive is made afresh at every run; the 1,000,000-record one is made once
// and kept beside the program (bench_archivio_1000000.mdb, shared with the other benchmarks, see
// ArchivioBench.h) for the runs that follow.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <map>

#include "ArchivioBench.h"
#include "archive/Archivio.h"
#include "demo/GeneraDemo.h"
#include "archive/Database.h"
#include "archive/Recordset.h"

namespace {
// Must stay equal to vel::bench::ChiaveBench: the 1,000,000-record archive is made by
// ArchivioGrande with that key but opened below with this one.
const QString Chiave = QStringLiteral("K72806314T");
// The twelve columns the open-and-count and surname benchmarks read, in place of SELECT *.
const QString Colonne = QStringLiteral("NOMINATIVO, COGNOME, NOME, INDIRIZZO, CAP, CITTA, PR, PRECEDENTE, TEL, QRA, BBS, EMAIL");

// One open archive per size, with about a thousand callsigns sampled from it for the find
// benchmark.
struct Callbook {
    vel::Database db;
    QStringList nominativi;   // spread over the whole table
};

// Creation is timed and reported on stderr only, so it never counts in a benchmark's own time.
void crea(const QString &percorso, int record)
{
    QElapsedTimer t;
    t.start();
    vel::CreaArchivioDemo(percorso, Chiave, record);
    std::fprintf(stderr, "archivio di %d record creato in %lld ms\n", record, static_cast<long long>(t.elapsed()));
}

// Accepts a kept archive only when its schema version equals the current one and its row count
// equals record; any DbError counts as invalid, so the caller deletes and remakes it.
bool valido(const QString &percorso, int record)
{
    try {
        vel::Database db;
        db.apri(percorso, Chiave);
        return db.valore(QStringLiteral("PRAGMA user_version")).toInt() == vel::VersioneSchema()
            && db.valore(QStringLiteral("SELECT count(*) FROM VELMORIN")).toInt() == record;
    } catch (const vel::DbError &) {
        return false;
    }
}

// Each size is opened at most once: the static map keeps it for every later benchmark, so creation
// and opening stay outside the timed loops.
Callbook &callbook(int record)
{
    static std::map<int, std::unique_ptr<Callbook>> aperti;
    // Static, so the archives of under 1,000,000 records stay on disk until the program ends, then
    // go with the directory.
    static QTemporaryDir temporanea;
    // operator[] inserts an empty pointer for a size not yet seen, which the test below treats as
    // not opened.
    auto &c = aperti[record];
    if (c)
        return *c;
    QString percorso;
    // Exactly 1,000,000 uses the archive shared with the other benchmarks; larger sizes keep their
    // own file beside the program; smaller ones are made afresh in the temporary directory.
    if (record == vel::bench::RecordArchivioGrande) {
        percorso = vel::bench::ArchivioGrande();
    } else if (record >= 1000000) {
        percorso = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("bench_archivio_%1.mdb").arg(record));
        if (!valido(percorso, record)) {
            vel::EliminaFileArchivio(percorso);
            crea(percorso, record);
        }
    } else {
        percorso = temporanea.filePath(QStringLiteral("velmorin_%1.mdb").arg(record));
        crea(percorso, record);
    }
    c = std::make_unique<Callbook>();
    c->db.apri(percorso, Chiave);
    auto rs = c->db.apriRecordset(QStringLiteral("SELECT NOMINATIVO FROM VELMORIN"));
    // One callsign every passo rows: 100,000 records give passo 100, so rows 0, 100, ..., 99,900
    // yield 1,000 callsigns spread over the table.
    const int passo = record / 1000;
    for (int i = 0; !rs->eof(); ++i, rs->moveNext())
        if (i % passo == 0)
            c->nominativi << rs->text(0);
    return *c;
}

void BM_ApriEContaTuttoIlCallbook(benchmark::State &state)
{
    vel::Database &db = callbook(static_cast<int>(state.range(0))).db;
    for (auto _ : state) {
        auto rs = db.apriRecordset(QStringLiteral("SELECT ") + Colonne + QStringLiteral(" FROM VELMORIN"));
        // Moving to the last row is part of the timed work; reading the count and first cell keeps
        // the result from being optimised away.
        rs->moveLast();
        benchmark::DoNotOptimize(rs->recordCount());
        benchmark::DoNotOptimize(rs->text(0));
    }
}
BENCHMARK(BM_ApriEContaTuttoIlCallbook)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_FindFirstPerNominativo(benchmark::State &state)
{
    Callbook &c = callbook(static_cast<int>(state.range(0)));
    // Opened once outside the loop, so each iteration times only the search.
    auto rs = c.db.apriRecordset(QStringLiteral("SELECT * FROM VELMORIN"));
    int i = 0;
    for (auto _ : state) {
        // Cycles through the samples: with 1,000 of them, iteration 1,003 searches the fourth.
        rs->findFirst(QStringLiteral("NOMINATIVO = '") + c.nominativi.at(i++ % c.nominativi.size()) + QLatin1Char('\''));
        // A missed callsign marks the run as failed instead of reporting the time of a search that
        // found nothing.
        if (rs->noMatch())
            state.SkipWithError("callsign not found");
    }
}
BENCHMARK(BM_FindFirstPerNominativo)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// As the search by surname runs it: the twelve columns, the user's ROSS* as a bound LIKE pattern.
void BM_RicercaCognomeConJolly(benchmark::State &state)
{
    vel::Database &db = callbook(static_cast<int>(state.range(0))).db;
    for (auto _ : state) {
        auto rs = db.apriRecordset(QStringLiteral("SELECT ") + Colonne + QStringLiteral(" FROM VELMORIN WHERE COGNOME LIKE ?"),
                                   {QStringLiteral("ROSS%")});
        rs->moveLast();
        benchmark::DoNotOptimize(rs->recordCount());
    }
}
BENCHMARK(BM_RicercaCognomeConJolly)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_ApriOrdinatoPerCognome(benchmark::State &state)
{
    vel::Database &db = callbook(static_cast<int>(state.range(0))).db;
    for (auto _ : state) {
        auto rs = db.apriRecordset(QStringLiteral("SELECT * FROM VELMORIN ORDER BY COGNOME, NOME"));
        rs->moveLast();
        benchmark::DoNotOptimize(rs->recordCount());
    }
}
BENCHMARK(BM_ApriOrdinatoPerCognome)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char **argv)
{
    // Made before any benchmark because ArchivioGrande and the kept archive paths ask for the
    // application's directory.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
