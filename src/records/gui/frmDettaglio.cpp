/*
 * Shows one record of a shared SorgenteDati in bound line edits, with latitude, longitude,
 * distance, bearing and a compass worked out from the QRA box. It also has a navigation bar and
 * buttons whose visibility depends on the activity (view, insert, update, delete). Edits are
 * tracked per field; salvaModifiche checks them, then adds a row or rewrites the shown row found
 * by the bookmark in m_chiave, asking before overwriting a field another window saved since it was
 * read, and puts the shared set back where it stood. Moves and data changes announced by other
 * windows are followed through seguiSpostamento and seguiModifica, saving first or holding a
 * pending edit. Every close goes through ChiudiForm, lasciaChiudere or closeEvent, and finisci
 * emits finished once. In creation mode the window works on an empty set of its own and removes
 * records holding only a callsign when it is left.
 */
#include "records/gui/frmDettaglio.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <algorithm>

#include "appearance/gui/Immagini.h"
#include "archive/Archivio.h"
#include "archive/Database.h"
#include "archive/Recordset.h"
#include "platform/Formato.h"
#include "platform/Messaggi.h"
#include "platform/gui/Bussola.h"
#include "archive/SorgenteDati.h"
#include "records/gui/FinestraFiglia.h"
#include "records/gui/frmDataGrid.h"
#include "startup/Modulo1.h"

namespace vel::gui {
namespace {

// Picture of the picture store painted behind the window.
constexpr int SfondoDettaglio = 11;

// Registry of the detail windows alive now; finestreDettaglio hands out a copy.
QList<frmDettaglio *> &aperte()
{
    static QList<frmDettaglio *> l;
    return l;
}

// Computed boxes are read-only and take no focus, so tabbing skips them.
QLineEdit *campoCalcolato(const QString &nome)
{
    auto *e = new QLineEdit;
    e->setObjectName(nome);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

} // namespace

frmDettaglio::frmDettaglio(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmDettaglio"));
    // -1 marks a field the bound set lacks; its box is never read from or written to the set and
    // stays read-only.
    m_colonne.fill(-1);
    m_campoCambiato.fill(false);
    creaControlli();
    aperte().append(this);
    // Before any binding the bar shows "Record: 0\0" and its buttons follow the empty activity.
    aggiornaNavigazione();
    aggiornaCoordinate();
}

frmDettaglio::~frmDettaglio()
{
    aperte().removeAll(this);
    // Whatever way the window goes, whoever waits for it learns it.
    finisci();
}

void frmDettaglio::creaControlli()
{
    auto *principale = new QVBoxLayout(this);
    auto *corpo = new QHBoxLayout;
    principale->addLayout(corpo);

    // The bound boxes, in tab order.
    auto *campi = new QGridLayout;
    campi->setHorizontalSpacing(6);
    campi->setVerticalSpacing(4);
    // Boxes are laid out and chained for tabbing in order of each field's tab value, while
    // txtFields and lblLabels stay indexed by field number.
    std::array<int, NumeroCampiDettaglio> ordine{};
    for (int i = 0; i < NumeroCampiDettaglio; ++i)
        ordine[i] = i;
    std::sort(ordine.begin(), ordine.end(),
              [](int a, int b) { return CampiDettaglio()[a].tab < CampiDettaglio()[b].tab; });
    int riga = 0;
    for (int i : ordine) {
        const CampoDettaglio &c = CampiDettaglio()[i];
        auto *l = new QLabel(QString::fromUtf8(c.etichetta));
        l->setObjectName(QStringLiteral("lblLabels%1").arg(i));
        auto *e = new QLineEdit;
        e->setObjectName(QStringLiteral("txtFields%1").arg(i));
        e->setMaxLength(c.lunghezza);
        e->setReadOnly(true);   // until an activity lets the user edit
        const int caratteri = std::min(c.lunghezza, 40);
        // The minimum width takes 6..40 characters plus one 'W', halved, plus 16 pixels: a
        // 30-character field measures 31 'W's.
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QString(std::max(caratteri, 6) + 1, QLatin1Char('W'))) / 2 + 16);
        l->setBuddy(e);
        lblLabels[i] = l;
        txtFields[i] = e;
        campi->addWidget(l, riga, 0);
        campi->addWidget(e, riga, 1);
        ++riga;
        // textEdited fires only for the user's typing, so values written by the program do not
        // mark fields as changed.
        connect(e, &QLineEdit::textEdited, this, [this, i] { campoModificato(i); });
    }
    // textChanged also fires on programmatic writes; during mostraRecord the recompute is skipped,
    // since mostraRecord recomputes once at the end.
    connect(txtFields[CampoQra], &QLineEdit::textChanged, this, [this] {
        if (!m_mostrando)
            aggiornaCoordinate();
    });
    corpo->addLayout(campi, 1);
    for (size_t k = 1; k < ordine.size(); ++k)
        setTabOrder(txtFields[ordine[k - 1]], txtFields[ordine[k]]);

