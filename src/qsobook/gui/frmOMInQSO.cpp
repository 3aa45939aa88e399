/*
 * A window for logging QSOs during one session: the user types a callsign with an optional band,
 * mode and report, each entry is recorded through m_libro, opened at a given time, and the
 * session's entries are listed in a grid fed by a shared SorgenteDati. A callsign unknown to the
 * archive can first be added through a detail window; while that window is open the form waits
 * with its input disabled, and the entry is recorded when the window finishes, even if the form
 * was closed meanwhile. The grid and the SorgenteDati keep their current rows in step, with
 * m_sincronizzando stopping each side from echoing the other's move. ApriOMInQSO opens the window
 * only once at a time and tracks it in g_libro.
 */
#include "qsobook/gui/frmOMInQSO.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>

#include "appearance/gui/Immagini.h"
#include "appearance/gui/PulsanteFaccia.h"
#include "appearance/gui/frmSfondoTiled.h"
#include "archive/Recordset.h"
#include "startup/Utente.h"
#include "platform/gui/FinestraPrincipale.h"
#include "platform/Formato.h"
#include "platform/Messaggi.h"
#include "platform/Nominativo.h"
#include "qsobook/Adif.h"
#include "records/Dettaglio.h"
#include "records/ModelloRecordset.h"
#include "archive/SorgenteDati.h"
#include "records/StagingReport.h"
#include "records/gui/FinestraFiglia.h"
#include "records/gui/StampaReport.h"
#include "records/gui/frmDettaglio.h"
#include "startup/Modulo1.h"

namespace vel::gui {
namespace {

// Guarded pointer, cleared by Qt when the window is deleted, so ApriOMInQSO can tell whether to
// reuse it.
QPointer<frmOMInQSO> g_libro;

// The callbook's callsign: a home callsign longer than this has no record to add.
constexpr int LunghezzaNominativoCallbook = 6;

// The listing's captions.
class ModelloLibro : public ModelloRecordset {
public:
    using ModelloRecordset::ModelloRecordset;
    // Only horizontal display captions are replaced; the field name is upper-cased first, so the
    // column's own case does not matter, and any field not named here takes its caption from
    // didascalia.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return ModelloRecordset::headerData(section, orientation, role);
        const QString c = campo(section).toUpper();
        if (c == QLatin1String("ORARIO"))
            return QStringLiteral("Ora");
        if (c == QLatin1String("NOMINATIVO"))
            return QStringLiteral("NOMIN.");
        if (c == QLatin1String("INDIRIZZO"))
            return QStringLiteral("IND.");
        if (c == QLatin1String("EMAIL"))
            return QStringLiteral("E-MAIL");
        if (c == QLatin1String("BANDA") || c == QLatin1String("MODO") || c == QLatin1String("RST"))
            return c;
        return didascalia(c);
    }
};

// The minimum width is measured on the caption in bold, since the face draws it that way, with '&'
// removed because the mnemonic marker is not drawn, plus 20 pixels of margin; e.g. "&Chiudi" is
// measured as "Chiudi".
PulsanteFaccia *pulsante(const QString &nome, const QString &testo)
{
    auto *b = new PulsanteFaccia(testo);
    b->setObjectName(nome);
    b->setAutoDefault(false);
    b->impostaFaccia(Immagini::istanza().picSplash());
    // the face draws its caption in bold: room for it
    QFont grassetto = b->font();
    grassetto.setBold(true);
    QString senzaMnemonico = testo;
    senzaMnemonico.remove(QLatin1Char('&'));
    b->setMinimumWidth(QFontMetrics(grassetto).horizontalAdvance(senzaMnemonico) + 20);
    return b;
}

} // namespace

// m_libro is built from the archive and the opening time before any control exists; creaControlli
// must run before impostaDatiQSO, which fills the boxes it creates.
frmOMInQSO::frmOMInQSO(const QDateTime &apertura, QWidget *parent) : QWidget(parent), m_libro(dbArchivio(), apertura)
{
    setObjectName(QStringLiteral("frmOMInQSO"));
    creaControlli();
    try {
        impostaDatiQSO(m_libro.ultimiDati());
    } catch (const DbError &e) {
        // A failure reading the last data is reported, but the window still opens with blank band,
        // mode and report.
        MostraErroreMotore(e);
    }
    ImpostaDidascalia(this, LibroQSO::Didascalia(m_libro.apertura()));
    // With no source yet there are no rows, so only the inputs and Aggiungi are enabled.
    aggiornaPulsanti();
}

