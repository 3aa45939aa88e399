// Monthly update speed: 30,000 records and 30,000 modem.dbf rows into a 30,000-record archive.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include "archive/Archivio.h"
#include "demo/GeneraDemo.h"
#include "archive/Database.h"
#include "startup/Modulo1.h"
#include "update/FileAggiornamento.h"
#include "update/ScriviAggiornamento.h"
#include "update/modAggio.h"

namespace {

constexpr int RecordArchivio = 30000;
constexpr int RecordAggiornamento = 30000;
const QString Chiave = QStringLiteral("K72806314T");

// Builds, in one temporary folder, a demo archive of RecordArchivio stations and an update folder
// "velm0601" holding velm0601.dbf and modem.dbf written from the same entries. dir is declared
// first, so it exists before the constructor body calls filePath.
struct Preparazione {
    QTemporaryDir dir;
    QString archivio;
    QString cartella;

    Preparazione()
    {
        archivio = dir.filePath(QStringLiteral("originale.mdb"));
        vel::CreaArchivioDemo(archivio, Chiave, RecordArchivio);
        vel::Database db;
        db.apri(archivio, Chiave);
        QStringList esistenti;
        QSet<QString> tutti;
        {
            // Callsigns in table order feed the replacements; the upper-cased set is used only to
            // keep the generated new callsigns off existing ones.
            vel::Statement st = db.prepara(QStringLiteral("SELECT NOMINATIVO FROM VELMORIN ORDER BY rowid"));
            while (st.passo()) {
                esistenti.append(st.colonna(0).toString());
                tutti.insert(st.colonna(0).toString().toUpper());
            }
        }
        // The archive is closed before any copy of it is made by the benchmarks.
        db.chiudi();

        // Two thirds replace stations of the archive, one third are new; one new station in
        // ten takes over a callsign of the archive that the update does not list.
        QVector<vel::VoceAggiornamento> voci;
        // 30000 * 2 / 3 = 20000 entries reuse existing callsigns, capped by how many the archive
        // has.
        const int sostituiti = RecordAggiornamento * 2 / 3;
        for (int i = 0; i < sostituiti && i < esistenti.size(); ++i) {
            vel::VoceAggiornamento v;
            v.nominativo = esistenti.at(i);
            voci.append(v);
        }
        // Starts past the replaced callsigns, so a callsign taken over by a new station is never
        // one the update also lists.
        int prossimoPrecedente = sostituiti;
        for (int n = 0; voci.size() < RecordAggiornamento; ++n) {
            // Counts n into digit, letter, letter, letter: n = 0 gives IZ0AAA, n = 263 gives
            // IZ3ABA. The names stay distinct for n below 175760.
            const QString nominativo = QStringLiteral("IZ%1%2%3%4")
                                           .arg(n % 10)
                                           .arg(QChar('A' + (n / 10) % 26))
                                           .arg(QChar('A' + (n / 260) % 26))
                                           .arg(QChar('A' + (n / 6760) % 26));
            if (tutti.contains(nominativo))
                continue;
            vel::VoceAggiornamento v;
            v.nominativo = nominativo;
            // voci.size() counts from 20000, so entries 20000, 20010 and so on take over a
            // callsign: one new station in ten, while unused callsigns last.
            if (voci.size() % 10 == 0 && prossimoPrecedente < esistenti.size())
                v.precedente = esistenti.at(prossimoPrecedente++);
            voci.append(v);
        }
        for (int i = 0; i < voci.size(); ++i) {
            vel::VoceAggiornamento &v = voci[i];
            v.cognome = QStringLiteral("COGNOME%1").arg(i % 5000);
            v.nome = QStringLiteral("NOME%1").arg(i % 300);
            v.indirizzo = QStringLiteral("Via Università %1").arg(i % 200);
            // Always five digits, from 10000 up to 99998.
            v.cap = QStringLiteral("%1").arg(10000 + i % 89999, 5, 10, QLatin1Char('0'));
            v.citta = QStringLiteral("Città %1").arg(i % 800);
            v.pr = QStringLiteral("MI");
            v.tel = QStringLiteral("02-%1").arg(i, 7, 10, QLatin1Char('0'));
            v.qra = QStringLiteral("JN45NL");
            v.bbs = QStringLiteral("IK2BBS");
            v.email = QStringLiteral("om%1@posta.it").arg(i);
        }
        cartella = dir.filePath(QStringLiteral("velm0601"));
        QDir().mkpath(cartella);
        vel::ScriviFileAggiornamento(QDir(cartella).filePath(QStringLiteral("velm0601.dbf")), voci,
                                     vel::ChiaviAggiornamento::predefinite());
        vel::ScriviModem(QDir(cartella).filePath(QStringLiteral("modem.dbf")), voci);
    }
};

Preparazione &preparazione()
{
    // Built once, on the first benchmark's call and outside its timed loop, then shared by both
    // benchmarks.
    static Preparazione p;
    return p;
}

void BM_ImportazioneCompleta(benchmark::State &state)
{
    Preparazione &p = preparazione();
    const QString copia = p.dir.filePath(QStringLiteral("lavoro.mdb"));
    vel::VistaAggiornamento senzaFinestra;
    for (auto _ : state) {
        // Each iteration restores an untouched copy with timing paused, so every timed run applies
        // the same update to the same archive. ApplicaAggiornamento is given only the folder; the
        // copy reaches it through vel::dbArchivio().
        state.PauseTiming();
        QFile::remove(copia);
        QFile::copy(p.archivio, copia);
        vel::dbArchivio().apri(copia, Chiave);
        state.ResumeTiming();

        const vel::EsitoAggiornamento e =
            vel::ApplicaAggiornamento(p.cartella, senzaFinestra, vel::ChiaviAggiornamento::predefinite());

        state.PauseTiming();
        if (!e.riuscito)
            state.SkipWithError(e.motivo.toUtf8().constData());
        state.counters["aggiornati"] = e.aggiornati;
        state.counters["inseriti"] = e.inseriti;
        state.counters["eliminati"] = e.eliminati;
        // Closed before the next iteration removes and recopies the file.
        vel::dbArchivio().chiudi();
        state.ResumeTiming();
    }
}
// Three iterations only, since each one repeats a whole import.
BENCHMARK(BM_ImportazioneCompleta)->Unit(benchmark::kMillisecond)->Iterations(3);

// The floor: reading and decoding the update file alone.
void BM_LetturaFile(benchmark::State &state)
{
    Preparazione &p = preparazione();
    for (auto _ : state) {
        vel::FileAggiornamento f;
        f.ApriFileAggiornamento(QDir(p.cartella).filePath(QStringLiteral("velm0601.dbf")));
        vel::RecordAggiornamento r;
        int n = 0;
        // leggi returns false at the end of the file, so n ends as the number of records.
        while (f.leggi(r))
            ++n;
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_LetturaFile)->Unit(benchmark::kMillisecond);

} // namespace

// No setup here: the preparation runs lazily inside whichever benchmark calls preparazione()
// first.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
