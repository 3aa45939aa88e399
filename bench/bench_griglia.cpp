// The results grid at model level on a large callbook: the general list opened with its exact
// count, rows read where the view shows them, and the result rebuilt with a filter and an order.
//
// The archive: VELMORIN_BENCH_ARCHIVIO names one (for example made with
// `velmorin-tool crea-archivio x.mdb --demo 1000000`); when that file is missing, or no name is
// given, one of VELMORIN_BENCH_RECORD records (default 1,000,000) is built there (or in a
// temporary folder): demo records, then copies of them under callsigns of their own until the
// number is reached.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <random>
#include <unistd.h>

#include "archive/Archivio.h"
#include "archive/Database.h"
#include "archive/Recordset.h"
#include "demo/GeneraDemo.h"
#include "records/ModelloRecordset.h"
#include "records/QueryGriglia.h"
#include "archive/SorgenteDati.h"

namespace {

const QString Chiave = QStringLiteral("K72806314T");
const QString Base = QStringLiteral(
    "SELECT VELMORIN.NOMINATIVO, VELMORIN.COGNOME, VELMORIN.NOME, VELMORIN.INDIRIZZO, VELMORIN.CAP, VELMORIN.CITTA, "
    "VELMORIN.PR, VELMORIN.PRECEDENTE, VELMORIN.TEL, VELMORIN.QRA, VELMORIN.BBS, VELMORIN.EMAIL From VELMORIN;");
// The demo generator's own share; the rest are copies under new callsigns.
constexpr int RecordDemoMassimi = 200000;

QTemporaryDir *g_dir = nullptr;
vel::Database *g_db = nullptr;
QString g_citta;   // the commonest town: a filter that keeps many rows
int g_record = 0;

// Resident memory of this process, MB.
double memoriaMb()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> campi = f.readAll().split(' ');
    return campi.size() > 1 ? campi.at(1).toDouble() * sysconf(_SC_PAGESIZE) / (1024.0 * 1024.0) : 0;
}

// Copies of the demo rows under callsigns Q + five base-36 digits, until n rows.
void completaCon(vel::Database &db, int n)
{
    const int presenti = db.valore(QStringLiteral("SELECT COUNT(*) FROM VELMORIN")).toInt();
    if (presenti >= n || presenti == 0)
        return;
    vel::Transazione t(db);
    int numero = 0;
    while (db.valore(QStringLiteral("SELECT COUNT(*) FROM VELMORIN")).toInt() < n) {
        const int mancano = n - db.valore(QStringLiteral("SELECT COUNT(*) FROM VELMORIN")).toInt();
        const int lotto = qMin(mancano, presenti);
        // the numbers go on from lot to lot; the demo row's own id picks its place in the lot
        db.esegui(QStringLiteral(
                      "INSERT INTO VELMORIN (NOMINATIVO, COGNOME, NOME, INDIRIZZO, CAP, CITTA, PR, PRECEDENTE, TEL, QRA, "
                      "BBS, EMAIL) "
                      "SELECT 'Q' || substr('0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ', (n / 1679616) % 36 + 1, 1) "
                      "|| substr('0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ', (n / 46656) % 36 + 1, 1) "
                      "|| substr('0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ', (n / 1296) % 36 + 1, 1) "
                      "|| substr('0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ', (n / 36) % 36 + 1, 1) "
                      "|| substr('0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ', n % 36 + 1, 1), "
                      "COGNOME, NOME, INDIRIZZO, CAP, CITTA, PR, PRECEDENTE, TEL, QRA, BBS, EMAIL "
                      "FROM (SELECT ? + velmorin_id AS n, * FROM VELMORIN "
                      "WHERE velmorin_id <= ? ORDER BY velmorin_id LIMIT ?)"),
                  {numero, presenti, lotto}, vel::Dialetto::SQLite);
        numero += lotto;
    }
    t.conferma();
}

void prepara()
{
    if (g_db)
        return;
    QString percorso = qEnvironmentVariable("VELMORIN_BENCH_ARCHIVIO");
    if (percorso.isEmpty() || !QFile::exists(percorso)) {
        const int n = qEnvironmentVariableIsSet("VELMORIN_BENCH_RECORD")
            ? qEnvironmentVariableIntValue("VELMORIN_BENCH_RECORD") : 1000000;
        if (percorso.isEmpty()) {
            g_dir = new QTemporaryDir();
            percorso = g_dir->filePath(QStringLiteral("velmorin_cfr.mdb"));
        }
        QElapsedTimer t;
        t.start();
        vel::CreaArchivioDemo(percorso, Chiave, qMin(n, RecordDemoMassimi));
        vel::Database db;
        db.apri(percorso, Chiave);
        completaCon(db, n);
        db.chiudi();
        std::fprintf(stderr, "archivio di %d record creato in %lld s\n", n, static_cast<long long>(t.elapsed() / 1000));
    }
    g_db = new vel::Database();
    g_db->apri(percorso, Chiave);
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
        const double prima = memoriaMb();
        auto g = std::make_unique<Griglia>(elencoGenerale());
        for (int r = 0; r < g->modello.rowCount(); r += qMax(1, g->modello.rowCount() / 1000))
            benchmark::DoNotOptimize(g->modello.data(g->modello.index(r, 1)));
        memoria = memoriaMb() - prima;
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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