frmOMInQSO::~frmOMInQSO() = default;

void frmOMInQSO::creaControlli()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);

    auto *riga = new QHBoxLayout;
    lblNominativo = new QLabel(QStringLiteral("Nominativo : "));
    Text1 = new QLineEdit;
    Text1->setObjectName(QStringLiteral("Text1"));
    // room for blanks around a callsign; the callsign itself is checked once trimmed
    Text1->setMaxLength(2 * LunghezzaMassimaNominativo);
    // Wide enough for the longest callsign plus four characters, measured on 'W', one of the
    // widest glyphs.
    Text1->setMaximumWidth(Text1->fontMetrics().horizontalAdvance(QString(LunghezzaMassimaNominativo + 4, QLatin1Char('W'))));
    lblNominativo->setBuddy(Text1);
    // Enter in the callsign box adds the entry exactly as the Aggiungi button does; the report box
    // below does the same.
    connect(Text1, &QLineEdit::returnPressed, this, &frmOMInQSO::AggiungiNominativo);
    riga->addWidget(lblNominativo);
    riga->addWidget(Text1);
    // band, mode and report: small boxes, each as wide as its longest value
    const auto casella = [this, riga](const QString &etichetta, QWidget *w) {
        auto *l = new QLabel(etichetta);
        l->setBuddy(w);
        riga->addSpacing(8);
        riga->addWidget(l);
        riga->addWidget(w);
    };
    const auto elenco = [](const QString &nome, const QStringList &voci) {
        auto *c = new QComboBox;
        c->setObjectName(nome);
        // The blank first item means no value; impostaDatiQSO falls back to it when a stored value
        // is not in the list.
        c->addItem(QString());
        c->addItems(voci);
        c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        c->setMaxVisibleItems(16);
        return c;
    };
    cmbBanda = elenco(QStringLiteral("cmbBanda"), BandeLibro());
    cmbBanda->setToolTip(QStringLiteral("Banda del QSO"));
    casella(QStringLiteral("Banda : "), cmbBanda);
    cmbModo = elenco(QStringLiteral("cmbModo"), ModiLibro());
    cmbModo->setToolTip(QStringLiteral("Modo del QSO"));
    casella(QStringLiteral("Modo : "), cmbModo);
    txtRst = new QLineEdit;
    txtRst->setObjectName(QStringLiteral("txtRst"));
    txtRst->setToolTip(QStringLiteral("Rapporto inviato (59, 599, -10...)"));
    txtRst->setMaxLength(LunghezzaMassimaRst);
    // Only signs, digits and letters are accepted, covering reports such as 59, 599 or -10.
    txtRst->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-+0-9A-Za-z]*")), txtRst));
    txtRst->setMaximumWidth(txtRst->fontMetrics().horizontalAdvance(QString(LunghezzaMassimaRst + 1, QLatin1Char('W'))));
    connect(txtRst, &QLineEdit::returnPressed, this, &frmOMInQSO::AggiungiNominativo);
    casella(QStringLiteral("RST : "), txtRst);
    riga->addStretch(1);
    layout->addLayout(riga);

    modello = new ModelloLibro(this);
    DBGrid1 = new QTableView;
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(modello);
    // The grid is read-only; entries change only by adding, deleting or the detail window.
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setWordWrap(false);
    DBGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    DBGrid1->verticalHeader()->setDefaultSectionSize(DBGrid1->fontMetrics().height() + 6);
    DBGrid1->verticalHeader()->hide();
    QPalette p = DBGrid1->palette();
    p.setColor(QPalette::Base, p.color(QPalette::Window));
    p.setColor(QPalette::AlternateBase, p.color(QPalette::Window));
    p.setColor(QPalette::Text, QColor(0, 0, 128));
    DBGrid1->setPalette(p);
    connect(DBGrid1, &QTableView::doubleClicked, this, &frmOMInQSO::VisualizzaDettaglio);
    // A row chosen in the grid is passed on to the data source through rigaCorrenteCambiata.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &corrente) { rigaCorrenteCambiata(corrente.row()); });
    layout->addWidget(DBGrid1, 1);

    picButtons = NuovaBandaPulsanti();
    auto *pulsanti = static_cast<QHBoxLayout *>(picButtons->layout());
    // The five captions match by index the cmdCommand buttons and the cases of cmdCommand_Click;
    // the loop bound must match both.
    const char *testi[] = {"&Aggiungi", "&Elimina", "&Visualizza", "&Stampa", "A&nteprima"};
    for (int i = 0; i < 5; ++i) {
        cmdCommand[i] = pulsante(QStringLiteral("cmdCommand%1").arg(i), QString::fromUtf8(testi[i]));
        connect(cmdCommand[i], &QPushButton::clicked, this, [this, i] { cmdCommand_Click(i); });
        pulsanti->addWidget(cmdCommand[i]);
    }
    cmdEsportaAdif = pulsante(QStringLiteral("cmdEsportaAdif"), QStringLiteral("Esporta A&DIF"));
    connect(cmdEsportaAdif, &QPushButton::clicked, this, &frmOMInQSO::EsportaAdif);
    pulsanti->addWidget(cmdEsportaAdif);
    pulsanti->addStretch(1);
    cmdClose = pulsante(QStringLiteral("cmdClose"), QStringLiteral("&Chiudi"));
    connect(cmdClose, &QPushButton::clicked, this, &frmOMInQSO::cmdClose_Click);
    pulsanti->addWidget(cmdClose);
    layout->addWidget(picButtons);
    setFocusProxy(Text1);
}

