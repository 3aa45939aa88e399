// A logger's ADIF log of 100,000 QSOs completed from a 1,000,000-record demo callbook: read,
// completed, written (the whole of velmorin-tool completa-adif), and the address labels of its
// stations gathered. The log has 30,000 stations of the callbook (some portable), foreign
// stations and Italian calls missing from the callbook, each record with the fields loggers
// write. VELMORIN_BENCH_RECORD sets another callbook size, VELMORIN_BENCH_ARCHIVIO names an
// existing archive to use instead.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

#include "archive/Archivio.h"
#include "archive/Database.h"
#include "demo/GeneraDemo.h"
#include "qsobook/CompletaLog.h"
#include "qsobook/EtichetteLog.h"
#include "qsobook/LogAdif.h"

namespace {
// Key for the demo archive made here and for an archive named by VELMORIN_BENCH_ARCHIVIO.
const QString Chiave = QStringLiteral("K72806314T");
// Also the count CompletaLog must report as read, or the run is marked failed.
constexpr int Qso = 100000;
// Holds the demo archive, the written log and the completed output.
QTemporaryDir *g_dir = nullptr;
vel::Database *g_db = nullptr;
QString g_archivio, g_log, g_uscita;
// The log kept in memory as well, so the reading and label benchmarks parse it without file
// access.
QByteArray g_testo;

// One ADIF field, its length counted in UTF-8 bytes: campo("BAND", "20m") gives <BAND:3>20m.
QByteArray campo(const char *nome, const QString &valore)
{
    const QByteArray v = valore.toUtf8();
    return '<' + QByteArray(nome) + ':' + QByteArray::number(v.size()) + '>' + v;
}

// Runs once, with g_db as the guard: archive, station list, log text and log file are all made
// here.
void prepara()
{
    if (g_db)
        return;
    int record = 1000000;
    if (const char *n = std::getenv("VELMORIN_BENCH_RECORD"))
        record = std::atoi(n);
    g_dir = new QTemporaryDir();
    // When an archive is named, nothing is created and VELMORIN_BENCH_RECORD has no effect.
    g_archivio = qEnvironmentVariable("VELMORIN_BENCH_ARCHIVIO");
    if (g_archivio.isEmpty()) {
        g_archivio = g_dir->filePath(QStringLiteral("velmorin_cfr.mdb"));
        QElapsedTimer t;
        t.start();
        vel::CreaArchivioDemo(g_archivio, Chiave, record);
        std::fprintf(stderr, "archivio di %d record creato in %lld ms\n", record, static_cast<long long>(t.elapsed()));
    }
    g_db = new vel::Database();
    g_db->apri(g_archivio, Chiave);
    if (g_db->valore(QStringLiteral("PRAGMA user_version")).toInt() < vel::VersioneSchema())
        vel::AggiornaSchema(*g_db);
    const int presenti = g_db->valore(QStringLiteral("SELECT Count(*) FROM VELMORIN")).toInt();
    QStringList stazioni;
    // Takes rows whose id is a multiple of the stride: 1,000,000 records give a stride of 33, so
    // the 30,000 limit is reached; the max keeps the stride at least 1 for archives under 30,000
    // records.
    vel::Statement st = g_db->prepara(QStringLiteral("SELECT NOMINATIVO FROM VELMORIN WHERE velmorin_id % ? = 0 LIMIT 30000"));
    st.lega(1, std::max(1, presenti / 30000));
    while (st.passo())
        stazioni << st.colonna(0).toString();
    const char *bande[] = {"160m", "80m", "40m", "20m", "15m", "10m", "2m"};
    const char *modi[] = {"SSB", "CW", "FT8", "RTTY"};
    // A fixed seed, so every run builds the same log.
    QRandomGenerator caso(24);
    g_testo = "Log di prova per il banco di misura\n<ADIF_VER:5>3.1.4\n<PROGRAMID:7>LOGGER1\n<EOH>\n";
    for (int i = 0; i < Qso; ++i) {
        // Of every 100 draws, 80 pick a callbook station, 8 the same with /P, 8 a DL call and 4 an
        // IK0Z call with a two-digit number.
        const int tipo = static_cast<int>(caso.bounded(100));
        QString call;
        if (tipo < 80)
            call = stazioni.at(static_cast<int>(caso.bounded(stazioni.size())));
        else if (tipo < 88)
            call = stazioni.at(static_cast<int>(caso.bounded(stazioni.size()))) + QStringLiteral("/P");
        else if (tipo < 96)
            call = QStringLiteral("DL%1ABC").arg(caso.bounded(10));
        else
            call = QStringLiteral("IK0Z%1").arg(caso.bounded(100), 2, 10, QLatin1Char('0'));
        const QDate data = QDate(2024, 1, 1).addDays(caso.bounded(365));
        g_testo += campo("CALL", call) + ' ' + campo("QSO_DATE", data.toString(QStringLiteral("yyyyMMdd"))) + ' '
            + campo("TIME_ON", QStringLiteral("%1").arg(caso.bounded(240000), 6, 10, QLatin1Char('0'))) + ' '
            + campo("BAND", QString::fromLatin1(bande[caso.bounded(7)])) + ' '
            + campo("MODE", QString::fromLatin1(modi[caso.bounded(4)])) + ' ' + campo("RST_SENT", QStringLiteral("59")) + ' '
            + campo("RST_RCVD", QStringLiteral("57")) + ' ' + campo("FREQ", QStringLiteral("14.074")) + ' '
            + campo("APP_LOGGER1_QSO_ID", QString::number(i)) + " <EOR>\n";
    }
    g_log = g_dir->filePath(QStringLiteral("log.adi"));
    g_uscita = g_dir->filePath(QStringLiteral("completato.adi"));
    QFile f(g_log);
    // Written once; the completion benchmark reads it back from disk on each iteration.
    f.open(QIODevice::WriteOnly);
    f.write(g_testo);
    std::fprintf(stderr, "log di %d QSO: %lld byte\n", Qso, static_cast<long long>(g_testo.size()));
}

// The whole command: the file read, completed from the callbook, written to a new file.
void BM_CompletaLog100000(benchmark::State &state)
{
    prepara();
    for (auto _ : state) {
        vel::LogAdif log;
        if (!log.leggiFile(g_log)) {
            state.SkipWithError("log non letto");
            return;
        }
        // The empty braces pass default options; a count read other than Qso, or nothing
        // completed, marks the run as failed.
        const vel::RiepilogoCompletamento r = vel::CompletaLog(*g_db, log, {});
        if (r.letti != Qso || r.completati == 0)
            state.SkipWithError("riepilogo inatteso");
        if (!vel::ScriviLogAdif(log, g_uscita, {g_log, g_archivio}))
            state.SkipWithError("log non scritto");
        state.counters["completati"] = r.completati;
    }
}
BENCHMARK(BM_CompletaLog100000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Reading alone (the reader's own cost).
void BM_LeggiLog100000(benchmark::State &state)
{
    prepara();
    for (auto _ : state) {
        vel::LogAdif log;
        // Parses the text in memory, leaving out file reading, completion and writing.
        benchmark::DoNotOptimize(log.leggi(g_testo));
    }
}
BENCHMARK(BM_LeggiLog100000)->Unit(benchmark::kMillisecond);

// The labels of the log's stations, once per station.
void BM_EtichetteLog100000(benchmark::State &state)
{
    prepara();
    // Read once before the loop, so only the gathering of labels from the callbook is timed.
    vel::LogAdif log;
    log.leggi(g_testo);
    for (auto _ : state) {
        const vel::EtichetteDelLog e = vel::EtichetteDaLog(*g_db, log, {});
        state.counters["etichette"] = e.etichette.size();
    }
}
BENCHMARK(BM_EtichetteLog100000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

// Supplies main; unlike the other benchmark programs, no Qt application object is made here.
BENCHMARK_MAIN();
