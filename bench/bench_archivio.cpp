// Data store on a 100,000-record callbook: open + count, and find first by callsign.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

#include "archive/Archivio.h"
#include "demo/GeneraDemo.h"
#include "archive/Database.h"
#include "archive/JetSql.h"
#include "archive/Recordset.h"

namespace {
const QString Chiave = QStringLiteral("K72806314T");
QTemporaryDir *g_dir = nullptr;
vel::Database *g_db = nullptr;
QStringList g_nominativi;

void prepara()
{
    if (g_db)
        return;
    g_dir = new QTemporaryDir();
    const QString percorso = g_dir->filePath(QStringLiteral("velmorin_cfr.mdb"));
    QElapsedTimer t;
    t.start();
    vel::CreaArchivioDemo(percorso, Chiave, 100000);
    std::fprintf(stderr, "archivio di 100000 record creato in %lld ms\n", static_cast<long long>(t.elapsed()));
    g_db = new vel::Database();
    g_db->apri(percorso, Chiave);
    auto rs = g_db->apriRecordset(QStringLiteral("SELECT NOMINATIVO FROM VELMORIN"));
    for (int i = 0; i < 1000 && !rs->eof(); ++i) {
        g_nominativi << rs->text(0);
        for (int k = 0; k < 97 && !rs->eof(); ++k)
            rs->moveNext();
    }
}

void BM_ApriEContaTuttoIlCallbook(benchmark::State &state)
{
    prepara();
    for (auto _ : state) {
        auto rs = g_db->apriRecordset(QStringLiteral(
            "SELECT NOMINATIVO, COGNOME, NOME, INDIRIZZO, CAP, CITTA, PR, PRECEDENTE, TEL, QRA, BBS, EMAIL FROM VELMORIN"));
        rs->moveLast();
        benchmark::DoNotOptimize(rs->recordCount());
        benchmark::DoNotOptimize(rs->text(0));
    }
}
BENCHMARK(BM_ApriEContaTuttoIlCallbook)->Unit(benchmark::kMillisecond);

void BM_ApriOrdinatoPerCognome(benchmark::State &state)
{
    prepara();
    for (auto _ : state) {
        auto rs = g_db->apriRecordset(QStringLiteral("SELECT * FROM VELMORIN ORDER BY COGNOME, NOME"));
        rs->moveLast();
        benchmark::DoNotOptimize(rs->recordCount());
    }
}
BENCHMARK(BM_ApriOrdinatoPerCognome)->Unit(benchmark::kMillisecond);

void BM_FindFirstPerNominativo(benchmark::State &state)
{
    prepara();
    auto rs = g_db->apriRecordset(QStringLiteral("SELECT * FROM VELMORIN"));
    int i = 0;
    for (auto _ : state) {
        rs->findFirst(QStringLiteral("NOMINATIVO = '") + g_nominativi.at(i++ % g_nominativi.size()) + QLatin1Char('\''));
        if (rs->noMatch())
            state.SkipWithError("callsign not found");
    }
}
BENCHMARK(BM_FindFirstPerNominativo)->Unit(benchmark::kMicrosecond);

void BM_RicercaCognomeConJolly(benchmark::State &state)
{
    prepara();
    for (auto _ : state) {
        QVariantList par;
        const QString cond = vel::jet::confronto(QStringLiteral("COGNOME"), QStringLiteral("ROSS*"), par);
        auto rs = g_db->apriRecordset(QStringLiteral("SELECT * FROM VELMORIN WHERE ") + cond, par);
        benchmark::DoNotOptimize(rs->recordCount());
    }
}
BENCHMARK(BM_RicercaCognomeConJolly)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
