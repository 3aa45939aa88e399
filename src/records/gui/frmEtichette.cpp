/*
 * Collects address labels from a data source, asks where and how to print them, and runs the print
 * job. StampaEtichette checks the source and builds the labels from its recordset while a wait
 * indicator shows. It then gets a choice from chiedi, which uses the chiediEtichette hook when set
 * and the modal dialog otherwise. StampaEtichetteScelte wraps the labels and that choice in a
 * LavoroStampa for EseguiStampa. Inside the dialog, m_numero is the label count that aggiorna
 * turns into a first-sheet position and a sheet count. aggiungiOpzioniLog can replace that count
 * through its callback whenever the log options change.
 */
#include "records/gui/frmEtichette.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "archive/Recordset.h"
#include "platform/Messaggi.h"
#include "archive/SorgenteDati.h"
#include "records/gui/FinestraFiglia.h"
#include "records/gui/StampaReport.h"
#include "startup/Modulo1.h"

namespace vel::gui {
namespace {

// Text of lblConteggio: the skipped line is added only when saltati is above zero, so (12, 0)
// gives one line and (12, 3) gives two.
QString testoConteggio(int numero, int saltati)
{
    QString conteggio = QStringLiteral("Etichette da stampare: %1").arg(numero);
    if (saltati > 0)
        conteggio += QStringLiteral("\nNominativi senza indirizzo (saltati): %1").arg(saltati);
    return conteggio;
}

} // namespace

// m_numero must be set here, before the aggiorna call at the end of the constructor reads it to
// count sheets.
frmEtichette::frmEtichette(int numero, int saltati, QWidget *parent) : QDialog(parent), m_numero(numero)
{
    setObjectName(QStringLiteral("frmEtichette"));
    setWindowTitle(QStringLiteral("Etichette"));
    auto *layout = new QVBoxLayout(this);
    lblConteggio = new QLabel(testoConteggio(numero, saltati));
    lblConteggio->setObjectName(QStringLiteral("lblConteggio"));
    layout->addWidget(lblConteggio);

    auto *modulo = new QFormLayout;
    cboFoglio = new QComboBox;
    cboFoglio->setObjectName(QStringLiteral("cboFoglio"));
    // The item data is the sheet code; scelta and aggiorna turn it back into a sheet through
    // FoglioPerCodice.
    for (const FoglioEtichette &f : FogliEtichette())
        cboFoglio->addItem(f.descrizione, f.codice);
    modulo->addRow(QStringLiteral("&Foglio :"), cboFoglio);
    spnPrima = new QSpinBox;
    spnPrima->setObjectName(QStringLiteral("spnPrima"));
    // Positions count from 1; the upper bound depends on the sheet and is set in aggiorna.
    spnPrima->setMinimum(1);
    modulo->addRow(QStringLiteral("&Prima etichetta :"), spnPrima);
    lblPosizione = new QLabel;
    lblPosizione->setObjectName(QStringLiteral("lblPosizione"));
    modulo->addRow(QString(), lblPosizione);
    lblFogli = new QLabel;
    lblFogli->setObjectName(QStringLiteral("lblFogli"));
    modulo->addRow(QString(), lblFogli);
    layout->addLayout(modulo);

    auto *gruppo = new QGroupBox(QStringLiteral("Destinazione"));
    auto *destinazioni = new QVBoxLayout(gruppo);
    optAnteprima = new QRadioButton(QStringLiteral("&Anteprima"));
    optStampante = new QRadioButton(QStringLiteral("S&tampante"));
    optPdf = new QRadioButton(QStringLiteral("File P&DF"));
    // Preview is preselected, and scelta also falls back to preview when neither of the other
    // buttons is checked.
    optAnteprima->setChecked(true);
    for (QRadioButton *r : {optAnteprima, optStampante, optPdf})
        destinazioni->addWidget(r);
    layout->addWidget(gruppo);

    auto *pulsanti = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    pulsanti->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Stampa"));
    pulsanti->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("A&nnulla"));
    connect(pulsanti, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pulsanti, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(pulsanti);

    connect(cboFoglio, &QComboBox::currentIndexChanged, this, &frmEtichette::aggiorna);
    connect(spnPrima, &QSpinBox::valueChanged, this, &frmEtichette::aggiorna);
    // One call up front fills lblPosizione and lblFogli and sets the spin box maximum before the
    // dialog shows.
    aggiorna();
}

SceltaEtichette frmEtichette::scelta() const
{
    SceltaEtichette s;
    s.foglio = FoglioPerCodice(cboFoglio->currentData().toString());
    s.prima = spnPrima->value();
    s.destinazione = optStampante->isChecked() ? DestinazioneStampante
        : optPdf->isChecked()                  ? DestinazionePdf
                                               : DestinazioneAnteprima;
    // chkQsl exists only after aggiungiOpzioniLog; without it, qsl stays false and both dates stay
    // invalid, which means an open period.
    if (chkQsl) {
        s.qsl = chkQsl->isChecked();
        // An unchecked bound gives an invalid QDate, so that end of the period is left open.
        s.dal = chkDal->isChecked() ? dtDal->date() : QDate();
        s.al = chkAl->isChecked() ? dtAl->date() : QDate();
    }
    return s;
}

void frmEtichette::aggiungiOpzioniLog(
    std::function<std::pair<int, int>(bool qsl, const QDate &dal, const QDate &al)> conteggio)
{
    // A second call returns here without adding another group or connections, so the first
    // conteggio stays in use.
    if (chkQsl)
        return;
    auto *gruppo = new QGroupBox(QStringLiteral("Log ADIF"));
    gruppo->setObjectName(QStringLiteral("fraLog"));
    auto *modulo = new QFormLayout(gruppo);
    chkQsl = new QCheckBox(QStringLiteral("Etichette &QSL: una per QSO, con i dati del collegamento"));
    chkQsl->setObjectName(QStringLiteral("chkQsl"));
    modulo->addRow(chkQsl);
    const auto data = [&](QCheckBox *&casella, QDateEdit *&campo, const QString &testo, const char *nome) {
        casella = new QCheckBox(testo);
        casella->setObjectName(QLatin1String("chk") + QLatin1String(nome));
        // Each date starts at today and stays disabled until its check box is ticked, through the
        // toggled-to-setEnabled connection below.
        campo = new QDateEdit(QDate::currentDate());
        campo->setObjectName(QLatin1String("dt") + QLatin1String(nome));
        campo->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        campo->setCalendarPopup(true);
        campo->setEnabled(false);
        connect(casella, &QCheckBox::toggled, campo, &QWidget::setEnabled);
        modulo->addRow(casella, campo);
    };
    data(chkDal, dtDal, QStringLiteral("QSO &dal (UTC) :"), "Dal");
    data(chkAl, dtAl, QStringLiteral("QSO a&l (UTC) :"), "Al");
    // The constructor's QVBoxLayout holds the count label, the form and the destination group;
    // index 2 puts the log group just before the destination group.
    static_cast<QVBoxLayout *>(layout())->insertWidget(2, gruppo);
    // Each change of the log options re-reads the choice, asks conteggio for the new label and
    // skip counts, and stores the label count in m_numero so aggiorna's sheet count follows it.
    const auto ricalcola = [this, conteggio] {
        const SceltaEtichette s = scelta();
        const auto [numero, saltati] = conteggio(s.qsl, s.dal, s.al);
        m_numero = numero;
        lblConteggio->setText(testoConteggio(numero, saltati));
        aggiorna();
    };
    connect(chkQsl, &QCheckBox::toggled, this, ricalcola);
    for (QCheckBox *c : {chkDal, chkAl})
        connect(c, &QCheckBox::toggled, this, ricalcola);
    for (QDateEdit *d : {dtDal, dtAl})
        connect(d, &QDateEdit::dateChanged, this, ricalcola);
}

void frmEtichette::aggiorna()
{
    const FoglioEtichette *f = FoglioPerCodice(cboFoglio->currentData().toString());
    // An unknown sheet code leaves the spin box and both labels as they were.
    if (!f)
        return;
    spnPrima->setMaximum(f->perFoglio());
    // Zero-based cell index; for example, with 3 columns and first label 5, casella is 4, shown as
    // row 2, column 2.
    const int casella = spnPrima->value() - 1;
    lblPosizione->setText(
        QStringLiteral("riga %1, colonna %2 del primo foglio").arg(casella / f->colonne + 1).arg(casella % f->colonne + 1));
    // The sheets needed for m_numero labels when printing starts at the chosen position of the
    // first sheet.
    const int fogli = FogliNecessari(*f, m_numero, spnPrima->value());
    lblFogli->setText(fogli == 1 ? QStringLiteral("1 foglio") : QStringLiteral("%1 fogli").arg(fogli));
}

namespace {

std::optional<SceltaEtichette> chiedi(int numero, int saltati)
{
    // When set (the tests set it), the hook answers in place of the dialog.
    if (chiediEtichette)
        return chiediEtichette(numero, saltati);
    // A modal dialog over the active window; any result other than Accepted returns nullopt.
    frmEtichette d(numero, saltati, QApplication::activeWindow());
    if (d.exec() != QDialog::Accepted)
        return std::nullopt;
    return d.scelta();
}

} // namespace

void StampaEtichette(std::shared_ptr<SorgenteDati> sorgente, const QString &descrizione)
{
    // No source, an invalid one, or an empty recordset only shows a message.
    if (!sorgente || !sorgente->valida() || sorgente->rs()->recordCount() == 0) {
        MsgBox(QStringLiteral("Non ci sono nominativi per le etichette."), vbInformation);
        return;
    }
    MostraAttesa(true);
    RaccoltaEtichette raccolta;
    try {
        raccolta = EtichetteDi(*sorgente->rs());
    } catch (const DbError &e) {
        MostraAttesa(false);
        MostraErroreMotore(e);
        return;
    }
    MostraAttesa(false);
    // When every record lacks an address, the message lists the skipped ones and nothing is
    // printed.
    if (raccolta.etichette.isEmpty()) {
        MsgBox(QStringLiteral("Nessuno dei nominativi ha un indirizzo: non ci sono etichette da stampare.\rSaltati: ")
                   + ElencoSaltati(raccolta.saltati) + QLatin1Char('.'),
               vbInformation);
        return;
    }
    // The dialog shows the label count and senzaIndirizzo, while the closing message uses the
    // raccolta.saltati list.
    const auto scelta = chiedi(static_cast<int>(raccolta.etichette.size()), raccolta.senzaIndirizzo);
    // Cancelling or a failed print ends here without the closing message.
    if (!scelta || !StampaEtichetteScelte(raccolta.etichette, *scelta, descrizione))
        return;
    MsgBox(MessaggioEtichette(static_cast<int>(raccolta.etichette.size()), raccolta.saltati), vbInformation,
           QStringLiteral("Etichette"));
}

bool StampaEtichetteScelte(const QVector<Etichetta> &etichette, const SceltaEtichette &scelta, const QString &descrizione)
{
    // Without a sheet, nothing is printed and the result is false.
    if (!scelta.foglio)
        return false;
    // The sheet is copied, and both lambdas capture their own copies of the sheet, the labels and
    // the first position.
    const FoglioEtichette foglio = *scelta.foglio;
    const int prima = scelta.prima;
    LavoroStampa lavoro;
    lavoro.titolo = QStringLiteral("Etichette - ") + descrizione.trimmed();
    lavoro.nomePdf = QStringLiteral("velmorin-etichette.pdf");
    lavoro.preparaPagina = [foglio](QPrinter &p) {
        // Full-page mode measures page coordinates from the corner of the paper rather than from
        // the printable area.
        p.setFullPage(true);
        ImpostaPaginaEtichette(p, foglio);
    };
    lavoro.disegna = [foglio, etichette, prima](QPrinter &p) { return DisegnaEtichette(p, foglio, etichette, prima); };
    return EseguiStampa(lavoro, scelta.destinazione);
}

} // namespace vel::gui