    // Coordinates, distance, bearing and the compass.
    auto *destra = new QGridLayout;
    txtLatitudine = campoCalcolato(QStringLiteral("txtLatitudine"));
    txtLongitudine = campoCalcolato(QStringLiteral("txtLongitudine"));
    Text1 = campoCalcolato(QStringLiteral("Text1"));
    Text2 = campoCalcolato(QStringLiteral("Text2"));
    const std::pair<const char *, QLineEdit *> calcolati[] = {
        {"LATITUDINE:", txtLatitudine}, {"LONGITUDINE:", txtLongitudine}, {"Dist. in Km.:", Text1},
        {"BEARING         :", Text2}};
    int r = 0;
    for (const auto &[etichetta, campo] : calcolati) {
        destra->addWidget(new QLabel(QString::fromUtf8(etichetta)), r, 0);
        destra->addWidget(campo, r, 1);
        ++r;
    }
    Bussola1 = new Bussola;
    Bussola1->setObjectName(QStringLiteral("Bussola1"));
    destra->addWidget(Bussola1, r, 0, 1, 2, Qt::AlignHCenter);
    destra->setRowStretch(r + 1, 1);
    corpo->addLayout(destra);

    // Navigation bar: the data control.
    Data1 = new QWidget;
    Data1->setObjectName(QStringLiteral("Data1"));
    auto *barra = new QHBoxLayout(Data1);
    barra->setContentsMargins(0, 0, 0, 0);
    cmdPrimo = NuovoPulsante(QStringLiteral("cmdPrimo"), QStringLiteral("|◀"));
    cmdPrecedente = NuovoPulsante(QStringLiteral("cmdPrecedente"), QStringLiteral("◀"));
    cmdSuccessivo = NuovoPulsante(QStringLiteral("cmdSuccessivo"), QStringLiteral("▶"));
    cmdUltimo = NuovoPulsante(QStringLiteral("cmdUltimo"), QStringLiteral("▶|"));
    lblData1 = new QLabel;
    lblData1->setObjectName(QStringLiteral("lblData1"));
    lblData1->setAlignment(Qt::AlignCenter);
    lblData1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    barra->addWidget(cmdPrimo);
    barra->addWidget(cmdPrecedente);
    barra->addWidget(lblData1, 1);
    barra->addWidget(cmdSuccessivo);
    barra->addWidget(cmdUltimo);
    // The navigation buttons take no focus, so a click does not pull focus out of the box being
    // edited.
    for (QPushButton *b : {cmdPrimo, cmdPrecedente, cmdSuccessivo, cmdUltimo})
        b->setFocusPolicy(Qt::NoFocus);
    connect(cmdPrimo, &QPushButton::clicked, this, [this] { muovi(Movimento::Primo); });
    connect(cmdPrecedente, &QPushButton::clicked, this, [this] { muovi(Movimento::Precedente); });
    connect(cmdSuccessivo, &QPushButton::clicked, this, [this] { muovi(Movimento::Successivo); });
    connect(cmdUltimo, &QPushButton::clicked, this, [this] { muovi(Movimento::Ultimo); });
    principale->addWidget(Data1);

    // Buttons.
    auto *pulsanti = new QHBoxLayout;
    cmdAdd = NuovoPulsante(QStringLiteral("cmdAdd"), QStringLiteral("&Aggiungi"));
    cmdUpdate = NuovoPulsante(QStringLiteral("cmdUpdate"), QStringLiteral("&Aggiorna"));
    cmdDelete = NuovoPulsante(QStringLiteral("cmdDelete"), QStringLiteral("&Elimina"));
    cmdGrid = NuovoPulsante(QStringLiteral("cmdGrid"), QStringLiteral("&Griglia"));
    cmdAnnulla = NuovoPulsante(QStringLiteral("cmdAnnulla"), QStringLiteral("A&nnulla"));
    cmdClose = NuovoPulsante(QStringLiteral("cmdClose"), QStringLiteral("&Chiudi"));
    for (QPushButton *b : {cmdAdd, cmdUpdate, cmdDelete, cmdGrid, cmdAnnulla, cmdClose})
        pulsanti->addWidget(b);
    connect(cmdAdd, &QPushButton::clicked, this, &frmDettaglio::cmdAdd_Click);
    connect(cmdUpdate, &QPushButton::clicked, this, &frmDettaglio::cmdUpdate_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmDettaglio::cmdDelete_Click);
    connect(cmdGrid, &QPushButton::clicked, this, &frmDettaglio::cmdGrid_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &frmDettaglio::cmdAnnulla_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmDettaglio::cmdClose_Click);
    principale->addLayout(pulsanti);
}

void frmDettaglio::paintEvent(QPaintEvent *e)
{
    // The background picture stretched over the whole window, faint behind the controls.
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    const QPixmap sfondo = Immagini::istanza().picBackground(SfondoDettaglio);
    if (!sfondo.isNull()) {
        // The picture is drawn at 35 % opacity.
        p.setOpacity(0.35);
        p.drawPixmap(rect(), sfondo);
    }
    QWidget::paintEvent(e);
}

