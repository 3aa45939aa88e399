/*
 * Sends a print job to a preview window, a printer or a PDF file, and drives report printing from
 * a data control. StampaReport checks the rows, reads the layout, stages the rows with
 * RiempiVelmReport and reads them back with LeggiVelmReport. It then wraps layout and data in a
 * LavoroStampa whose closures EseguiStampa hands to the chosen destination. Every dialog goes
 * through the shared dialoghiStampa table, and every file written is first checked against the
 * protected files, drawn into a temporary draft, then copied into place through QSaveFile.
 */
#include "records/gui/StampaReport.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStyle>
#include <QTemporaryFile>
#include <QToolBar>

#include "archive/Recordset.h"
#include "platform/FileUscita.h"
#include "platform/gui/FinestraPrincipale.h"
#include "platform/Messaggi.h"
#include "records/LayoutReport.h"
#include "records/MotoreReport.h"
#include "archive/SorgenteDati.h"
#include "records/StagingReport.h"
#include "records/gui/FinestraFiglia.h"
#include "startup/Modulo1.h"

namespace vel::gui {
namespace {

QWidget *genitore()
{
    // The active window, when there is one, parents the dialogs; otherwise the main widget does.
    if (QWidget *a = QApplication::activeWindow())
        return a;
    return widgetPrincipale();
}

QString cartellaPdf()
{
    const QString documenti = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Falls back to the home folder when the documents location is unknown or missing on disk.
    return documenti.isEmpty() || !QDir(documenti).exists() ? QDir::homePath() : documenti;
}

bool disegnaSu(const LavoroStampa &lavoro, QPrinter &stampante)
{
    // A job that draws zero pages counts as a failure and is told to the user.
    if (lavoro.disegna(stampante) > 0)
        return true;
    MsgBox(QStringLiteral("La stampa non è riuscita: la stampante non accetta il lavoro."), vbExclamation);
    return false;
}

void nonScritto(const QString &file, const QString &errore)
{
    MsgBox(QStringLiteral("Non posso scrivere il file ") + QDir::toNativeSeparators(file) + QStringLiteral(":\r") + errore,
           vbExclamation);
}

// A job printed to a file: drawn into a draft, then put in place of the file in one step
// (QSaveFile) only when complete.
bool disegnaInFile(const LavoroStampa &lavoro, QPrinter &stampante, const QString &file)
{
    // QTemporaryFile fills XXXXXX with a unique suffix; the draft is removed when bozza goes out
    // of scope, after the copy.
    QTemporaryFile bozza(QDir(QDir::tempPath()).filePath(QStringLiteral("velmorin-XXXXXX.pdf")));
    if (!bozza.open()) {
        nonScritto(file, bozza.errorString());
        return false;
    }
    stampante.setOutputFileName(bozza.fileName());
    if (!disegnaSu(lavoro, stampante))
        return false;
    QFile disegnato(bozza.fileName());
    QSaveFile uscita(file);
    if (!disegnato.open(QIODevice::ReadOnly)) {
        nonScritto(file, disegnato.errorString());
        return false;
    }
    const QByteArray dati = disegnato.readAll();
    // A short write or a failed commit leaves the QSaveFile uncommitted, so a file already at that
    // path stays as it was.
    if (!uscita.open(QIODevice::WriteOnly) || uscita.write(dati) != dati.size() || !uscita.commit()) {
        nonScritto(file, uscita.errorString());
        return false;
    }
    return true;
}

// The files the program reads, which nothing it writes may replace.
QStringList fileProtetti() { return {PercorsoDatabase, PercorsoApp + FileLayoutReport}; }

bool stampa(const LavoroStampa &lavoro)
{
    // With no printer at all the user is offered a PDF instead; answering No cancels.
    if (!dialoghiStampa().stampantiDisponibili()) {
        if (MsgBox(QStringLiteral("Nessuna stampante disponibile.") + QLatin1Char('\r')
                       + QStringLiteral("Salvare la stampa in un file PDF?"),
                   int{vbYesNo} | vbExclamation)
            == vbYes)
            return StampaInPdf(lavoro);
        return false;
    }
    QPrinter stampante(QPrinter::HighResolution);
    stampante.setDocName(NomeDocumentoStampa(lavoro.titolo));
    // The page is set up before the dialog, so the dialog opens on the layout's paper and margins.
    lavoro.preparaPagina(stampante);
    if (!dialoghiStampa().sceltaStampante(stampante))
        return false;
    // "print to file" of the print dialog: a file like any other the program writes
    if (const QString file = stampante.outputFileName(); !file.isEmpty()) {
        // A print-to-file name passes the same protected-file check as a chosen PDF, then takes
        // the draft and QSaveFile path.
        if (const QString rifiuto = ControllaUscita(file, fileProtetti()); !rifiuto.isEmpty()) {
            MsgBox(rifiuto, vbExclamation);
            return false;
        }
        return disegnaInFile(lavoro, stampante, file);
    }
    return disegnaSu(lavoro, stampante);
}

QPrintPreviewDialog *anteprima(const LavoroStampa &lavoro)
{
    auto *d = new QPrintPreviewDialog(genitore());
    d->setObjectName(QStringLiteral("frmAnteprima"));
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setWindowTitle(QStringLiteral("Anteprima di stampa - ") + lavoro.titolo);
    // printed from the preview as "Stampa" prints
    d->printer()->setResolution(static_cast<int>(DpiStampa));
    d->printer()->setDocName(NomeDocumentoStampa(lavoro.titolo));
    // Page setup goes on the preview's own printer, the one paintRequested draws onto.
    lavoro.preparaPagina(*d->printer());
    // The preview draws the job it was opened with, whatever is printed afterwards.
    QObject::connect(d, &QPrintPreviewDialog::paintRequested, d,
                     [lavoro](QPrinter *stampante) { lavoro.disegna(*stampante); });
    // The button is added only when the dialog's toolbar is found; the preview works without it
    // otherwise.
    if (auto *barra = d->findChild<QToolBar *>()) {
        barra->addSeparator();
        QAction *pdf = barra->addAction(d->style()->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("Salva PDF"));
        pdf->setObjectName(QStringLiteral("azioneSalvaPdf"));
        pdf->setToolTip(QStringLiteral("Salva in un file PDF"));
        QObject::connect(pdf, &QAction::triggered, d, [lavoro] { StampaInPdf(lavoro); });
    }
    d->resize(900, 700);
    // Shown through the dialog table, so a replaced entry decides whether it appears; the pointer
    // is returned either way.
    dialoghiStampa().mostraAnteprima(d);
    return d;
}

// A report job: the staged rows as they are now, the layout as read now.
LavoroStampa lavoroReport(const LayoutReport &layout, const DatiReport &dati)
{
    LavoroStampa l;
    l.titolo = dati.titolo;
    l.nomePdf = QStringLiteral("velmorin-stampa.pdf");
    // Layout and data are copied into the closures, so the job prints the snapshot taken now even
    // if VelmReport or the layout file changes later.
    l.preparaPagina = [layout](QPrinter &p) {
        p.setFullPage(false);
        ImpostaPaginaReport(p, layout);
    };
    l.disegna = [layout, dati](QPrinter &p) { return DisegnaReport(p, layout, dati); };
    return l;
}

} // namespace

QString NomeDocumentoStampa(const QString &titolo)
{
    QString nome;
    for (const QChar c : titolo) {
        // Path separators become '-', other forbidden and control characters a space that
        // simplified() then merges: "Libro 1/2" gives "Libro 1-2", "a?b" gives "a b".
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':'))
            nome += QLatin1Char('-');
        else if (QStringLiteral("*?\"<>|").contains(c) || c.category() == QChar::Other_Control)
            nome += QLatin1Char(' ');
        else
            nome += c;
    }
    nome = nome.simplified();
    // no leading dots (a hidden file, or "..") and at most a sensible length
    while (nome.startsWith(QLatin1Char('.')))
        nome.remove(0, 1);
    nome = nome.left(120).trimmed();
    // A title of only dots or forbidden characters ends empty and takes the fixed name.
    return nome.isEmpty() ? QStringLiteral("velmorin-stampa") : nome;
}

