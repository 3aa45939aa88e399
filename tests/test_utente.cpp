// The current operator: registration at the first start (known and new callsigns, refusal),
// "Cambia utente", status panel 2 and the operator's own record.
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QtTest>

#include "archive/Recordset.h"
#include "mainwindow/ModelloMenu.h"
#include "startup/Utente.h"
#include "mainwindow/gui/Collegamenti.h"
#include "mainwindow/gui/Operatore.h"
#include "mainwindow/gui/frmMain.h"
#include "platform/gui/PopupMenu.h"
#include "records/Dettaglio.h"
#include "records/gui/frmDettaglio.h"
#include "search/gui/XInput.h"
#include "startup/Modulo1.h"
#include "support/Callbook.h"
#include "support/Supporto.h"

using namespace vel;
using namespace vel::gui;

namespace {
// Id of the popup entry these tests treat as "Cambia utente": cambiaUtenteAbilitato reads its
// enabled state and cambiaUtente makes the programmed popup choose it.
constexpr int VoceCambiaUtente = 55;
}

// One archive serves the whole suite and is built once in initTestCase; each test gets a fresh
// message log, answer script and end counter in init, builds its own main window through avvia,
// and cleanup deletes that window and any detail windows.
class TestUtente : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ArchivioProva> m_archivio;
    // Recreated in init so each test counts only its own messages; rifiutoChiudeIlProgramma
    // expects exactly one.
    std::unique_ptr<test::RegistroMessaggi> m_messaggi;
    // The end-of-program hook in place before this suite, returned by impostaFineProgramma and put
    // back in cleanupTestCase.
    std::function<void()> m_finePrecedente;
    // A QPointer turns null once the window is deleted, which
    // laChiusuraDelProgrammaNonRiprendeLaRegistrazione checks; cleanup deletes through data(), so
    // a null one is harmless.
    QPointer<frmMain> m_main;
    // Every question put to the input stub, in the order asked.
    QList<Domanda> m_domande;
    // Answers handed out front first; once the list is empty the stub answers AnnullaRichiesta,
    // which counts as a refusal.
    QStringList m_risposte;
    // How many times the end-of-program hook ran; init sets it back to 0.
    int m_fine = 0;

    // MDIForm_Load is where the callsign is asked for when Utente is empty, so a test must fill
    // m_risposte before calling this.
    void avvia()
    {
        m_main = new frmMain();
        m_main->show();
        m_main->MDIForm_Load();
    }

    // With no row in Utente the value converts to an empty string, which the tests compare against
    // QString().
    QString utente() const { return dbArchivio().valore(QStringLiteral("SELECT NOMINATIVO FROM Utente")).toString(); }
    // Panel 2 shows either the registered callsign or "Unknow".
    QString pannello() const { return m_main->pannello(2)->text(); }

    bool cambiaUtenteAbilitato() const
    {
        PopupMenu *m = menuPopup();
        // The popup is restored to the GestDati state first, so the check reflects the current
        // registration and not what an earlier call left behind.
        m->ripristina(vel::GestDati);
        return m->abilitata(VoceCambiaUtente);
    }

    frmDettaglio *unicoDettaglio() const
    {
        // The result is null unless exactly one detail window is open, so QVERIFY(d) also proves
        // that no second window appeared.
        const auto l = finestreDettaglio();
        return l.size() == 1 ? l.first() : nullptr;
    }