// Null when there is no source or it is not valid; callers treat null as nothing bound.
Recordset *frmDettaglio::rs() const { return m_sorgente && m_sorgente->valida() ? m_sorgente->rs() : nullptr; }

// ---- binding --------------------------------------------------------------------------------

void frmDettaglio::ImpostaRecordset(const Recordset &origine)
{
    // The set returned by origine.openRecordset() goes into a SorgenteDati of this window's own,
    // shared with no other window unless handed on.
    ImpostaSorgente(std::make_shared<SorgenteDati>(std::shared_ptr<Recordset>(origine.openRecordset())));
}

void frmDettaglio::ImpostaSorgente(std::shared_ptr<SorgenteDati> sorgente)
{
    if (m_sorgente)
        disconnect(m_sorgente.get(), nullptr, this, nullptr);
    m_sorgente = std::move(sorgente);
    m_colonne.fill(-1);
    if (Recordset *r = rs()) {
        for (int i = 0; i < NumeroCampiDettaglio; ++i) {
            // Columns are found by field name; a positive field size then overrides the box's
            // default maximum length.
            const int c = r->fieldIndex(QLatin1String(CampiDettaglio()[i].campo));
            m_colonne[i] = c;
            if (c >= 0 && r->fieldSize(c) > 0)
                txtFields[i]->setMaxLength(r->fieldSize(c));
        }
        // Only a valid set is followed; moves and data changes by other windows arrive here.
        connect(m_sorgente.get(), &SorgenteDati::posizioneCambiata, this, &frmDettaglio::seguiSpostamento);
        connect(m_sorgente.get(), &SorgenteDati::datiCambiati, this, &frmDettaglio::seguiModifica);
    }
    mostraRecord();
    // an activity given before the set: the boxes follow the fields the set has
    if (!m_attivita.isEmpty())
        ImpostaAttivita(m_attivita);
}

// ---- showing --------------------------------------------------------------------------------

void frmDettaglio::scriviCampo(int indice, const QString &testo)
{
    // An unchanged text is not written again, sparing a textChanged signal and the loss of the
    // cursor position.
    if (txtFields[indice]->text() != testo)
        txtFields[indice]->setText(testo);
}

void frmDettaglio::svuotaCampi()
{
    for (int i = 0; i < NumeroCampiDettaglio; ++i)
        scriviCampo(i, QString());
}

void frmDettaglio::mostraRecord()
{
    // Every edit mark is reset first: showing a record discards any pending edit state.
    m_mostrando = true;
    m_nuovo = false;
    m_modificato = false;
    m_campoCambiato.fill(false);
    m_chiave = QVariant();
    m_letti.fill(QString());
    Recordset *r = rs();
    bool mostrato = false;
    if (r) {
        try {
            if (r->absolutePosition() >= 0) {
                // All values are read before any box is written, so a DbError midway leaves the
                // boxes untouched and they are then cleared.
                std::array<QString, NumeroCampiDettaglio> valori;
                for (int i = 0; i < NumeroCampiDettaglio; ++i)
                    if (m_colonne[i] >= 0)
                        valori[i] = r->text(m_colonne[i]);
                m_chiave = r->bookmark();
                for (int i = 0; i < NumeroCampiDettaglio; ++i)
                    scriviCampo(i, valori[i]);
                // m_letti keeps what was read, for the overwrite check in salvaModifiche.
                m_letti = valori;
                mostrato = true;
            }
        } catch (const DbError &) {
            // a row deleted elsewhere reads as deleted: nothing of it is shown
            m_chiave = QVariant();
        }
    }
    if (!mostrato)
        svuotaCampi();
    m_mostrando = false;
    aggiornaCoordinate();
    aggiornaNavigazione();
}

QStringList frmDettaglio::testi() const
{
    QStringList t;
    for (const QLineEdit *e : txtFields)
        t << e->text();
    return t;
}

void frmDettaglio::aggiornaCoordinate()
{
    Coordinate c;
    try {
        // On a DbError the message is shown and c stays default-constructed, and those values are
        // what the boxes show.
        c = MostraCoordinate(LocatorOperatore(), txtFields[CampoQra]->text());
    } catch (const DbError &e) {
        MostraErroreMotore(e);
    }
    txtLatitudine->setText(c.latitudine);
    txtLongitudine->setText(c.longitudine);
    Text1->setText(c.distanza);
    Text2->setText(c.bearing);
    m_bearingIntero = c.bearingIntero;
    Bussola1->setDirezione(c.bearingIntero);
    Bussola1->setModo(c.modo);
    Bussola1->Ridisegna();
}

QString frmDettaglio::didascaliaNavigazione() const
{
    int posizione = -1;
    int totale = 0;
    if (Recordset *r = rs()) {
        totale = r->recordCount();
        if (!m_nuovo)
            posizione = r->absolutePosition();
    }
    // Position and count, for example "Record: 3\10"; a new record shows position 0.
    return QStringLiteral("Record: ") + QString::number(posizione + 1) + QLatin1Char('\\') + QString::number(totale);
}