// ---- buttons --------------------------------------------------------------------------------------

void frmOMInQSO::cmdCommand_Click(int indice)
{
    // The index is the button's position in cmdCommand; any other value is ignored.
    switch (indice) {
    case 0:
        AggiungiNominativo();
        break;
    case 1:
        EliminaNominativo();
        break;
    case 2:
        VisualizzaDettaglio();
        break;
    case 3:
        StampaReport(DestinazioneStampante);
        break;
    case 4:
        StampaReport(DestinazioneAnteprima);
        break;
    default:
        break;
    }
}

void frmOMInQSO::AggiungiNominativo()
{
    // Nothing is added while the form waits for a detail window.
    if (m_inAttesa)
        return;
    // Normalizza tidies the typed text; when nothing is left the box is just cleared.
    const QString nominativo = LibroQSO::Normalizza(Text1->text());
    if (nominativo.isEmpty()) {
        Text1->clear();
        return;
    }
    if (!NominativoValido(nominativo)) {
        // nothing recorded; the text stays to be corrected
        MsgBox(LibroQSO::MessaggioNonNominativo(nominativo), vbExclamation);
        Text1->setFocus();
        Text1->selectAll();
        return;
    }
    bool trovato = false;
    try {
        trovato = m_libro.inArchivio(nominativo);
    } catch (const DbError &e) {
        MostraErroreMotore(e);
        return;
    }
    // the callbook holds home callsigns of its own length: a longer one has no record to add
    const QString base = NominativoBase(nominativo);
    if (!trovato && base.size() <= LunghezzaNominativoCallbook) {
        const int risposta = MsgBox(QStringLiteral("Nominativo non presente in archivio.") + QLatin1Char('\r')
                                        + QStringLiteral("Aggiungerlo anche nell'archivio generale?"),
                                    int{vbYesNoCancel} | vbQuestion);
        // Cancel drops the entry; No falls through and records it without an archive record.
        if (risposta == vbCancel) {
            Text1->clear();
            return;
        }
        if (risposta == vbYes) {
            AttivitaDettaglio = AttivitaInserisci;
            frmDettaglio *f = nullptr;
            try {
                // Opens the detail window to create the archive record of the base callsign.
                f = ApriDettaglioCreazione(base);
            } catch (const DbError &e) {
                MostraErroreMotore(e);
                return;
            }
            // The book waits for this window only; the callsign is recorded when it finishes,
            // however it finishes, and even if the book was closed meanwhile.
            m_dettaglio = f;
            Text1->clear();
            impostaAttesa(true);
            QPointer<frmOMInQSO> libro(this);
            // The slot keeps a copy of m_libro and the band, mode and report typed now, so the
            // entry can still be recorded after the form is gone; the detail window is the
            // connection's context, so the slot goes with it.
            connect(f, &frmDettaglio::finished, f, [libro, periodo = m_libro, nominativo, dati = datiQSO()]() mutable {
                if (libro) {
                    libro->m_dettaglio = nullptr;
                    libro->impostaAttesa(false);
                    libro->registra(nominativo, dati);
                    return;
                }
                try {
                    // With the form gone, the copy records the entry itself; a failure is shown
                    // unless the application is shutting down.
                    periodo.registra(nominativo, AdessoLibro(), dati);
                } catch (const DbError &e) {
                    if (!ApplicazioneInChiusura())
                        MostraErroreMotore(e);
                }
            });
            return;
        }
    }
    // Reached when the callsign is in the archive, its base is too long, or the user answered No.
    registra(nominativo, datiQSO());
}