DialoghiStampa dialoghiStampaPredefiniti()
{
    DialoghiStampa d;
    d.stampantiDisponibili = [] { return !QPrinterInfo::availablePrinterNames().isEmpty(); };
    d.sceltaStampante = [](QPrinter &stampante) {
        QPrintDialog dialogo(&stampante, genitore());
        dialogo.setWindowTitle(QStringLiteral("Stampa"));
        return dialogo.exec() == QDialog::Accepted;
    };
    d.mostraAnteprima = [](QPrintPreviewDialog *anteprima) {
        anteprima->show();
        anteprima->raise();
        anteprima->activateWindow();
    };
    d.sceltaFile = [](const QString &titolo, const QString &suggerito, const QString &filtro) {
        return QFileDialog::getSaveFileName(genitore(), titolo, QDir(cartellaPdf()).filePath(suggerito), filtro);
    };
    return d;
}

DialoghiStampa &dialoghiStampa()
{
    static DialoghiStampa d = dialoghiStampaPredefiniti();
    return d;
}

QString SceltaFileUscita(const QString &titolo, const QString &suggerito, const QString &filtro,
                         const QString &estensione)
{
    // Loops until the user cancels or picks a name that passes the protected-file check; each
    // refusal is shown and the dialog asked again.
    for (;;) {
        QString file = dialoghiStampa().sceltaFile(titolo, suggerito, filtro);
        if (file.isEmpty())
            return QString();
        // The extension is added only when missing, ignoring case: "lista.PDF" stays, "lista"
        // becomes "lista.pdf".
        if (!estensione.isEmpty() && !file.endsWith(estensione, Qt::CaseInsensitive))
            file += estensione;
        const QString rifiuto = ControllaUscita(file, fileProtetti());
        if (rifiuto.isEmpty())
            return file;
        MsgBox(rifiuto, vbExclamation);
    }
}