bool frmDettaglio::navigazioneDisponibile() const
{
    // In view mode moving needs at least two records; in delete mode it is never offered; any
    // other activity, including none, allows it.
    if (m_attivita == AttivitaVisualizza) {
        Recordset *r = rs();
        return r && r->recordCount() >= 2;
    }
    return m_attivita != AttivitaElimina;
}

void frmDettaglio::aggiornaNavigazione()
{
    lblData1->setText(didascaliaNavigazione());
    const bool disponibile = navigazioneDisponibile();
    for (QPushButton *b : {cmdPrimo, cmdPrecedente, cmdSuccessivo, cmdUltimo})
        b->setEnabled(disponibile);
}

// ---- the user's edits -----------------------------------------------------------------------

void frmDettaglio::campoModificato(int indice)
{
    if (m_mostrando)
        return;
    // Reached only from the user's typing, which marks the window and the field as changed.
    m_modificato = true;
    m_campoCambiato[indice] = true;
    if (indice == CampoQra) {
        // QRA is forced to upper case with the cursor kept in place; the setText fires textChanged
        // and the coordinates are worked out again.
        QLineEdit *e = txtFields[CampoQra];
        const QString maiuscolo = e->text().toUpper();
        if (maiuscolo != e->text()) {
            const int cursore = e->cursorPosition();
            e->setText(maiuscolo);
            e->setCursorPosition(cursore);
        }
    } else if (indice == CampoCap) {
        capModificato();
    }
}

void frmDettaglio::capModificato()
{
    // Postcode lookup runs only in insert or update mode.
    if (m_attivita != AttivitaInserisci && m_attivita != AttivitaAggiorna)
        return;
    EsitoCap esito;
    try {
        // The lookup uses the bound set's database, or the archive when nothing is bound.
        Database &db = rs() ? *rs()->database() : dbArchivio();
        esito = CercaCap(db, txtFields[CampoCap]->text(), txtFields[CampoCitta]->text(), txtFields[CampoPr]->text(),
                         txtFields[CampoQra]->text());
    } catch (const DbError &e) {
        MostraErroreMotore(e);
        return;
    }
    if (!esito.eseguita)
        return;
    // City, province and QRA are written only where they differ, and marked changed so the save
    // includes them.
    const std::pair<int, QString> nuovi[] = {{CampoCitta, esito.citta}, {CampoPr, esito.pr}, {CampoQra, esito.qra}};
    for (const auto &[indice, testo] : nuovi) {
        if (txtFields[indice]->text() == testo)
            continue;
        txtFields[indice]->setText(testo);
        m_campoCambiato[indice] = true;
    }
}

// ---- saving ---------------------------------------------------------------------------------

void frmDettaglio::mostraErroreSalvataggio(const DbError &e)
{
    // A duplicate key is reported as information, any other save error as critical.
    MsgBox(MessaggioSalvataggio(e), ErroreDuplicato(e) ? vbInformation : int{vbOKOnly} | vbCritical);
}