private slots:
    void initTestCase()
    {
        // The two rows below give the locators the tests expect: IK0AAA has JN61FV and IK0BBB has
        // JN61FW.
        m_archivio = std::make_unique<test::ArchivioProva>(0);
        // While the suite runs, ending the program only bumps m_fine, so the test process keeps
        // going.
        m_finePrecedente = impostaFineProgramma([this] { ++m_fine; });
        test::InserisciRiga({"IK0AAA", "ROSSI", "MARIO", "", "00100", "ROMA", "RM", "", "", "JN61FV", "", ""});
        test::InserisciRiga({"IK0BBB", "BIANCHI", "LUCA", "", "00100", "ROMA", "RM", "", "", "JN61FW", "", ""});
    }

    void cleanupTestCase()
    {
        impostaFineProgramma(m_finePrecedente);
        m_archivio.reset();
    }

    void init()
    {
        m_messaggi = std::make_unique<test::RegistroMessaggi>();
        m_domande.clear();
        m_risposte.clear();
        m_fine = 0;
        // The stub records each question and answers from the script.
        rispostaInputDiProva = [this](const Domanda &d) {
            m_domande << d;
            return m_risposte.isEmpty() ? AnnullaRichiesta : m_risposte.takeFirst();
        };
        Collegamenti &c = collegamenti();
        c = collegamentiPredefiniti();
        // A no-op takes the place of the default link, so no update unpacking runs from these
        // tests.
        c.ScompattaAggiornamento = [] {};
        dbArchivio().esegui(QStringLiteral("DELETE * FROM Utente;"));
        // Together with the emptied Utente table, this makes each test start as a first start with
        // no operator.
        rsUtente.reset();
    }

    void cleanup()
    {
        delete m_main.data();
        for (frmDettaglio *d : finestreDettaglio())
            delete d;
        // Flushing deferred deletes here keeps windows from one test from surviving into the next.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        collegamenti() = collegamentiPredefiniti();
        rispostaInputDiProva = nullptr;
        dbArchivio().esegui(QStringLiteral("DELETE FROM VELMORIN WHERE NOMINATIVO LIKE 'IQ*'"));
        m_messaggi.reset();
    }

    void primoAvvioConUnNominativoInArchivio()
    {
        // The answer " ik0aaa " is trimmed and capitalised, so it matches the callbook row and
        // opens that record in view mode.
        m_risposte = {QStringLiteral(" ik0aaa ")};
        avvia();
        QCOMPARE(m_domande.size(), 1);
        QCOMPARE(m_domande.first().titolo, QStringLiteral("Inserimento Utente"));
        QCOMPARE(m_domande.first().messaggio, QStringLiteral("Inserire il NOMINATIVO"));
        // The question limits the callsign to 6 characters and offers no Cancel button.
        QCOMPARE(m_domande.first().maxChar, 6);
        QVERIFY(!m_domande.first().annullaVisibile);
        frmDettaglio *d = unicoDettaglio();
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), QStringLiteral("Dettaglio Utente"));
        QCOMPARE(d->attivita(), AttivitaVisualizza);
        QCOMPARE(d->txtFields[CampoNominativo]->text(), QStringLiteral("IK0AAA"));
        // nothing stored while the window is open; no second registration meanwhile
        QCOMPARE(utente(), QString());
        QCOMPARE(pannello(), QStringLiteral("Unknow"));
        QVERIFY(RegistrazioneInCorso());
        // While registration is pending, "Cambia utente" is disabled, and calling it directly asks
        // nothing: the question count stays at 1.
        QVERIFY(!cambiaUtenteAbilitato());
        collegamenti().CambiaUtente();
        QCOMPARE(m_domande.size(), 1);
        d->cmdClose_Click();
        // The operator is stored only when the detail window closes.
        QCOMPARE(utente(), QStringLiteral("IK0AAA"));
        QCOMPARE(pannello(), QStringLiteral("IK0AAA"));
        QVERIFY(!RegistrazioneInCorso());
        QVERIFY(cambiaUtenteAbilitato());
        QVERIFY(rsUtente && rsUtente->recordCount() == 1);
        QCOMPARE(LocatorOperatore(), QStringLiteral("JN61FV"));
        QCOMPARE(m_fine, 0);
    }

    void primoAvvioConUnNominativoNuovo()
    {
        // "iq7new " is not in the callbook, so the window opens in insert mode with the trimmed
        // callsign locked; saving stores it in capitals as IQ7NEW.
        m_risposte = {QStringLiteral("iq7new ")};
        avvia();
        frmDettaglio *d = unicoDettaglio();
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), QStringLiteral("Inserimento Utente non in archivio"));
        QVERIFY(d->creaUtente());
        QCOMPARE(d->attivita(), AttivitaInserisci);
        QCOMPARE(d->txtFields[CampoNominativo]->text(), QStringLiteral("iq7new"));
        QVERIFY(d->txtFields[CampoNominativo]->isReadOnly());
        QVERIFY(!d->cmdAdd->isVisible());
        QVERIFY(d->nuovoRecord());
        // the callsign alone is not a record: the window stays, the registration waits
        d->cmdClose_Click();
        // A record with only its callsign is refused with this message, and the registration stays
        // open.
        QCOMPARE(m_messaggi->ultimoTesto(), QStringLiteral("Dati inseriti non validi!"));
        QVERIFY(RegistrazioneInCorso());
        QCOMPARE(utente(), QString());
        QTest::keyClicks(d->txtFields[CampoCognome], QStringLiteral("Nuovi"));
        QTest::keyClicks(d->txtFields[CampoQra], QStringLiteral("jn45ol"));
        d->cmdClose_Click();
        // The typed fields are saved in capitals: "Nuovi" becomes NUOVI and "jn45ol" becomes
        // JN45OL.
        QCOMPARE(test::ContaRighe(QStringLiteral("NOMINATIVO = 'IQ7NEW' AND COGNOME = 'NUOVI' AND QRA = 'JN45OL'")), 1);
        QCOMPARE(utente(), QStringLiteral("IQ7NEW"));
        QCOMPARE(pannello(), QStringLiteral("IQ7NEW"));
        QVERIFY(!RegistrazioneInCorso());
        // his record is open again: his locator and the delete guard work at once
        QVERIFY(rsUtente && rsUtente->recordCount() == 1);
        QCOMPARE(LocatorOperatore(), QStringLiteral("JN45OL"));
        QVERIFY(OperatoreProtetto(QStringLiteral("IQ7NEW")));
    }

    void rifiutoChiudeIlProgramma_data()
    {
        QTest::addColumn<QString>("risposta");
        // Cancelling, an empty answer and a blank answer are all refusals.
        QTest::newRow("annullata") << AnnullaRichiesta;
        QTest::newRow("vuota") << QString();
        QTest::newRow("solo spazi") << QStringLiteral("   ");
    }
    void rifiutoChiudeIlProgramma()
    {
        QFETCH(QString, risposta);
        m_risposte = {risposta};
        avvia();
        // Each refusal ends the program exactly once, shows one information message and leaves no
        // detail window.
        QCOMPARE(m_fine, 1);
        QVERIFY(ApplicazioneInChiusura());
        QCOMPARE(m_messaggi->messaggi.size(), 1);
        QCOMPARE(m_messaggi->ultimoTesto(), QStringLiteral("Per l'utilizzo di questo software \rè necessario registrarsi "
                                                           "come \rutente utilizzatore!"));
        QCOMPARE(m_messaggi->messaggi.last().icona, int(vbInformation));
        QCOMPARE(m_messaggi->messaggi.last().titolo, TitoloApp);
        QVERIFY(finestreDettaglio().isEmpty());
        QCOMPARE(utente(), QString());
    }

    void unOperatoreGiaRegistratoNonVieneChiesto()
    {
        // The lowercase 'ik0bbb' stored here is shown as IK0BBB and still finds that row's
        // locator, JN61FW.
        dbArchivio().esegui(QStringLiteral("INSERT INTO Utente (NOMINATIVO) VALUES ('ik0bbb')"));
        avvia();
        QVERIFY(m_domande.isEmpty());
        QVERIFY(finestreDettaglio().isEmpty());
        QCOMPARE(pannello(), QStringLiteral("IK0BBB"));
        QCOMPARE(LocatorOperatore(), QStringLiteral("JN61FW"));
        // panel 2 shows his record
        m_main->sbStatusBar_PanelClick(2);
        frmDettaglio *d = unicoDettaglio();
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), QStringLiteral("Dettaglio Utente"));
        QCOMPARE(d->attivita(), AttivitaVisualizza);
        QCOMPARE(d->txtFields[CampoNominativo]->text(), QStringLiteral("IK0BBB"));
        // The operator's record opens read-only.
        QVERIFY(d->txtFields[CampoCognome]->isReadOnly());
    }

    void conPannelloUnknowNonSiApreNulla()
    {
        m_risposte = {QStringLiteral("IK0AAA")};
        avvia();
        QCOMPARE(pannello(), QStringLiteral("Unknow"));
        m_main->sbStatusBar_PanelClick(2);
        // While the panel still reads "Unknow", clicking it opens nothing new.
        QCOMPARE(finestreDettaglio().size(), 1);   // only the registration's
    }

    void cambiaUtente()
    {
        dbArchivio().esegui(QStringLiteral("INSERT INTO Utente (NOMINATIVO) VALUES ('IK0AAA')"));
        avvia();
        QCOMPARE(pannello(), QStringLiteral("IK0AAA"));
        m_risposte = {QStringLiteral("IK0BBB")};
        // The popup is scripted to choose entry 55 when MenuGest_Click shows it.
        menuPopup()->programma([](PopupMenu &p) { p.scegli(VoceCambiaUtente); });
        m_main->MenuGest_Click();
        QCOMPARE(m_domande.size(), 1);
        // Utente is emptied as soon as the new question is answered, while the panel keeps the old
        // callsign.
        QCOMPARE(utente(), QString());
        frmDettaglio *d = unicoDettaglio();
        QVERIFY(d);
        QVERIFY(!cambiaUtenteAbilitato());
        // the old operator's callsign stays in the panel until the new one is registered
        QCOMPARE(pannello(), QStringLiteral("IK0AAA"));
        d->cmdClose_Click();
        QCOMPARE(utente(), QStringLiteral("IK0BBB"));
        QCOMPARE(pannello(), QStringLiteral("IK0BBB"));
        QVERIFY(cambiaUtenteAbilitato());
        // refused this time: the program ends
        collegamenti().CambiaUtente();
        QCOMPARE(m_fine, 1);
    }

    void laChiusuraDelProgrammaNonRiprendeLaRegistrazione()
    {
        m_risposte = {QStringLiteral("IQ8END")};
        avvia();
        QPointer<frmDettaglio> d = unicoDettaglio();
        QVERIFY(d);
        QTest::keyClicks(d->txtFields[CampoCognome], QStringLiteral("FINE"));
        // Closing the program during registration ends it once and deletes both windows after the
        // deferred events. No operator is stored, but the typed record is saved.
        ChiudiApplicazione();
        QCOMPARE(m_fine, 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!m_main);
        QVERIFY(!d);
        QVERIFY(!RegistrazioneInCorso());
        QCOMPARE(utente(), QString());
        // what was typed is kept, as by any close; the next start asks and finds it
        QCOMPARE(test::ContaRighe(QStringLiteral("NOMINATIVO = 'IQ8END' AND COGNOME = 'FINE'")), 1);
    }

    void soloIlNominativoSalvatoVaInUtente()
    {
        // a record whose callsign is saved in capitals and trimmed: that is the operator's
        QCOMPARE(NominativoRisposto(QStringLiteral("  iq9a  ")), QStringLiteral("iq9a"));
        QCOMPARE(NominativoRisposto(AnnullaRichiesta), QString());
        // The callsign travels as a bound parameter, so the quote in "X'Y" never enters the SQL
        // text.
        QCOMPARE(QueryUtente(QStringLiteral("X'Y")).parametri, QVariantList{QStringLiteral("X'Y")});
        RegistraNominativoUtente(dbArchivio(), QStringLiteral("IK0AAA"));
        // Registering a second operator replaces the first: Utente keeps a single row holding the
        // latest callsign.
        RegistraNominativoUtente(dbArchivio(), QStringLiteral("IK0BBB"));
        QCOMPARE(dbArchivio().valore(QStringLiteral("SELECT COUNT(*) FROM Utente")).toInt(), 1);
        QCOMPARE(LeggiUtente(dbArchivio()), QStringLiteral("IK0BBB"));
        CancellaUtente(dbArchivio());
        QCOMPARE(LeggiUtente(dbArchivio()), QString());
    }
};

QTEST_MAIN(TestUtente)
#include "test_utente.moc"