bool StampaInPdf(const LavoroStampa &lavoro)
{
    const QString file = SceltaFileUscita(QStringLiteral("Salva in PDF"), lavoro.nomePdf,
                                          QStringLiteral("Documenti PDF (*.pdf)"), QStringLiteral(".pdf"));
    if (file.isEmpty())
        return false;
    QPrinter stampante(QPrinter::HighResolution);
    stampante.setOutputFormat(QPrinter::PdfFormat);
    stampante.setDocName(lavoro.titolo);
    stampante.setCreator(QStringLiteral("VELMORIN"));
    lavoro.preparaPagina(stampante);
    return disegnaInFile(lavoro, stampante, file);
}

bool EseguiStampa(const LavoroStampa &lavoro, int destinazione, QPrintPreviewDialog **aperta)
{
    // Any destination other than 0 and 1, DestinazionePdf included, writes a PDF file.
    switch (destinazione) {
    case DestinazioneAnteprima: {
        QPrintPreviewDialog *d = anteprima(lavoro);
        if (aperta)
            *aperta = d;
        // A preview counts as done once it is open; what the user does in it is not reported here.
        return true;
    }
    case DestinazioneStampante:
        return stampa(lavoro);
    default:
        return StampaInPdf(lavoro);
    }
}

void StampaReport(std::shared_ptr<SorgenteDati> sorgente, const QString &didascalia, int destinazione, int limite)
{
    // An invalid or empty source is told as nothing to print before MostraAttesa is switched on.
    if (!sorgente || !sorgente->valida() || sorgente->rs()->recordCount() == 0) {
        MsgBox(MessaggioReportVuoto(), vbInformation);
        return;
    }
    MostraAttesa(true);
    const Recordset &rs = *sorgente->rs();
    // The limit is checked here before the layout is read, and again inside RiempiVelmReport;
    // every early return switches MostraAttesa off first.
    if (rs.recordCount() > limite) {
        MostraAttesa(false);
        MsgBox(MessaggioLimiteReport(limite), int{vbOKOnly} | vbCritical);
        return;
    }
    // The layout is read at every print: a change to the file shows in the next one.
    const EsitoLayout layout = LeggiLayoutReport(ScegliLayoutReport(PercorsoDati, PercorsoApp, FileLayoutReport));
    if (!layout.valido) {
        MostraAttesa(false);
        MsgBox(layout.errore, vbExclamation);
        return;
    }
    DatiReport dati;
    try {
        const EsitoStaging esito = RiempiVelmReport(dbArchivio(), rs, limite);
        if (esito.stato != EsitoStaging::Fatto) {
            MostraAttesa(false);
            if (esito.stato == EsitoStaging::OltreLimite)
                MsgBox(MessaggioLimiteReport(limite), int{vbOKOnly} | vbCritical);
            else
                MsgBox(MessaggioReportVuoto(), vbInformation);
            return;
        }
        dati = LeggiVelmReport(dbArchivio());
    } catch (const DbError &e) {
        MostraAttesa(false);
        MostraErroreMotore(e);
        return;
    }
    // Title and time are set here because LeggiVelmReport fills only the columns and rows.
    dati.titolo = didascalia.trimmed();
    dati.stampato = QDateTime::currentDateTime();
    MostraAttesa(false);
    EseguiStampa(lavoroReport(layout.layout, dati), destinazione);
}

} // namespace vel::gui