bool frmDettaglio::salvaModifiche()
{
    // Nothing edited, or no set bound, counts as success.
    if (!m_modificato)
        return true;
    Recordset *r = rs();
    if (!r)
        return true;
    // Empty boxes save as null; the callsign is trimmed first.
    auto valore = [this](int i) -> QVariant {
        QString testo = txtFields[i]->text();
        if (i == CampoNominativo)
            testo = testo.trimmed();
        return testo.isEmpty() ? QVariant() : QVariant(testo);
    };
    // What was typed is checked before anything is written.
    for (int i = 0; i < NumeroCampiDettaglio; ++i) {
        // A new record checks every mapped field, an existing one only the fields typed.
        if (m_colonne[i] < 0 || !(m_nuovo || m_campoCambiato[i]))
            continue;
        const QString motivo = ControllaCampo(i, valore(i).toString(), r->fieldSize(m_colonne[i]));
        if (!motivo.isEmpty()) {
            MsgBox(motivo, vbExclamation);
            return false;
        }
    }
    QVariant chiave;
    try {
        if (m_nuovo) {
            r->addNew();
            for (int i = 0; i < NumeroCampiDettaglio; ++i)
                if (m_colonne[i] >= 0 && !valore(i).isNull())
                    r->setValue(m_colonne[i], valore(i));
            r->update();
            // The new row's bookmark is kept in m_scritte for togliRecordVuoti and becomes
            // m_chiave.
            chiave = r->lastModified();
            m_scritte.append(chiave);
        } else {
            // No bookmark, or the row gone from the table, means it was deleted elsewhere.
            if (!m_chiave.isValid() || !rigaMostrataEsiste())
                return rigaEliminataAltrove();
            // The shared set may stand elsewhere (another window moved it): write the row shown
            // and leave the set where it was.
            const QVariant prima = r->absolutePosition() >= 0 ? r->bookmark() : QVariant();
            // Returns the set to the record it stood on before, unless that is the record just
            // written; a failure there is ignored.
            const auto torna = [&] {
                if (prima.isValid() && prima != m_chiave) {
                    try {
                        r->setBookmark(prima);
                    } catch (const DbError &) {
                    }
                }
            };
            // A field typed here that another window saved since this one read it: overwrite
            // only if the user says so.
            r->setBookmark(m_chiave);
            bool cambiato = false;
            // For example, if the city read here was "ROMA", another window has since saved
            // "MILANO", and the user typed here too, the user is asked before anything is written.
            for (int i = 0; i < NumeroCampiDettaglio; ++i)
                if (m_colonne[i] >= 0 && m_campoCambiato[i] && r->text(m_colonne[i]) != m_letti[i])
                    cambiato = true;
            if (cambiato && MsgBox(DomandaSovrascrivi(m_letti[CampoNominativo]), int{vbYesNo} | vbQuestion) != vbYes) {
                torna();
                return false;
            }
            // After the answer the row is checked once more before writing.
            if (cambiato && !rigaMostrataEsiste()) {
                torna();
                return rigaEliminataAltrove();
            }
            // The set is placed on the shown row again right before the edit.
            r->setBookmark(m_chiave);
            r->edit();
            for (int i = 0; i < NumeroCampiDettaglio; ++i)
                if (m_colonne[i] >= 0 && m_campoCambiato[i])
                    r->setValue(m_colonne[i], valore(i));
            r->update();
            chiave = m_chiave;
            torna();
        }
    } catch (const DbError &e) {
        // Any database error during add or edit drops the pending update before the message is
        // shown.
        r->cancelUpdate();
        mostraErroreSalvataggio(e);
        return false;
    }
    m_salvato = true;
    // The callsign is kept as the archive stores it, and m_letti takes the archived values of
    // every field written.
    m_nominativoSalvato =
        TestoArchiviato(r->tabella(), QStringLiteral("NOMINATIVO"), valore(CampoNominativo)).toString();
    // what the archive holds now is what this window read
    for (int i = 0; i < NumeroCampiDettaglio; ++i)
        if (m_colonne[i] >= 0 && (m_nuovo || m_campoCambiato[i]))
            m_letti[i] = TestoArchiviato(r->tabella(), QLatin1String(CampiDettaglio()[i].campo), valore(i)).toString();
    m_nuovo = false;
    m_modificato = false;
    m_campoCambiato.fill(false);
    m_chiave = chiave;
    // Other windows on the source hear of the change and refresh.
    m_sorgente->avvisaModifica();
    return true;
}

bool frmDettaglio::rigaEliminataAltrove()
{
    // Edits are discarded and the key dropped. While closing, true lets the close go on; otherwise
    // a close is queued to run after the current handler, and false is returned.
    MsgBox(MessaggioEliminatoAltrove(m_letti[CampoNominativo]), vbExclamation);
    scartaModifiche();
    m_chiave = QVariant();
    if (m_inChiusura)
        return true;
    // nothing of the record is left to show or edit
    QMetaObject::invokeMethod(this, &frmDettaglio::chiudiFinestra, Qt::QueuedConnection);
    return false;
}

bool frmDettaglio::sullaRigaMostrata() const
{
    Recordset *r = rs();
    try {
        // True only when the set stands on the row whose bookmark is in m_chiave; a database error
        // counts as not.
        return r && m_chiave.isValid() && r->absolutePosition() >= 0 && r->bookmark() == m_chiave;
    } catch (const DbError &) {
        return false;
    }
}

bool frmDettaglio::rigaMostrataEsiste() const
{
    Recordset *r = rs();
    if (!r || !m_chiave.isValid())
        return false;
    // A set that cannot be updated is taken to still hold the row.
    if (!r->isUpdatable())
        return true;
    try {
        // Counts rows of the set's table whose key column equals m_chiave, in the SQLite dialect;
        // an error counts as gone.
        return r->database()
                   ->valore(QStringLiteral("SELECT count(*) FROM \"%1\" WHERE %2 = ?").arg(r->tabella(), ColonnaChiave),
                            {m_chiave}, Dialetto::SQLite)
                   .toInt()
            > 0;
    } catch (const DbError &) {
        return false;
    }
}

void frmDettaglio::scartaModifiche()
{
    if (Recordset *r = rs())
        r->cancelUpdate();
    m_modificato = false;
    m_nuovo = false;
    m_campoCambiato.fill(false);
}

// ---- following the other windows -------------------------------------------------------------

void frmDettaglio::seguiSpostamento(QObject *origine)
{
    if (origine == this)
        return;
    // A new record stays in the window until the user saves or cancels it.
    if (m_nuovo) {
        // Only the bar's label and buttons are refreshed; the new record stays in the boxes.
        aggiornaNavigazione();
        return;
    }
    // Only a move away from the record shown is a move for this window: an edit in progress is
    // saved before the window follows (refused, the window keeps it). A record deleted meanwhile
    // is told when the user next saves or closes.
    if (m_modificato) {
        // On the shown row, or with that row gone, the edit stays untouched.
        if (sullaRigaMostrata() || !rigaMostrataEsiste()) {
            aggiornaNavigazione();
            return;
        }
        // A refused save keeps both the edit and the record shown.
        if (!salvaModifiche())
            return;
    }
    mostraRecord();
}

