// The windows on the 1,000,000-record archive, through the program's own code (Qt's offscreen
// platform, no display): "Ricerca Per" > "CAP" and > "Locator" until the question dialog shows,
// then the dialog's list when the box is ticked; "Elenco generale" until its grid shows the
// exact count, with the memory the open grid holds.
//
// The archive is bench_archivio_1000000.mdb beside the program (made once and kept, see
// ArchivioBench.h) or VELMORIN_BENCH_ARCHIVIO.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <unistd.h>

#include "ArchivioBench.h"
#include "archive/Recordset.h"
#include "platform/Impostazioni.h"
#include "platform/gui/PopupMenu.h"
#include "records/gui/AperturaRecord.h"
#include "startup/gui/Apertura.h"
#include "records/gui/frmDataGrid.h"
#include "search/gui/Selezione.h"
#include "search/gui/XInput.h"
#include "startup/Modulo1.h"

namespace {

void prepara()
{
    static bool fatto = false;
    if (fatto)
        return;
    fatto = true;
    const QString archivio = vel::bench::ArchivioGrande();
    vel::impostazioni::usaFileIni(QFileInfo(archivio).absolutePath() + QStringLiteral("/bench_finestre.ini"));
    vel::ImpostaPercorsi(QFileInfo(archivio).absolutePath());
    vel::dbArchivio().apri(archivio, vel::bench::ChiaveBench);
    vel::gui::creaMenuPopup();
    // the windows the searches open, as the program fills the table at its start
    vel::gui::aperturaFinestre() = vel::gui::aperturaPredefinita();
}

// "Ricerca Per" > field: the time until the question dialog shows (manual time), and the time the
// ticked box takes to offer the list (counter "lista_ms"), through the real dialog.
void domandaConLista(benchmark::State &state, int campo)
{
    prepara();
    double lista = 0;
    int voci = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        double apparsa = -1;
        QTimer::singleShot(0, [&] {
            auto *d = qobject_cast<vel::gui::XInput *>(QApplication::activeModalWidget());
            if (!d)
                return;
            apparsa = t.nsecsElapsed() / 1e9;
            QElapsedTimer l;
            l.start();
            d->Check1->click();
            lista = l.nsecsElapsed() / 1e6;
            voci = d->ListaCaricata ? 1 : 0;
            d->Annulla->click();
        });
        t.start();
        vel::gui::CercaPer(campo);
        if (apparsa < 0) {
            state.SkipWithError("the question dialog did not show");
            return;
        }
        state.SetIterationTime(apparsa);
    }
    state.counters["lista_ms"] = lista;
    state.counters["lista"] = voci;
}

void BM_DomandaCap(benchmark::State &state) { domandaConLista(state, 3); }
BENCHMARK(BM_DomandaCap)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DomandaLocator(benchmark::State &state) { domandaConLista(state, 7); }
BENCHMARK(BM_DomandaLocator)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// "Elenco generale" until its grid is shown with the exact count; the memory it holds (counter
// "MB", measured on the first opening).
void BM_ElencoGeneraleGriglia(benchmark::State &state)
{
    prepara();
    double memoria = -1;
    int righe = 0;
    for (auto _ : state) {
        const double prima = vel::bench::MemoriaMb();
        vel::gui::CercaPer(12);
        QApplication::processEvents();
        const QList<vel::gui::frmDataGrid *> griglie = vel::gui::finestreGriglia();
        if (griglie.size() != 1 || !griglie.first()->sorgente()) {
            state.SkipWithError("no grid");
            return;
        }
        righe = griglie.first()->sorgente()->rs()->recordCount();
        state.PauseTiming();
        if (memoria < 0)
            memoria = vel::bench::MemoriaMb() - prima;
        delete griglie.first();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["righe"] = righe;
    state.counters["MB"] = memoria;
}
BENCHMARK(BM_ElencoGeneraleGriglia)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    vel::dbArchivio().chiudi();
    return 0;
}
