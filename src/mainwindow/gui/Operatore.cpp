/*
 * Sets the current operator. A stored callsign opens that record at once; otherwise the user is
 * asked for one, and the program ends on an empty answer. The callbook record is then shown in a
 * detail window, and the registration finishes in that window's finished handler. Until then
 * g_inCorso blocks a new registration and the "ChangeUT" item is disabled. When the registration
 * finishes, the record is kept in rsUtente and the callsign appears in panel 2.
 */
#include "mainwindow/gui/Operatore.h"

#include <QApplication>
#include <QTimer>

#include "mainwindow/ModelloMenu.h"
#include "startup/Utente.h"
#include "mainwindow/gui/frmMain.h"
#include "platform/Messaggi.h"
#include "platform/gui/PopupMenu.h"
#include "records/gui/frmDettaglio.h"
#include "search/gui/XInput.h"
#include "startup/Modulo1.h"

namespace vel::gui {
namespace {

// Set by inizioAttesa and cleared by fineAttesa, which is the first thing each finished handler
// does; RegistraUtente and CambiaUtente return at once while it is set.
bool g_inCorso = false;

void mostraErrore(const DbError &e)
{
    MsgBox(QStringLiteral("Errore: ") + QString::number(e.codice()) + QLatin1Char(' ') + e.descrizione(),
           int{vbOKOnly} | vbCritical);
}

// The callsign is shown in upper case; without a main window nothing is shown.
void impostaPannello(const QString &nominativo)
{
    if (frmMain *m = finestraPrincipale())
        m->pannello(2)->setText(nominativo.toUpper());
}

// "Cambia utente" of the data-management menu, enabled or not.
void abilitaCambiaUtente(bool abilita)
{
    // Acts only on a menu already stored under GestDati. It restores that menu into the popup,
    // finds the item by its key "ChangeUT", and stores the menu again.
    PopupMenu *menu = menuPopup();
    if (!menu || !menu->memorizzato(vel::GestDati))
        return;
    menu->ripristina(vel::GestDati);
    for (int i = 1; i <= menu->numeroVoci(); ++i)
        if (menu->chiave(i) == QLatin1String("ChangeUT"))
            menu->impostaAbilitata(i, abilita);
    menu->memorizza(vel::GestDati);
}

void inizioAttesa()
{
    g_inCorso = true;
    abilitaCambiaUtente(false);
}

void fineAttesa()
{
    g_inCorso = false;
    abilitaCambiaUtente(true);
}

// The callsign becomes the operator's: stored, his record open again, shown in panel 2.
void completa(const QString &nominativo)
{
    // Each step runs only if the ones before it succeeded. If storing the callsign throws, for
    // example, the error is shown and panel 2 keeps its old text.
    try {
        RegistraNominativoUtente(dbArchivio(), nominativo);
        rsUtente = ApriRecordUtente(dbArchivio(), nominativo);
        impostaPannello(nominativo);
    } catch (const DbError &e) {
        mostraErrore(e);
    }
}

} // namespace

bool RegistrazioneInCorso() { return g_inCorso; }

void RegistraUtente()
{
    if (g_inCorso)
        return;
    QString nominativo;
    try {
        nominativo = LeggiUtente(dbArchivio());
        // An empty result means no operator is stored, so the user is asked below.
        if (!nominativo.isEmpty()) {
            rsUtente = ApriRecordUtente(dbArchivio(), nominativo);
            impostaPannello(nominativo);
            return;
        }
    } catch (const DbError &e) {
        mostraErrore(e);
        return;
    }

    Domanda d;
    d.titolo = QStringLiteral("Inserimento Utente");
    d.messaggio = QStringLiteral("Inserire il NOMINATIVO");
    // Up to 6 characters, with no cancel button. An empty answer shows the mandatory-registration
    // message and ends the program.
    d.maxChar = 6;
    d.annullaVisibile = false;
    d.proprietario = finestraPrincipale();
    nominativo = NominativoRisposto(ChiediInput(d));
    if (nominativo.isEmpty()) {
        MsgBox(MessaggioRegistrazioneObbligatoria(), vbInformation, TitoloApp);
        ChiudiApplicazione();
        return;
    }

    std::shared_ptr<Recordset> rs;
    try {
        rs = ApriRecordUtente(dbArchivio(), nominativo);
    } catch (const DbError &e) {
        mostraErrore(e);
        return;
    }
    rsUtente = rs;
    // From here until a finished handler runs, the registration counts as in progress.
    inizioAttesa();
    if (rs->eof()) {
        // Not in the callbook: the user enters his record; the callsign stored is the one saved.
        AttivitaDettaglio = AttivitaInserisci;
        auto *f = new frmDettaglio;
        f->CreaUtente(true);
        f->impostaDidascalia(QStringLiteral("Inserimento Utente non in archivio"));
        f->ImpostaRecordset(*rs);
        f->cmdAdd_Click();
        f->ImpostaAttivita(AttivitaInserisci);
        f->mostra();
        f->impostaNominativo(nominativo);
        // A saved record with a callsign completes the registration with the saved callsign, which
        // may differ from the one typed. Any other outcome clears rsUtente and, only if the user
        // closed the window, asks again.
        QObject::connect(f, &frmDettaglio::finished, f, [f](bool salvato) {
            fineAttesa();
            if (ApplicazioneInChiusura())
                return;
            if (salvato && !f->nominativoSalvato().isEmpty()) {
                completa(f->nominativoSalvato());
                return;
            }
            // Left without data (a mistyped callsign, say): the question again, once this
            // window has gone. A window merely destroyed registers nothing.
            rsUtente.reset();
            if (!f->chiusa())
                return;
            // A zero-delay timer asks again on a later pass of the event loop, after this finished
            // signal has returned; it checks once more that the program is not ending.
            QTimer::singleShot(0, qApp, [] {
                if (!ApplicazioneInChiusura())
                    RegistraUtente();
            });
        });
    } else {
        AttivitaDettaglio = AttivitaVisualizza;
        // The typed callsign is the fallback. It is replaced by the NOMINATIVO of the last
        // matching record, and a DbError while reading it leaves the typed value.
        QString trovato = nominativo;
        try {
            rs->moveLast();
            trovato = rs->text(QStringLiteral("NOMINATIVO"));
        } catch (const DbError &) {
        }
        auto *f = new frmDettaglio;
        f->impostaDidascalia(QStringLiteral("Dettaglio Utente"));
        f->ImpostaRecordset(*rs);
        f->ImpostaAttivita(AttivitaVisualizza);
        f->CreaUtente(false);
        f->mostra();
        QObject::connect(f, &frmDettaglio::finished, f, [f, trovato] {
            fineAttesa();
            // A window merely destroyed (not closed by the user) registers nothing.
            if (ApplicazioneInChiusura() || !f->chiusa())
                return;
            completa(trovato);
        });
    }
}

// Refused while a registration is pending. If deleting the stored operator fails, the error is
// shown and the current operator stays. Otherwise the record is dropped and registration starts
// over.
void CambiaUtente()
{
    if (g_inCorso)
        return;
    try {
        CancellaUtente(dbArchivio());
    } catch (const DbError &e) {
        mostraErrore(e);
        return;
    }
    rsUtente.reset();
    RegistraUtente();
}

// AttivitaDettaglio is set even when nothing is shown. No window opens without an open recordset
// that has at least one record.
void VisualizzaOMperNOMINATIVO()
{
    AttivitaDettaglio = AttivitaVisualizza;
    const std::shared_ptr<Recordset> rs = rsUtente;
    if (!rs || !rs->isOpen() || rs->recordCount() == 0)
        return;
    auto *f = new frmDettaglio;
    f->ImpostaRecordset(*rs);
    f->impostaDidascalia(QStringLiteral("Dettaglio Utente"));
    f->ImpostaAttivita(AttivitaVisualizza);
    f->mostra();
}

} // namespace vel::gui