void frmDettaglio::seguiModifica()
{
    // A pending edit or new record is not overwritten by another window's change.
    if (m_modificato || m_nuovo) {
        aggiornaNavigazione();
        return;
    }
    mostraRecord();
}

// ---- navigation -----------------------------------------------------------------------------

bool frmDettaglio::muovi(Movimento m)
{
    Recordset *r = rs();
    // Returns false only when a pending save is refused; with no set bound it does nothing and
    // returns true.
    if (!r)
        return true;
    if (!salvaModifiche())
        return false;
    try {
        const int n = r->recordCount();
        if (n > 0) {
            switch (m) {
            case Movimento::Primo:
                r->moveFirst();
                break;
            case Movimento::Ultimo:
                r->moveLast();
                break;
            case Movimento::Successivo:
                // At the end of the set the window stays on the last record: with 10 records,
                // "next" from the 10th reaches EOF and returns to the last.
                if (r->eof())
                    r->moveLast();
                else
                    r->moveNext();
                if (r->eof())
                    r->moveLast();
                break;
            case Movimento::Precedente:
                if (r->bof())
                    r->moveFirst();
                else
                    r->movePrevious();
                if (r->bof())
                    r->moveFirst();
                break;
            }
        }
    } catch (const DbError &e) {
        MostraErroreMotore(e);
    }
    // Other windows are told and the record is shown again even after a failed move.
    m_sorgente->avvisaSpostamento(this);
    mostraRecord();
    return true;
}

// ---- activities -----------------------------------------------------------------------------

void frmDettaglio::ImpostaAttivita(const QString &attivita)
{
    m_attivita = attivita;
    bool modificabile = false, aggiorna = false, elimina = false, aggiungi = false, annulla = false;
    if (attivita == AttivitaVisualizza) {
        Recordset *r = rs();
        // In view mode a set with exactly one record and no current one is moved onto it.
        if (r && r->recordCount() < 2 && r->absolutePosition() < 0 && r->recordCount() > 0) {
            r->moveFirst();
            m_sorgente->avvisaSpostamento(this);
            mostraRecord();
        }
    } else if (attivita == AttivitaInserisci) {
        modificabile = true;
        // In creation mode the add button stays hidden.
        aggiungi = !m_creaUtente;
        // in creation mode too: the way back from a mistyped callsign
        annulla = true;
    } else if (attivita == AttivitaAggiorna) {
        modificabile = aggiorna = annulla = true;
    } else if (attivita == AttivitaElimina) {
        elimina = annulla = true;
    } else {
        // An unknown activity is stored but leaves boxes and buttons as they were.
        return;
    }
    for (int i = 0; i < NumeroCampiDettaglio; ++i)
        txtFields[i]->setReadOnly(!modificabile || m_colonne[i] < 0 || (m_creaUtente && i == CampoNominativo));
    cmdUpdate->setVisible(aggiorna);
    cmdDelete->setVisible(elimina);
    cmdAdd->setVisible(aggiungi);
    cmdAnnulla->setVisible(annulla);
    cmdGrid->setVisible(true);
    cmdClose->setVisible(true);
    aggiornaNavigazione();
}

void frmDettaglio::cmdAdd_Click()
{
    // A pending edit is saved first; a refusal cancels the add.
    if (!salvaModifiche())
        return;
    if (Recordset *r = rs(); r && !r->isUpdatable()) {
        MostraErroreMotore(DbError(ErrNonAggiornabile, QStringLiteral("Il recordset non è aggiornabile.")));
        return;
    }
    // Clearing under m_mostrando skips the QRA recompute for each box; it is done once below.
    m_mostrando = true;
    svuotaCampi();
    m_mostrando = false;
    m_nuovo = true;
    m_modificato = false;
    m_campoCambiato.fill(false);
    m_chiave = QVariant();
    aggiornaCoordinate();
    aggiornaNavigazione();
    txtFields[CampoNominativo]->setFocus();
}

void frmDettaglio::impostaNominativo(const QString &nominativo)
{
    txtFields[CampoNominativo]->setText(nominativo);
    // Marked as changed because setText raises no textEdited and salvaModifiche would otherwise
    // skip the callsign.
    m_modificato = true;
    m_campoCambiato[CampoNominativo] = true;
}

void frmDettaglio::cmdUpdate_Click()
{
    // Taken before the save, which clears m_modificato.
    const bool daSalvare = m_modificato;
    if (!salvaModifiche() || !daSalvare)
        return;
    // The record just written becomes the current one; the others hear of a move only when the
    // set really moved.
    if (Recordset *r = rs()) {
        const bool spostato = !sullaRigaMostrata();
        try {
            r->setBookmark(m_chiave);
        } catch (const DbError &) {
        }
        if (spostato)
            m_sorgente->avvisaSpostamento(this);
    }
    mostraRecord();
}