void frmOMInQSO::registra(const QString &nominativo, const DatiQSO &dati)
{
    try {
        // The time comes from AdessoLibro when recording happens, which for a deferred entry is
        // when the detail window finishes.
        m_libro.registra(nominativo, AdessoLibro(), dati);
    } catch (const DbError &e) {
        if (!ApplicazioneInChiusura())
            MostraErroreMotore(e);
        Text1->clear();
        return;
    }
    // During shutdown the entry is recorded but the widgets are left alone.
    if (ApplicazioneInChiusura())
        return;
    AggiornaElenco();
    selezionaNominativo(nominativo);
    Text1->clear();
    // Focus is only taken back when the window is visible.
    if (isVisible())
        Text1->setFocus();
}

void frmOMInQSO::AggiornaElenco()
{
    ElencoLibro elenco;
    try {
        elenco = m_libro.elenco();
    } catch (const DbError &e) {
        MostraErroreMotore(e);
        return;
    }
    // The old source's signals to this form are cut before it is replaced, so it can no longer
    // move the grid.
    if (m_sorgente)
        disconnect(m_sorgente.get(), nullptr, this, nullptr);
    // m_righe runs parallel to the recordset rows; EliminaNominativo picks its entry by the
    // recordset's absolute position.
    m_righe = elenco.righe;
    m_sorgente = std::make_shared<SorgenteDati>(elenco.rs);
    // Moves started by other viewers re-select the grid row; those this form started carry this as
    // origin and are ignored.
    connect(m_sorgente.get(), &SorgenteDati::posizioneCambiata, this, [this](QObject *origine) {
        if (origine != this)
            selezionaRigaCorrente();
    });
    // Column widths are set only when the model had no columns before, so later refreshes keep
    // widths the user changed.
    const bool primaVolta = modello->columnCount() == 0;
    // Set while the model takes the new source so row changes raised by the grid are not pushed
    // back to it.
    m_sincronizzando = true;
    modello->impostaSorgente(m_sorgente);
    m_sincronizzando = false;
    const int colonnaData = m_sorgente->rs()->fieldIndex(QStringLiteral("Data"));
    if (colonnaData >= 0)
        DBGrid1->setColumnHidden(colonnaData, true);
    mostraColonneQSO();
    if (primaVolta) {
        const QFontMetrics fm = DBGrid1->fontMetrics();
        for (int c = 0; c < modello->columnCount(); ++c) {
            // The field size is clamped to 6..24 characters, measured on 'M' and taken at three
            // quarters; e.g. a 30-character field is sized as 24 M's times 3/4.
            const int caratteri = qBound(6, m_sorgente->rs()->fieldSize(c), 24);
            int testo = fm.horizontalAdvance(QString(caratteri, QLatin1Char('M'))) * 3 / 4;
            // the time is a computed column (no defined size): as wide as a time
            if (modello->campo(c).compare(QLatin1String("Orario"), Qt::CaseInsensitive) == 0)
                testo = fm.horizontalAdvance(QStringLiteral("00:00:00")) + 12;
            // a callsign in its portable form is longer than the callbook's
            if (modello->campo(c).compare(QLatin1String("NOMINATIVO"), Qt::CaseInsensitive) == 0)
                testo = fm.horizontalAdvance(QString(LunghezzaMassimaNominativo, QLatin1Char('M'))) * 3 / 4;
            // band, mode and report: as wide as their longest value
            const QString campo = modello->campo(c);
            if (campo == QLatin1String("Banda") || campo == QLatin1String("Modo") || campo == QLatin1String("RST")) {
                const QStringList valori = campo == QLatin1String("Banda") ? BandeLibro()
                    : campo == QLatin1String("Modo")                       ? ModiLibro()
                                                                           : QStringList{QString(LunghezzaMassimaRst, QLatin1Char('9'))};
                testo = 0;
                for (const QString &v : valori)
                    testo = qMax(testo, fm.horizontalAdvance(v) + 12);
            }
            // A column is never narrower than its caption plus 16 pixels.
            const int intestazione = fm.horizontalAdvance(modello->headerData(c, Qt::Horizontal).toString()) + 16;
            DBGrid1->setColumnWidth(c, qMax(testo, intestazione));
        }
    }
    selezionaRigaCorrente();
    aggiornaPulsanti();
}

