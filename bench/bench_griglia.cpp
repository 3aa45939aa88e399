// The results grid at model level on the 1,000,000-record archive: the general list opened with
// its exact count, rows read where the view shows them, and the result rebuilt with a filter and
// an order: the common ones, the order of any column under a pattern no index can serve, a
// pattern of every field under an order, and the category lists ordered.
//
// The archive is bench_archivio_1000000.mdb beside the program (made once and kept, see
// ArchivioBench.h) or VELMORIN_BENCH_ARCHIVIO.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <random>
#include <unistd.h>

#include "ArchivioBench.h"
#include "archive/Database.h"
#include "archive/Recordset.h"
#include "records/ModelloRecordset.h"
#include "records/QueryGriglia.h"
#include "archive/SorgenteDati.h"
#include "search/Ricerca.h"

namespace {

const QString Base = QStringLiteral(
    "SELECT VELMORIN.NOMINATIVO, VELMORIN.COGNOME, VELMORIN.NOME, VELMORIN.INDIRIZZO, VELMORIN.CAP, VELMORIN.CITTA, "
    "VELMORIN.PR, VELMORIN.PRECEDENTE, VELMORIN.TEL, VELMORIN.QRA, VELMORIN.BBS, VELMORIN.EMAIL From VELMORIN;");
const QStringList Campi = {QStringLiteral("NOMINATIVO"), QStringLiteral("COGNOME"), QStringLiteral("NOME"),
                           QStringLiteral("INDIRIZZO"),  QStringLiteral("CAP"),     QStringLiteral("CITTA"),
                           QStringLiteral("PR"),         QStringLiteral("PRECEDENTE"), QStringLiteral("TEL"),
                           QStringLiteral("QRA"),        QStringLiteral("BBS"),     QStringLiteral("EMAIL")};

vel::Database *g_db = nullptr;
QString g_citta;   // the commonest town: a filter that keeps many rows
int g_record = 0;

void prepara()
{
    if (g_db)
        return;
    const QString percorso = vel::bench::ArchivioGrande();
    g_db = new vel::Database();
    g_db->apri(percorso, vel::bench::ChiaveBench);
    g_record = g_db->valore(QStringLiteral("SELECT COUNT(*) FROM VELMORIN")).toInt();
    g_citta = g_db->valore(QStringLiteral("SELECT CITTA FROM VELMORIN GROUP BY CITTA ORDER BY COUNT(*) DESC LIMIT 1")).toString();
    std::fprintf(stderr, "%d record; filtro su CITTA = %s (%d record)\n", g_record, qPrintable(g_citta),
                 g_db->valore(QStringLiteral("SELECT COUNT(*) FROM VELMORIN WHERE CITTA = ?"), {g_citta}).toInt());
}

// What the grid does on a rebuild: the statement, the result with its count, the model on it.
struct Griglia {
    std::shared_ptr<vel::SorgenteDati> sorgente;
    vel::ModelloRecordset modello;