void frmDettaglio::cmdDelete_Click()
{
    // A protected callsign cannot be deleted.
    if (OperatoreProtetto(txtFields[CampoNominativo]->text())) {
        MsgBox(MessaggioEliminaOperatore(), vbInformation);
        return;
    }
    Recordset *r = rs();
    if (!r || !m_chiave.isValid())
        return;
    bool fine = false;
    try {
        r->setBookmark(m_chiave);
        r->remove();
        // After the delete the set steps forward: reaching EOF closes the window; otherwise it
        // goes to the first record and shows it.
        r->moveNext();
        fine = r->eof();
        if (!fine)
            r->moveFirst();
    } catch (const DbError &e) {
        MostraErroreMotore(e);
        return;
    }
    m_modificato = false;
    m_nuovo = false;
    m_chiave = QVariant();
    // The data change is announced before the move, so other windows refresh first.
    m_sorgente->avvisaModifica();
    m_sorgente->avvisaSpostamento(this);
    if (fine) {
        chiudiFinestra();
        return;
    }
    mostraRecord();
}

void frmDettaglio::cmdGrid_Click()
{
    // The new grid shares this window's source and follows its moves.
    if (m_sorgente && m_sorgente->valida())
        ApriGrigliaSu(m_sorgente, windowTitle() + QStringLiteral(" Grid"));
}

void frmDettaglio::cmdAnnulla_Click()
{
    // The creation-mode cancel removes callsign-only records and closes without the checks in
    // ChiudiForm.
    if (m_creaUtente) {
        lasciaSenzaDati();
        approvaChiusura();
        ChiudiNellArea(this);
        return;
    }
    // Edits are dropped and the record shown again, so the save in ChiudiForm finds nothing to
    // write.
    scartaModifiche();
    mostraRecord();
    chiudiFinestra();
}

void frmDettaglio::cmdClose_Click() { chiudiFinestra(); }

// ---- closing --------------------------------------------------------------------------------

bool frmDettaglio::VerificaDati()
{
    const QStringList t = testi();
    // Valid data passes straight away; otherwise false is returned either way.
    if (vel::VerificaDati(t))
        return true;
    // A record holding only a callsign, written by this window, does not stay in the archive.
    if (togliRecordVuoti()) {
        // the callsign stays in its box as a new record to complete
        m_nuovo = true;
        m_chiave = QVariant();
        // Marked as modified only if the callsign box is not blank, so a later save writes it
        // again.
        m_modificato = !t.at(CampoNominativo).trimmed().isEmpty();
        m_campoCambiato.fill(false);
        m_campoCambiato[CampoNominativo] = m_modificato;
        m_sorgente->avvisaModifica();
        aggiornaNavigazione();
    }
    return false;
}

bool frmDettaglio::togliRecordVuoti()
{
    Recordset *r = rs();
    if (!r || m_scritte.isEmpty())
        return false;
    bool tolti = false;
    // Runs over a copy, since entries are removed from m_scritte during the loop.
    for (const QVariant &chiave : QVector<QVariant>(m_scritte)) {
        try {
            r->setBookmark(chiave);
            QStringList valori;
            for (int i = 0; i < NumeroCampiDettaglio; ++i)
                valori << (m_colonne[i] >= 0 ? r->text(m_colonne[i]) : QString());
            if (vel::VerificaDati(valori))
                continue;
            // A protected callsign is reported and its record kept.
            if (OperatoreProtetto(valori.at(CampoNominativo))) {
                MsgBox(MessaggioEliminaOperatore(), vbInformation);
                continue;
            }
            r->remove();
            m_scritte.removeAll(chiave);
            tolti = true;
            if (m_chiave == chiave)
                m_chiave = QVariant();
        } catch (const DbError &e) {
            // gone already: nothing to remove
            if (e.codice() != ErrNessunRecordCorrente && e.codice() != ErrRecordEliminato)
                MostraErroreMotore(e);
            // A record that cannot be read leaves the list either way; an absent record is not
            // reported.
            m_scritte.removeAll(chiave);
        }
    }
    // The window counts as having saved while any record it wrote is still there.
    m_salvato = !m_scritte.isEmpty();
    if (!m_salvato)
        m_nominativoSalvato.clear();
    return tolti;
}

void frmDettaglio::lasciaSenzaDati()
{
    scartaModifiche();
    // Other windows hear of the change only if records were removed.
    if (togliRecordVuoti())
        m_sorgente->avvisaModifica();
}