// Band, mode and report right after the callsign, shown only when an entry listed has one.
void frmOMInQSO::mostraColonneQSO()
{
    Recordset *rs = m_sorgente->rs();
    const int dopo = rs->fieldIndex(QStringLiteral("NOMINATIVO"));
    // The first column goes just after NOMINATIVO; when NOMINATIVO is missing, dopo is -1 and no
    // column is moved.
    int posizione = DBGrid1->horizontalHeader()->visualIndex(dopo) + 1;
    for (const char *nome : {"Banda", "Modo", "RST"}) {
        const int c = rs->fieldIndex(QLatin1String(nome));
        if (c < 0)
            continue;
        bool valori = false;
        // The scan stops at the first non-empty value.
        for (int r = 0; r < rs->recordCount() && !valori; ++r)
            valori = !rs->valoreInRiga(r, c).toString().isEmpty();
        DBGrid1->setColumnHidden(c, !valori);
        if (dopo >= 0) {
            const int visuale = DBGrid1->horizontalHeader()->visualIndex(c);
            // Each column found is placed next in order (Banda, Modo, RST), moving a section only
            // when it is not already there.
            if (visuale != posizione)
                DBGrid1->horizontalHeader()->moveSection(visuale, posizione);
            ++posizione;
        }
    }
}

DatiQSO frmOMInQSO::datiQSO() const { return {cmbBanda->currentText(), cmbModo->currentText(), txtRst->text()}; }

void frmOMInQSO::impostaDatiQSO(const DatiQSO &dati)
{
    // qMax turns a not-found -1 into the blank first item.
    cmbBanda->setCurrentIndex(qMax(0, cmbBanda->findText(NormalizzaBanda(dati.banda))));
    cmbModo->setCurrentIndex(qMax(0, cmbModo->findText(NormalizzaModo(dati.modo))));
    txtRst->setText(NormalizzaRst(dati.rst));
}

void frmOMInQSO::EliminaNominativo()
{
    if (m_inAttesa || !m_sorgente || !m_sorgente->valida())
        return;
    const int posizione = m_sorgente->rs()->absolutePosition();
    // The position must index m_righe, or nothing is deleted.
    if (posizione < 0 || posizione >= m_righe.size())
        return;
    try {
        m_libro.elimina(m_righe.at(posizione));
    } catch (const DbError &e) {
        MostraErroreMotore(e);
        return;
    }
    AggiornaElenco();
}

void frmOMInQSO::VisualizzaDettaglio()
{
    // Needs a current row and no pending detail window.
    if (m_inAttesa || !m_sorgente || !m_sorgente->valida() || m_sorgente->rs()->absolutePosition() < 0)
        return;
    AttivitaDettaglio = AttivitaVisualizza;
    // The wait cursor is restored even when opening fails, because the DbError is caught before
    // the restore.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        ApriDettaglioSu(m_sorgente, QStringLiteral("Maschera di dettaglio"), AttivitaVisualizza);
    } catch (const DbError &) {
        // the detail window simply does not open
    }
    QApplication::restoreOverrideCursor();
}

void frmOMInQSO::StampaReport(int destinazione)
{
    if (m_inAttesa)
        return;
    // LimiteReportLibro is passed to the report as its limit.
    vel::gui::StampaReport(m_sorgente, windowTitle(), destinazione, LimiteReportLibro);
}

