// The search core on a 1,000,000-record demo callbook: building a search's query and opening it
// with its count, as the main window does before it opens the detail window or the grid, and the
// lists the question dialog offers. The archive is bench_archivio_1000000.mdb beside the program
// (made once and kept, see ArchivioBench.h); VELMORIN_BENCH_ARCHIVIO names an existing archive to
// use instead (brought up to date, then searched as it is); VELMORIN_BENCH_RECORD sets another
// size (that archive is created afresh in a temporary folder at every run).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

#include "ArchivioBench.h"
#include "archive/Archivio.h"
#include "archive/Database.h"
#include "archive/Recordset.h"
#include "demo/GeneraDemo.h"
#include "search/Ricerca.h"

namespace {
const QString Chiave = QStringLiteral("K72806314T");
QTemporaryDir *g_dir = nullptr;
vel::Database *g_db = nullptr;
QStringList g_nominativi;
int g_record = 1000000;

void prepara()
{
    if (g_db)
        return;
    if (const char *n = std::getenv("VELMORIN_BENCH_RECORD"))
        g_record = std::atoi(n);
    QString percorso = qEnvironmentVariable("VELMORIN_BENCH_ARCHIVIO");
    if (percorso.isEmpty() && !std::getenv("VELMORIN_BENCH_RECORD"))
        percorso = vel::bench::ArchivioGrande();
    if (percorso.isEmpty()) {
        g_dir = new QTemporaryDir();
        percorso = g_dir->filePath(QStringLiteral("velmorin_cfr.mdb"));
        QElapsedTimer t;
        t.start();
        vel::CreaArchivioDemo(percorso, Chiave, g_record);
        std::fprintf(stderr, "archivio di %d record creato in %lld ms\n", g_record, static_cast<long long>(t.elapsed()));
    }
    g_db = new vel::Database();
    g_db->apri(percorso, Chiave);
    if (g_db->valore(QStringLiteral("PRAGMA user_version")).toInt() < vel::VersioneSchema())
        vel::AggiornaSchema(*g_db);
    g_record = g_db->valore(QStringLiteral("SELECT Count(*) FROM VELMORIN")).toInt();
    auto rs = g_db->apriRecordset(QStringLiteral("SELECT NOMINATIVO FROM VELMORIN"));
    const int passo = qMax(1, rs->recordCount() / 1000);
    for (int i = 0; i < rs->recordCount(); i += passo)
        g_nominativi << rs->valoreInRiga(i, 0).toString();
}

void apri(benchmark::State &state, const vel::Ricerca &r, int attesi)
{
    const vel::EsitoSelezione e = vel::ApriSelezione(*g_db, r.query);
    if (attesi >= 0 && e.conteggio != attesi)
        state.SkipWithError("unexpected count");
    benchmark::DoNotOptimize(e.rs->text(0));
}

// "Ricerca Per" > "&Nominativo" with a callsign of the archive: one record, the detail window's set.
void BM_RicercaUnNominativo(benchmark::State &state)
{
    prepara();
    int i = 0;
    for (auto _ : state)
        apri(state, vel::RicercaPerCampo(0, g_nominativi.at(i++ % g_nominativi.size())), 1);
}
BENCHMARK(BM_RicercaUnNominativo)->Unit(benchmark::kMicrosecond);

// "Elenco generale": every record, counted exactly.
void BM_ElencoGenerale(benchmark::State &state)
{
    prepara();
    for (auto _ : state)
        apri(state, vel::RicercaPerCategoria(12), g_record);
}
BENCHMARK(BM_ElencoGenerale)->Unit(benchmark::kMillisecond);

// Surname with a wildcard.
void BM_RicercaCognomeROS(benchmark::State &state)
{
    prepara();
    for (auto _ : state)
        apri(state, vel::RicercaPerCampo(1, QStringLiteral("ROS*")), -1);
}
BENCHMARK(BM_RicercaCognomeROS)->Unit(benchmark::kMillisecond);

// The towns offered by the question dialog's check box.
void BM_ListaLocalita(benchmark::State &state)
{
    prepara();
    for (auto _ : state) {
        const auto m = vel::MatriceLista(*g_db, vel::RigheCampi().at(4).queryLista);
        benchmark::DoNotOptimize(m->at(0).size());
    }
}
BENCHMARK(BM_ListaLocalita)->Unit(benchmark::kMillisecond);

// The postcodes and the locators, each with its towns, offered by the question dialog's check box
// (built when the box is first ticked).
void BM_ListaCap(benchmark::State &state)
{
    prepara();
    for (auto _ : state) {
        const auto m = vel::MatriceLista(*g_db, vel::RigheCampi().at(3).queryLista);
        benchmark::DoNotOptimize(m->at(0).size());
        state.counters["voci"] = static_cast<double>(m->at(0).size());
    }
}
BENCHMARK(BM_ListaCap)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ListaLocator(benchmark::State &state)
{
    prepara();
    for (auto _ : state) {
        const auto m = vel::MatriceLista(*g_db, vel::RigheCampi().at(7).queryLista);
        benchmark::DoNotOptimize(m->at(0).size());
        state.counters["voci"] = static_cast<double>(m->at(0).size());
    }
}
BENCHMARK(BM_ListaLocator)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