bool frmDettaglio::ChiudiForm()
{
    // Once closing has been approved, later calls succeed straight away.
    if (m_chiusuraApprovata)
        return true;
    m_inChiusura = true;
    // While m_inChiusura is set, rigaEliminataAltrove does not queue a second close; the guard
    // clears it on every return.
    const auto fine = qScopeGuard([this] { m_inChiusura = false; });
    if (m_creaUtente) {
        if (!VerificaDati()) {
            MsgBox(QStringLiteral("Dati inseriti non validi!"), int{vbOKOnly} | vbCritical);
            // The focus goes to the first empty box, if there is one and the window is visible.
            const int vuoto = PrimoCampoVuoto(testi());
            if (isVisible() && vuoto >= 0)
                txtFields[vuoto]->setFocus();
            return false;
        }
    }
    if (!salvaModifiche())
        return false;
    approvaChiusura();
    return true;
}

void frmDettaglio::approvaChiusura()
{
    m_chiusuraApprovata = true;
    // Approval also tells anyone waiting, through finisci.
    finisci();
}

bool frmDettaglio::lasciaChiudere()
{
    if (m_chiusuraApprovata)
        return true;
    m_inChiusura = true;
    const auto fine = qScopeGuard([this] { m_inChiusura = false; });
    // Unlike ChiudiForm, invalid data in creation mode is dropped silently and the close allowed.
    if (m_creaUtente && !vel::VerificaDati(testi())) {
        lasciaSenzaDati();
        return true;
    }
    return salvaModifiche();
}

void frmDettaglio::finisci()
{
    // finished is emitted only once, whether by approval or by the destructor.
    if (m_finito)
        return;
    m_finito = true;
    emit finished(m_salvato);
}

void frmDettaglio::chiudiFinestra()
{
    if (ChiudiForm())
        ChiudiNellArea(this);
}

void frmDettaglio::closeEvent(QCloseEvent *e)
{
    // The frame's close box and the main window's area come here: the same closing procedure,
    // and a refused one keeps the window (and its opener's wait) alive. In creation mode the
    // close box without data is the way back, as "A&nnulla".
    if (m_creaUtente && !m_chiusuraApprovata && !vel::VerificaDati(testi())) {
        lasciaSenzaDati();
        approvaChiusura();
    } else if (!ChiudiForm()) {
        e->ignore();
        return;
    }
    e->accept();
}

// ---- opening --------------------------------------------------------------------------------

void frmDettaglio::impostaDidascalia(const QString &testo) { ImpostaDidascalia(this, testo); }

void frmDettaglio::mostra() { MostraNellArea(this); }

frmDettaglio *ApriDettaglioSu(std::shared_ptr<SorgenteDati> sorgente, const QString &didascalia,
                              const QString &attivita)
{
    auto *f = new frmDettaglio;
    // The activity is set after the source, so read-only states depend on the columns the set has.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    f->ImpostaSorgente(std::move(sorgente));
    f->impostaDidascalia(didascalia);
    f->ImpostaAttivita(attivita);
    f->mostra();
    QApplication::restoreOverrideCursor();
    return f;
}

frmDettaglio *ApriDettaglioCreazione(const QString &nominativo, const QString &didascalia)
{
    // A set of its own on the callbook's columns, with no rows: only what this window adds.
    std::shared_ptr<Recordset> vuoto(dbArchivio().apriRecordset(QStringLiteral(
        "SELECT VELMORIN.NOMINATIVO, VELMORIN.COGNOME, VELMORIN.NOME, VELMORIN.INDIRIZZO, VELMORIN.CAP, "
        "VELMORIN.CITTA, VELMORIN.PR, VELMORIN.PRECEDENTE, VELMORIN.TEL, VELMORIN.QRA, VELMORIN.BBS, "
        "VELMORIN.EMAIL From VELMORIN WHERE 1 = 0;")));
    auto *f = new frmDettaglio;
    // Creation mode is set before the source and the add, so the callsign box ends read-only and
    // the add button hidden.
    f->CreaUtente(true);
    f->impostaDidascalia(didascalia);
    f->ImpostaSorgente(std::make_shared<SorgenteDati>(std::move(vuoto)));
    f->cmdAdd_Click();
    f->ImpostaAttivita(AttivitaInserisci);
    f->mostra();
    // The callsign is set after showing and marked as changed, and the focus goes to the surname.
    f->impostaNominativo(nominativo);
    f->txtFields[CampoCognome]->setFocus();
    return f;
}

frmDettaglio *ApriDettaglioNuovo(const Recordset &rs, const QString &didascalia, const QString &attivita,
                                 const QString &nominativo)
{
    auto *f = new frmDettaglio;
    f->impostaDidascalia(didascalia);
    // The activity comes before the set here; ImpostaSorgente applies it again once the set is
    // bound.
    f->ImpostaAttivita(attivita);
    f->mostra();
    f->ImpostaRecordset(rs);
    f->cmdAdd_Click();
    if (!nominativo.isEmpty()) {
        // With no callsign given, the new record starts with every box empty.
        f->impostaNominativo(nominativo);
        f->txtFields[CampoCognome]->setFocus();
    }
    return f;
}

QList<frmDettaglio *> finestreDettaglio() { return aperte(); }

} // namespace vel::gui
