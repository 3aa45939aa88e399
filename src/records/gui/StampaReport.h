#pragma once
// Printing of the windows' lists and of address labels: to a preview window (with its own
// print button and a "Salva PDF" button), to a printer chosen in the print dialog, or to a PDF
// file. The dialogs sit behind DialoghiStampa, which tests answer.
#include <QString>
#include <functional>
#include <memory>

class QPrinter;
class QPrintPreviewDialog;
class QWidget;

namespace vel {
class SorgenteDati;
}

namespace vel::gui {

// The dialogs of printing; each entry starts at the real dialog.
struct DialoghiStampa {
    // Whether the system has a printer at all.
    std::function<bool()> stampantiDisponibili;
    // The print dialog on that printer; false: cancelled.
    std::function<bool(QPrinter &stampante)> sceltaStampante;
    // Shows a preview window (not modal; it deletes itself when closed).
    std::function<void(QPrintPreviewDialog *anteprima)> mostraAnteprima;
    // The name of a file to write; empty: cancelled.
    std::function<QString(const QString &titolo, const QString &suggerito, const QString &filtro)> sceltaFile;
};
DialoghiStampa &dialoghiStampa();
DialoghiStampa dialoghiStampaPredefiniti();

// The name of a file to write for the user (an export, a PDF), asked with sceltaFile and given
// the extension when it has none. A file the program reads (the archive, the report layout),
// whatever path names it, is refused with a message and the name asked again. Empty: cancelled.
QString SceltaFileUscita(const QString &titolo, const QString &suggerito, const QString &filtro,
                         const QString &estensione);

// Something to print: how the printer's page is set up and how the pages are drawn.
struct LavoroStampa {
    QString titolo;                                  // of the preview window and the PDF
    QString nomePdf;                                 // suggested file name
    std::function<void(QPrinter &)> preparaPagina;   // paper, orientation, margins
    std::function<int(QPrinter &)> disegna;          // returns the pages drawn
};

// Destinations of a print.
enum DestinazioneStampa : int { DestinazioneAnteprima = 0, DestinazioneStampante = 1, DestinazionePdf = 2 };

// The name a print job goes by (printer queue, the print dialog's "print to file" name): the
// title without the characters a file name cannot hold ("Libro QSO del 13/12/2024" gives
// "Libro QSO del 13-12-2024"); "velmorin-stampa" when nothing is left.
QString NomeDocumentoStampa(const QString &titolo);

// Runs the job: a preview window, the printer (without any printer the user may write a PDF
// instead), or a PDF file. false: cancelled or failed (the user was told). The preview window
// opened is handed back through `anteprima`.
bool EseguiStampa(const LavoroStampa &lavoro, int destinazione, QPrintPreviewDialog **anteprima = nullptr);
// The job written to a PDF file asked for with the file dialog; false when cancelled or failed
// (the user was told). The file takes its place only when complete: a failed job leaves the
// file that was there as it was.
bool StampaInPdf(const LavoroStampa &lavoro);

// Prints (1) or previews (0) the rows of a window's data control through the staging table and
// the layout file velmreport.rpt (the user's copy, else the program's): at most `limite` rows. Every failure (no
// rows, too many, a missing or broken layout file, the archive, no printer) is told and the
// program goes on. The set's current row does not move.
void StampaReport(std::shared_ptr<SorgenteDati> sorgente, const QString &didascalia, int destinazione, int limite);

} // namespace vel::gui