void frmOMInQSO::EsportaAdif()
{
    if (m_inAttesa)
        return;
    QVector<VoceAdif> voci;
    QString operatore, locator;
    try {
        // Exported entries are those since the session's opening instant; the operator and locator
        // go into the file header.
        voci = VociAdif(dbArchivio(), m_libro.istanteApertura());
        operatore = LeggiUtente(dbArchivio());
        locator = LocatorOperatore(dbArchivio(), operatore);
    } catch (const DbError &e) {
        MostraErroreMotore(e);
        return;
    }
    if (voci.isEmpty()) {
        MsgBox(QStringLiteral("Non ci sono QSO da esportare."), vbInformation);
        return;
    }
    const QString file = SceltaFileUscita(
        QStringLiteral("Esporta ADIF"),
        QStringLiteral("velmorin-qso-%1.adi").arg(m_libro.apertura().toString(QStringLiteral("yyyyMMdd-hhmm"))),
        QStringLiteral("File ADIF (*.adi)"), QStringLiteral(".adi"));
    if (file.isEmpty())
        return;
    QString errore;
    // The header time is the time of export.
    if (!ScriviFileAdif(file, TestoAdif(voci, QDateTime::currentDateTime(), operatore, locator), &errore)) {
        MsgBox(QStringLiteral("Non posso scrivere il file ") + QDir::toNativeSeparators(file) + QStringLiteral(":\r")
                   + errore,
               vbExclamation);
        return;
    }
    MsgBox(QStringLiteral("QSO esportati: %1.").arg(voci.size()) + QLatin1Char('\r') + QDir::toNativeSeparators(file),
           vbInformation);
}

void frmOMInQSO::cmdClose_Click() { ChiudiNellArea(this); }

// ---- state ----------------------------------------------------------------------------------------

void frmOMInQSO::impostaAttesa(bool attesa)
{
    m_inAttesa = attesa;
    // Waiting disables the inputs and every button, so the buttons are refreshed with the flag.
    aggiornaPulsanti();
}

void frmOMInQSO::aggiornaPulsanti()
{
    // Every button except Aggiungi needs at least one listed row.
    const bool righe = m_sorgente && m_sorgente->valida() && m_sorgente->rs()->recordCount() > 0;
    Text1->setEnabled(!m_inAttesa);
    for (QWidget *w : {static_cast<QWidget *>(cmbBanda), static_cast<QWidget *>(cmbModo), static_cast<QWidget *>(txtRst)})
        w->setEnabled(!m_inAttesa);
    cmdCommand[0]->setEnabled(!m_inAttesa);
    for (int i = 1; i < 5; ++i)
        cmdCommand[i]->setEnabled(righe && !m_inAttesa);
    cmdEsportaAdif->setEnabled(righe && !m_inAttesa);
}

void frmOMInQSO::selezionaRigaCorrente()
{
    // Guards against re-entry while the grid's own row-change signal fires during selection.
    if (m_sincronizzando)
        return;
    m_sincronizzando = true;
    SelezionaRigaCorrente(DBGrid1, m_sorgente.get());
    m_sincronizzando = false;
}

void frmOMInQSO::rigaCorrenteCambiata(int riga)
{
    // This form is given as origin so its own posizioneCambiata handler skips the echo.
    if (!m_sincronizzando && m_sorgente)
        m_sorgente->portaSullaRiga(riga, this);
}

void frmOMInQSO::selezionaNominativo(const QString &nominativo)
{
    if (!m_sorgente || !m_sorgente->valida())
        return;
    Recordset *rs = m_sorgente->rs();
    const int campo = rs->fieldIndex(QStringLiteral("NOMINATIVO"));
    // Searches from the last row backwards, so the last matching row is chosen; the comparison
    // ignores case.
    for (int r = rs->recordCount() - 1; r >= 0 && campo >= 0; --r) {
        if (rs->valoreInRiga(r, campo).toString().compare(nominativo, Qt::CaseInsensitive) == 0) {
            rs->setAbsolutePosition(r);
            // Other viewers of the source are told of the move, with this form as origin.
            m_sorgente->avvisaSpostamento(this);
            selezionaRigaCorrente();
            return;
        }
    }
}

void frmOMInQSO::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // SfondoInFondo runs after every resize.
    SfondoInFondo();
}

// ---- opening --------------------------------------------------------------------------------------

frmOMInQSO *ApriOMInQSO()
{
    // An existing window is brought to the front and reused.
    if (g_libro) {
        PortaDavanti(g_libro);
        return g_libro;
    }
    auto *f = new frmOMInQSO(AdessoLibro());
    g_libro = f;
    // The initial size is 11000 by 6000 twips, converted to pixels by daTwips.
    MostraNellArea(f, QSize(daTwips(11000), daTwips(6000)));
    f->Text1->setFocus();
    return f;
}

// Null when no window is open.
frmOMInQSO *finestraOMInQSO() { return g_libro; }

} // namespace vel::gui
