// The editor opening large documents: read into a document nothing shows, then shown in a text
// box and laid out whole. 200,000 RTF paragraphs, 40,000 bold and plain runs in one RTF
// paragraph, 10,000 alternating runs in one OpenDocument paragraph, 200,000 HTML paragraphs.
#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QTextCursor>
#include <QTextEdit>

#include "editor/FileDocumento.h"

namespace {

QByteArray rtfParagrafi(int quanti) { return "{\\rtf1 " + QByteArray("line\\par ").repeated(quanti) + "}"; }

QByteArray rtfTratti(int coppie) { return "{\\rtf1 " + QByteArray("\\b a\\b0 a").repeated(coppie) + "}"; }

QByteArray htmlParagrafi(int quanti)
{
    return "<html><body>" + QByteArray("<p>line</p>").repeated(quanti) + "</body></html>";
}

// An OpenDocument text written by the text engine itself: one paragraph of bold and plain runs.
QByteArray odtTratti(int coppie)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat grassetto;
    grassetto.setFontWeight(QFont::Bold);
    for (int i = 0; i < coppie; ++i) {
        c.insertText(QStringLiteral("a"), grassetto);
        c.insertText(QStringLiteral("a"), QTextCharFormat());
    }
    return vel::datiDocumento(doc, vel::FormatoScrittura::Odt);
}

// Read only: the document is built where nothing shows it.
void leggi(benchmark::State &stato, const QByteArray &dati, const char *nome)
{
    for (auto _ : stato) {
        vel::DocumentoEditor doc;
        const vel::EsitoLettura esito = vel::caricaDocumento(doc, dati, QString::fromLatin1(nome));
        if (!esito.letto)
            stato.SkipWithError(qPrintable(esito.errore));
        benchmark::DoNotOptimize(doc.blockCount());
    }
}

// What a user waits for: read, then shown in a text box as the editor does and laid out whole.
void leggiEMostra(benchmark::State &stato, const QByteArray &dati, const char *nome)
{
    QTextEdit casella;
    casella.setLineWrapMode(QTextEdit::FixedPixelWidth);
    casella.setLineWrapColumnOrWidth(1667);   // the editor's box without word wrap
    casella.resize(640, 440);
    casella.show();
    for (auto _ : stato) {
        auto *doc = new vel::DocumentoEditor(&casella);
        const vel::EsitoLettura esito = vel::caricaDocumento(*doc, dati, QString::fromLatin1(nome));
        if (!esito.letto)
            stato.SkipWithError(qPrintable(esito.errore));
        QTextDocument *prima = casella.document();
        casella.setDocument(doc);
        if (prima->parent() == &casella)
            delete prima;
        benchmark::DoNotOptimize(doc->documentLayout()->documentSize());
        QCoreApplication::processEvents();
    }
}

const QByteArray RtfParagrafi = rtfParagrafi(200000);
const QByteArray RtfTratti = rtfTratti(20000);
const QByteArray HtmlParagrafi = htmlParagrafi(200000);

void BM_LeggiRtf200000Paragrafi(benchmark::State &s) { leggi(s, RtfParagrafi, "a.rtf"); }
void BM_MostraRtf200000Paragrafi(benchmark::State &s) { leggiEMostra(s, RtfParagrafi, "a.rtf"); }
void BM_MostraRtf40000Tratti(benchmark::State &s) { leggiEMostra(s, RtfTratti, "b.rtf"); }
void BM_MostraOdt10000Tratti(benchmark::State &s)
{
    static const QByteArray odt = odtTratti(5000);   // written once the application is there
    leggiEMostra(s, odt, "c.odt");
}
void BM_MostraHtml200000Paragrafi(benchmark::State &s) { leggiEMostra(s, HtmlParagrafi, "d.html"); }

BENCHMARK(BM_LeggiRtf200000Paragrafi)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MostraRtf200000Paragrafi)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MostraRtf40000Tratti)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MostraOdt10000Tratti)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MostraHtml200000Paragrafi)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