    explicit Griglia(const vel::QueryGriglia &q)
    {
        const vel::QueryParametrica composta = q.composta();
        std::shared_ptr<vel::Recordset> rs(g_db->apriRecordset(composta.sql, composta.parametri));
        if (rs->recordCount() > 0) {
            rs->moveLast();
            rs->moveFirst();
        }
        sorgente = std::make_shared<vel::SorgenteDati>(std::move(rs));
        modello.impostaSorgente(sorgente);
    }
};

vel::QueryGriglia elencoGenerale()
{
    vel::QueryGriglia q;
    q.impostaQuery({Base, {}});
    q.inizializza();
    return q;
}

void ricostruisci(benchmark::State &state, const vel::QueryGriglia &q)
{
    prepara();
    int righe = 0;
    for (auto _ : state) {
        Griglia g(q);
        righe = g.modello.rowCount();
        benchmark::DoNotOptimize(g.modello.data(g.modello.index(0, 0)));
    }
    state.counters["righe"] = righe;
}

void BM_ApriElencoGenerale(benchmark::State &state)
{
    prepara();
    // memory held by the first grid opened: its result, its model and the rows read
    static double memoria = -1;
    if (memoria < 0) {
        const double prima = vel::bench::MemoriaMb();
        auto g = std::make_unique<Griglia>(elencoGenerale());
        for (int r = 0; r < g->modello.rowCount(); r += qMax(1, g->modello.rowCount() / 1000))
            benchmark::DoNotOptimize(g->modello.data(g->modello.index(r, 1)));
        memoria = vel::bench::MemoriaMb() - prima;
    }
    ricostruisci(state, elencoGenerale());
    state.counters["MB"] = memoria;
}
BENCHMARK(BM_ApriElencoGenerale)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_DatiUltimaRiga(benchmark::State &state)
{
    prepara();
    Griglia g(elencoGenerale());
    const int ultima = g.modello.rowCount() - 1;
    int giro = 0;
    for (auto _ : state) {
        // the last row and the one before it in turn: each is read from the archive
        const int riga = ultima - (giro++ & 1);
        for (int c = 0; c < 12; ++c)
            benchmark::DoNotOptimize(g.modello.data(g.modello.index(riga, c)));
    }
}
BENCHMARK(BM_DatiUltimaRiga)->Unit(benchmark::kMicrosecond);

void BM_PaginaQualsiasi(benchmark::State &state)
{
    // what a jump of the scroll bar costs: 40 rows of 12 cells at any place of the result
    prepara();
    Griglia g(elencoGenerale());
    std::mt19937 gen(7);
    const int righe = g.modello.rowCount();
    for (auto _ : state) {
        const int inizio = static_cast<int>(gen() % static_cast<unsigned>(qMax(1, righe - 40)));
        for (int r = inizio; r < inizio + 40 && r < righe; ++r)
            for (int c = 0; c < 12; ++c)
                benchmark::DoNotOptimize(g.modello.data(g.modello.index(r, c)));
    }
}
BENCHMARK(BM_PaginaQualsiasi)->Unit(benchmark::kMillisecond);

void BM_FiltroCitta(benchmark::State &state)
{
    vel::QueryGriglia q = elencoGenerale();
    prepara();
    q.aggiungiFiltro(QStringLiteral("CITTA"), g_citta);
    ricostruisci(state, q);
}
BENCHMARK(BM_FiltroCitta)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_OrdineCognomeDiscendente(benchmark::State &state)
{
    vel::QueryGriglia q = elencoGenerale();
    q.impostaOrdinamento(vel::QueryGriglia::ordinePerCampo(QStringLiteral("COGNOME"), true));
    ricostruisci(state, q);
}
BENCHMARK(BM_OrdineCognomeDiscendente)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_IntestazioneCitta(benchmark::State &state)
{
    vel::QueryGriglia q = elencoGenerale();
    q.impostaOrdinamento(vel::QueryGriglia::ordinePerIntestazione(QStringLiteral("CITTA"), false));
    ricostruisci(state, q);
}
BENCHMARK(BM_IntestazioneCitta)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FiltroEOrdine(benchmark::State &state)
{
    vel::QueryGriglia q = elencoGenerale();
    prepara();
    q.aggiungiFiltro(QStringLiteral("CITTA"), g_citta);
    q.impostaOrdinamento(vel::QueryGriglia::ordinePerCampo(QStringLiteral("COGNOME"), true));
    ricostruisci(state, q);
}
BENCHMARK(BM_FiltroEOrdine)->Unit(benchmark::kMillisecond)->Iterations(5);

// The grid ordered by telephone (a header click), then filtered with a surname pattern no index
// can serve.
void BM_OrdineTelPoiFiltroRossi(benchmark::State &state)
{
    vel::QueryGriglia q = elencoGenerale();
    q.impostaOrdinamento(vel::QueryGriglia::ordinePerIntestazione(QStringLiteral("TEL"), false));
    q.aggiungiFiltro(QStringLiteral("COGNOME"), QStringLiteral("*ROSSI*"));
    ricostruisci(state, q);
}
BENCHMARK(BM_OrdineTelPoiFiltroRossi)->Unit(benchmark::kMillisecond)->Iterations(3);

// Every column as the order (descending), under the filter COGNOME = *ROSSI*.
void BM_OrdinePerCampoFiltroRossi(benchmark::State &state)
{
    vel::QueryGriglia q = elencoGenerale();
    q.aggiungiFiltro(QStringLiteral("COGNOME"), QStringLiteral("*ROSSI*"));
    q.impostaOrdinamento(vel::QueryGriglia::ordinePerCampo(Campi.at(static_cast<int>(state.range(0))), true));
    state.SetLabel(Campi.at(static_cast<int>(state.range(0))).toStdString());
    ricostruisci(state, q);
}
BENCHMARK(BM_OrdinePerCampoFiltroRossi)->DenseRange(0, 11)->Unit(benchmark::kMillisecond)->Iterations(1);

// Every field filtered with a pattern that keeps many rows (*A*), ordered by telephone.
void BM_FiltroAPerCampoOrdineTel(benchmark::State &state)
{
    vel::QueryGriglia q = elencoGenerale();
    q.aggiungiFiltro(Campi.at(static_cast<int>(state.range(0))), QStringLiteral("*A*"));
    q.impostaOrdinamento(QStringLiteral("TEL"));
    state.SetLabel(Campi.at(static_cast<int>(state.range(0))).toStdString());
    ricostruisci(state, q);
}
BENCHMARK(BM_FiltroAPerCampoOrdineTel)->DenseRange(0, 11)->Unit(benchmark::kMillisecond)->Iterations(1);

// The category lists 13 to 23, each ordered by surname descending (the menu) and by a header.
void BM_CategoriaPerCognome(benchmark::State &state)
{
    vel::QueryGriglia q;
    q.impostaQuery(vel::RicercaPerCategoria(static_cast<int>(state.range(0))).query);
    q.inizializza();
    q.impostaOrdinamento(vel::QueryGriglia::ordinePerCampo(QStringLiteral("COGNOME"), true));
    ricostruisci(state, q);
}
BENCHMARK(BM_CategoriaPerCognome)->DenseRange(13, 23)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
