// The statistics on a callbook of 1,000,000 demo records: all the main statistics together (as
// the statistics window computes them, the total counted too), each main statistic alone, and
// each particular statistic opened and read whole (as the grid, the chart and the CSV read it).
// The archive is the one bench_archivio keeps beside the program (bench_archivio_1000000.mdb),
// made here when missing and brought up to date when of an older schema; VELMORIN_BENCH_ARCHIVIO
// names another.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <cstdio>

#include "archive/Archivio.h"
#include "archive/Database.h"
#include "archive/Recordset.h"
#include "demo/GeneraDemo.h"
#include "stats/Statistiche.h"
#include "ArchivioBench.h"

namespace {
const QString Chiave = QStringLiteral("K72806314T");
constexpr int Record = 1000000;
vel::Database *g_db = nullptr;

void prepara()
{
    const QString percorso = vel::bench::PreparaArchivioBench(Record);
    g_db = new vel::Database();
    g_db->apri(percorso, Chiave);
}

// Every main statistic from its stored query, as an opening with "Ricalcola sempre" does.
void BM_TutteLeStatisticheMain(benchmark::State &state)
{
    const std::vector<vel::QueryStatistica> elenco = vel::StatisticheMain(*g_db);
    for (auto _ : state) {
        const auto esito = vel::CalcolaStatistiche(*g_db, elenco, vel::ContaNominativi(*g_db), true);
        if (!esito.errori.isEmpty())
            state.SkipWithError(qPrintable(esito.errori.first()));
        benchmark::DoNotOptimize(esito.voci.data());
    }
}

void BM_StatisticaMain(benchmark::State &state, vel::QueryStatistica s)
{
    for (auto _ : state) {
        const auto esito = vel::CalcolaStatistiche(*g_db, {s}, Record, true);
        if (!esito.errori.isEmpty())
            state.SkipWithError(qPrintable(esito.errori.first()));
        benchmark::DoNotOptimize(esito.voci.data());
    }
}

void BM_StatisticaParticolare(benchmark::State &state, vel::QueryStatistica s)
{
    for (auto _ : state) {
        const auto rs = vel::ApriStatistica(*g_db, s.sql);
        benchmark::DoNotOptimize(vel::RigheStatistica(*rs).size());
        benchmark::DoNotOptimize(vel::DatiGrafico(*rs).size());
    }
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    prepara();
    benchmark::RegisterBenchmark("BM_TutteLeStatisticheMain", BM_TutteLeStatisticheMain)->Unit(benchmark::kMillisecond);
    for (const vel::QueryStatistica &s : vel::StatisticheMain(*g_db))
        benchmark::RegisterBenchmark(("BM_StatisticaMain/" + std::to_string(s.numSeq)).c_str(), BM_StatisticaMain, s)
            ->Unit(benchmark::kMillisecond);
    for (const vel::QueryStatistica &s : vel::StatisticheParticolari(*g_db))
        benchmark::RegisterBenchmark(("BM_StatisticaParticolare/" + std::to_string(s.numSeq)).c_str(),
                                     BM_StatisticaParticolare, s)
            ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete g_db;
    return 0;
}
