// The record detail window: activities and buttons, navigation, saving and its refusals, the
// postcode look-up, coordinates and compass, the operator guard, closing, and the openers that
// wait for their own window.
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QtTest>

#include "archive/Recordset.h"
#include "geo/Geo.h"
#include "startup/Utente.h"
#include "mainwindow/gui/frmMain.h"
#include "platform/gui/Bussola.h"
#include "records/Dettaglio.h"
#include "archive/SorgenteDati.h"
#include "records/gui/frmDataGrid.h"
#include "records/gui/frmDettaglio.h"
#include "startup/Modulo1.h"
#include "support/Callbook.h"
#include "support/Supporto.h"

using namespace vel;
using namespace vel::gui;
using test::RigaCallbook;

namespace {

// Builds a shared data source over the callbook query, with the caller's condition appended, for
// example " WHERE NOMINATIVO = ?", so the condition must begin with a blank. Sorting by callsign
// fixes each row's position, and the tests depend on it: IK0AAA is record 1 and IZ0HHH is record 6
// of the six rows added in initTestCase.
std::shared_ptr<SorgenteDati> sorgente(const QString &condizione = QString(), const QVariantList &valori = {})
{
    // The recordset is held by a shared pointer because one source may be used by several windows
    // at once. dueFinestreSullaStessaSorgente gives one source to two detail windows and then to a
    // grid.
    std::shared_ptr<Recordset> rs(dbArchivio().apriRecordset(
        test::BaseCallbook + condizione + QStringLiteral(" ORDER BY VELMORIN.NOMINATIVO;"), valori));
    return std::make_shared<SorgenteDati>(std::move(rs));
}

// Replaces the text of a box as the user does (select all, type).
void scrivi(QLineEdit *e, const QString &testo)
{
    // Selecting everything first makes the typing replace the box's text instead of adding to it.
    e->selectAll();
    // Typing an empty string would send no keys and leave the selection in place, so an empty
    // target is reached with Delete instead.
    if (testo.isEmpty())
        QTest::keyClick(e, Qt::Key_Delete);
    else
        QTest::keyClicks(e, testo);
}

} // namespace

// Drives the detail window through the same calls the buttons make. The archive lives for the
// whole run, while the message log and the operator are renewed for each test, so counts of
// messages and the operator guard only see the current test.
class TestDettaglio : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ArchivioProva> m_archivio;
    // A new log is made in init, so checks such as "three messages" count only the messages raised
    // by the current test.
    std::unique_ptr<test::RegistroMessaggi> m_messaggi;

    // Every window opened through this helper has the same caption and its own source, sorted by
    // callsign.
    frmDettaglio *apri(const QString &attivita, const QString &condizione = QString(), const QVariantList &valori = {})
    {
        return ApriDettaglioSu(sorgente(condizione, valori), QStringLiteral("Maschera di dettaglio"), attivita);
    }

    // Loads the named row as the program's operator, the global rsUtente. Both the operator guard
    // on deletion and the distance and bearing shown in the window read it.
    void operatore(const QString &nominativo) { rsUtente = ApriRecordUtente(dbArchivio(), nominativo); }

private slots:
    // The archive starts with no demo records, so these six rows are all there is. In callsign
    // order they are IK0AAA, IK0BBB, IK0CCC, IK1EEE, IK8GGG and IZ0HHH. IK0CCC and IZ0HHH have no
    // town or locator, and IZ0HHH shares postcode 00100 with the two complete ROMA rows.
    void initTestCase()
    {
        m_archivio = std::make_unique<test::ArchivioProva>(0);
        const RigaCallbook righe[] = {
            {"IK0AAA", "ROSSI", "MARIO", "VIA ROMA 1", "00100", "ROMA", "RM", "", "", "JN61FV", "", ""},
            {"IK0BBB", "BIANCHI", "LUCA", "VIA APPIA 2", "00100", "ROMA", "RM", "", "", "JN61FV", "", ""},
            {"IK0CCC", "VERDI", "ANNA", "VIA NAPOLI 3", "00142", "", "", "", "", "", "", ""},
            {"IK1EEE", "ROSSI", "PAOLO", "VIA PO 5", "10100", "TORINO", "TO", "", "", "JN35TB", "", ""},
            {"IK8GGG", "NERI", "ANNA", "VIA CARACCIOLO", "80100", "NAPOLI", "NA", "", "", "JN70FV", "", ""},
            {"IZ0HHH", "GIALLI", "ELSA", "VIA TIBURTINA", "00100", "", "", "", "", "", "", ""},
        };
        // Each row is written straight to the archive, not through a window.
        for (const RigaCallbook &r : righe)
            test::InserisciRiga(r);
    }

    // Drops the archive only after every test has run.
    void cleanupTestCase() { m_archivio.reset(); }

    // Each test begins with an empty message log and no operator. OperatoreProtetto in
    // regoleSenzaFinestra relies on the operator being absent here.
    void init()
    {
        m_messaggi = std::make_unique<test::RegistroMessaggi>();
        rsUtente.reset();
    }

    // Closes whatever windows a test left open, so the next test starts with no grid
    // (dueFinestreSullaStessaSorgente counts exactly one) and no stale window reacting to changes
    // in the archive.
    void cleanup()
    {
        for (frmDettaglio *d : finestreDettaglio())
            delete d;
        for (frmDataGrid *g : finestreGriglia())
            delete g;
        // Windows that asked for deferred deletion are only destroyed when these posted events are
        // delivered.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        rsUtente.reset();
        m_messaggi.reset();
    }

    // ---- boxes, activities, navigation ------------------------------------------------------------

    void campiEtichetteEOrdine()
    {
        // With no condition the window covers all six rows and starts on the first, IK0AAA.
        frmDettaglio *d = apri(AttivitaVisualizza);
        const QStringList etichette = {"COGNOME:", "NOME:", "NOMINATIVO:", "INDIRIZZO .:", "CAP .:", "CITTA' .:",
                                       "PROVINCIA .:", "PREC./INFO", "TELEFONO .:", "LOCATOR :", "BBS:", "E-MAIL:"};
        // The field indexes follow the label order: 0 is COGNOME, 2 is NOMINATIVO, 11 is E-MAIL.
        for (int i = 0; i < NumeroCampiDettaglio; ++i)
            QCOMPARE(d->lblLabels[i]->text(), etichette.at(i));
        // lengths from the archive's fields (BBS is 7 there)
        const int lunghezze[] = {50, 50, 6, 100, 5, 50, 2, 6, 30, 6, 7, 50};
        // Each box's maximum length is checked against the width of its archive column.
        for (int i = 0; i < NumeroCampiDettaglio; ++i)
            QCOMPARE(d->txtFields[i]->maxLength(), lunghezze[i]);
        // tab order: NOMINATIVO, PREC./INFO, COGNOME, NOME, INDIRIZZO, CAP, CITTA', PR, TEL, LOCATOR, BBS, E-MAIL
        const int ordine[] = {2, 7, 0, 1, 3, 4, 5, 6, 8, 9, 10, 11};
        // Checks the eleven steps between the twelve boxes in the expected tab order. Each step
        // walks the focus chain from the previous box to the first widget that takes Tab focus.
        for (int k = 1; k < 12; ++k) {
            // Labels and other widgets sit between the boxes in the focus chain, hence the walk.
            QWidget *w = d->txtFields[ordine[k - 1]]->nextInFocusChain();
            // Widgets without Qt::TabFocus are skipped, as the Tab key skips them.
            while (!(w->focusPolicy() & Qt::TabFocus))
                w = w->nextInFocusChain();
            QCOMPARE(w, d->txtFields[ordine[k]]);
        }
        QCOMPARE(d->txtFields[CampoNominativo]->text(), QStringLiteral("IK0AAA"));
        // The C++ escape gives the label the text "Record: 1\6", the position followed by the
        // count.
        QCOMPARE(d->lblData1->text(), QStringLiteral("Record: 1\\6"));
        // muovi returns true when the move was made, or when there was nothing to save first.
        QVERIFY(d->muovi(frmDettaglio::Movimento::Ultimo));
        QCOMPARE(d->lblData1->text(), QStringLiteral("Record: 6\\6"));
        // Going past the end is not a failure: the call still returns true and the window stays on
        // record 6.
        QVERIFY(d->muovi(frmDettaglio::Movimento::Successivo));
        QCOMPARE(d->lblData1->text(), QStringLiteral("Record: 6\\6"));
        QVERIFY(d->muovi(frmDettaglio::Movimento::Precedente));
        // Record 5 in callsign order is IK8GGG.
        QCOMPARE(d->lblData1->text(), QStringLiteral("Record: 5\\6"));
        QCOMPARE(d->txtFields[CampoNominativo]->text(), QStringLiteral("IK8GGG"));
        // Plain navigation raises no message.
        QVERIFY(m_messaggi->messaggi.isEmpty());
    }

    // One row per activity. Creation mode is shown only for Inserisci, because that is where it
    // changes which buttons appear.
    void attivitaEPulsanti_data()
    {
        // Activity name as passed to ImpostaAttivita.
        QTest::addColumn<QString>("attivita");
        // Whether the window is in creation mode, where the callsign is fixed.
        QTest::addColumn<bool>("crea");
        // The Grid and Close buttons are always shown, so they are not listed in these letters.
        QTest::addColumn<QString>("mostrati");     // letters: U Aggiorna, E Elimina, A Aggiungi, N Annulla
        // Whether the ordinary boxes can be typed in.
        QTest::addColumn<bool>("modificabile");
        // Whether the navigation buttons are enabled. Only Elimina turns them off.
        QTest::addColumn<bool>("navigazione");
        QTest::newRow("Visualizza") << "Visualizza" << false << "" << false << true;
        // Inserisci outside creation mode has Aggiungi to start a new record.
        QTest::newRow("Inserisci") << "Inserisci" << false << "AN" << true << true;
        // Creation mode hides Aggiungi, leaving only the way back.
        QTest::newRow("Inserisci, creazione") << "Inserisci" << true << "N" << true << true;
        QTest::newRow("Aggiorna") << "Aggiorna" << false << "UN" << true << true;
        // Elimina shows only the data and Elimina, with no typing and no moving.
        QTest::newRow("Elimina") << "Elimina" << false << "EN" << false << false;
    }
    void attivitaEPulsanti()
    {
        QFETCH(QString, attivita);
        QFETCH(bool, crea);
        QFETCH(QString, mostrati);
        QFETCH(bool, modificabile);
        QFETCH(bool, navigazione);
        // Built by hand, not through ApriDettaglioSu, so that creation mode can be set before the
        // source and the activity.
        auto *d = new frmDettaglio;
        // The mode is set first because it decides whether the callsign box can be edited.
        d->CreaUtente(crea);
        // The source is set before the activity, and the boxes stay read-only until the activity
        // is set.
        d->ImpostaSorgente(sorgente());
        // without an activity nothing can be typed
        QVERIFY(d->txtFields[CampoCognome]->isReadOnly());
        // The activity decides which buttons are shown and whether the boxes are writable.
        d->ImpostaAttivita(attivita);
        // isVisible is false for a widget that was never shown, so the window must be shown before
        // the button checks.
        d->mostra();
        // Each action button is shown exactly when its letter is in the row's letter string.
        QCOMPARE(d->cmdUpdate->isVisible(), mostrati.contains('U'));
        QCOMPARE(d->cmdDelete->isVisible(), mostrati.contains('E'));
        QCOMPARE(d->cmdAdd->isVisible(), mostrati.contains('A'));
        QCOMPARE(d->cmdAnnulla->isVisible(), mostrati.contains('N'));
        // Grid and Close are there in every activity.
        QVERIFY(d->cmdGrid->isVisible());
        QVERIFY(d->cmdClose->isVisible());
        QCOMPARE(!d->txtFields[CampoCognome]->isReadOnly(), modificabile);
        // In creation mode the callsign stays read-only even though the rest can be edited.
        QCOMPARE(!d->txtFields[CampoNominativo]->isReadOnly(), modificabile && !crea);
        // The window's own answer and the state of the Next button must agree.
        QCOMPARE(d->navigazioneDisponibile(), navigazione);
        QCOMPARE(d->cmdSuccessivo->isEnabled(), navigazione);
        // The window reports back the activity it was given.
        QCOMPARE(d->attivita(), attivita);
        // a word that is no activity changes nothing
        d->ImpostaAttivita(QStringLiteral("Altro"));
        // The unknown activity "Altro" left the buttons as they were.
        QCOMPARE(d->cmdUpdate->isVisible(), mostrati.contains('U'));
        // The boxes also kept their read-only state.
        QCOMPARE(!d->txtFields[CampoCognome]->isReadOnly(), modificabile);
    }

    void visualizzaConUnSoloRecordNonNaviga()
    {
        // A single matching row turns navigation off, even in Visualizza.
        frmDettaglio *uno = apri(AttivitaVisualizza, QStringLiteral(" WHERE NOMINATIVO = ?"), {QStringLiteral("IK1EEE")});
        QVERIFY(!uno->navigazioneDisponibile());
        QVERIFY(!uno->cmdPrimo->isEnabled());
        // The only row matching IK1EEE is ROSSI PAOLO of Torino.
        QCOMPARE(uno->txtFields[CampoCognome]->text(), QStringLiteral("ROSSI"));
        // Two rows have surname ROSSI, IK0AAA and IK1EEE, so navigation comes back.
        frmDettaglio *due = apri(AttivitaVisualizza, QStringLiteral(" WHERE COGNOME = ?"), {QStringLiteral("ROSSI")});
        QVERIFY(due->navigazioneDisponibile());
        QCOMPARE(due->lblData1->text(), QStringLiteral("Record: 1\\2"));
    }

    // ---- postcode look-up ---------------------------------------------------------------------------

    void codicePostale_data()
    {
        // Town already in the box before the postcode is typed.
        QTest::addColumn<QString>("cittaPrima");
        // Province already in the box.
        QTest::addColumn<QString>("prPrima");
        // Locator already in the box.
        QTest::addColumn<QString>("qraPrima");
        // Postcode typed last.
        QTest::addColumn<QString>("cap");
        // Expected town, province and locator after the postcode.
        QTest::addColumn<QStringList>("dopo");   // CITTA, PR, QRA
        // All three are blank and 00100 belongs to the ROMA rows, so all three are filled from
        // them.
        QTest::newRow("tutti vuoti, CAP noto") << "" << "" << "" << "00100" << QStringList{"ROMA", "RM", "JN61FV"};
        // A postcode of four digits triggers no look-up.
        QTest::newRow("quattro cifre soltanto") << "" << "" << "" << "0010" << QStringList{"", "", ""};
        // A town the user wrote is kept; only the blank province and locator are filled.
        QTest::newRow("citta scritta resta") << "FIUMICINO" << "" << "" << "00100"
                                             << QStringList{"FIUMICINO", "RM", "JN61FV"};
        // With a blank left (the province) and a postcode that matches no row, the written town
        // and locator are cleared too.
        QTest::newRow("CAP ignoto svuota") << "ROMA" << "" << "JN61FV" << "99999" << QStringList{"", "", ""};
        // With no box blank, nothing is looked up or changed, whatever the postcode.
        QTest::newRow("nessun vuoto, nulla") << "ROMA" << "RM" << "JN61FV" << "99999"
                                             << QStringList{"ROMA", "RM", "JN61FV"};
    }
    // Types the three boxes, then the postcode, and checks what the postcode look-up put in them.
    void codicePostale()
    {
        QFETCH(QString, cittaPrima);
        QFETCH(QString, prPrima);
        QFETCH(QString, qraPrima);
        QFETCH(QString, cap);
        QFETCH(QStringList, dopo);
        // A text dump of the callbook, taken before the test, to prove nothing is written.
        const QString prima = test::ContenutoCallbook();
        // The window opens in Inserisci.
        frmDettaglio *d = apri(AttivitaInserisci);
        // Starts a blank new record, so each row begins from empty boxes.
        d->cmdAdd_Click();
        scrivi(d->txtFields[CampoCitta], cittaPrima);
        scrivi(d->txtFields[CampoPr], prPrima);
        scrivi(d->txtFields[CampoQra], qraPrima);
        // The postcode comes last so the look-up sees the three boxes as the row set them.
        scrivi(d->txtFields[CampoCap], cap);
        QCOMPARE((QStringList{d->txtFields[CampoCitta]->text(), d->txtFields[CampoPr]->text(), d->txtFields[CampoQra]->text()}),
                 dopo);
        // nothing is written until the record is saved
        QCOMPARE(test::ContenutoCallbook(), prima);
        // Annulla throws away the new record, so the callbook must still match the dump.
        d->cmdAnnulla_Click();
        QCOMPARE(test::ContenutoCallbook(), prima);
    }

    // Opens each editable activity over all six rows and checks that browsing alone changes
    // nothing in the archive.
    void sfogliareNonScriveMai()
    {
        // Records with blank town and locator share their postcode with complete ones: showing
        // them, in any activity, never fills or writes anything.
        rsUtente = ApriRecordUtente(dbArchivio(), QStringLiteral("IK0AAA"));
        const QString prima = test::ContenutoCallbook();
        // Besides the text dump, the archive file's bytes are fingerprinted, so even a write of
        // unchanged values would show.
        const QByteArray impronta = test::ImprontaFile(m_archivio->percorso());
        // Three activities, each in its own window.
        for (const QString &attivita : {AttivitaVisualizza, AttivitaAggiorna, AttivitaInserisci}) {
            frmDettaglio *d = apri(attivita);
            // Two laps: six Next moves from the first record reach the end and press once beyond
            // it, then First starts the lap again.
            for (int giro = 0; giro < 2; ++giro) {
                // Each record, IZ0HHH included, must show as unmodified even though its postcode
                // matches a complete ROMA row.
                for (int i = 0; i < 6; ++i) {
                    // A look-up filling blank boxes while a record is shown would mark it modified
                    // here.
                    QVERIFY(!d->modificato());
                    QVERIFY(d->muovi(frmDettaglio::Movimento::Successivo));
                }
                QVERIFY(d->muovi(frmDettaglio::Movimento::Primo));
            }
            // The last record is the one with postcode 00100 and no town.
            QVERIFY(d->muovi(frmDettaglio::Movimento::Ultimo));
            QCOMPARE(d->txtFields[CampoNominativo]->text(), QStringLiteral("IZ0HHH"));
            // Its town is still blank, so showing it filled nothing in.
            QCOMPARE(d->txtFields[CampoCitta]->text(), QString());
            // Close goes through, since nothing was changed.
            d->cmdClose_Click();
            // Nothing was saved on closing.
            QVERIFY(!d->salvato());
        }
        // Delivers anything the windows posted on closing before the archive is compared.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(test::ContenutoCallbook(), prima);
        QCOMPARE(test::ImprontaFile(m_archivio->percorso()), impronta);
        // Browsing raised no message.
        QVERIFY(m_messaggi->messaggi.isEmpty());
    }

    // ---- coordinates ----------------------------------------------------------------------------

    void coordinateDistanzaEBussola()
    {
        // The operator's locator, JN61FV, is the same as IK0BBB's.
        operatore(QStringLiteral("IK0AAA"));   // JN61FV
        // Only IK0BBB is in the source.
        frmDettaglio *d = apri(AttivitaAggiorna, QStringLiteral(" WHERE NOMINATIVO = ?"), {QStringLiteral("IK0BBB")});
        // JN61FV against itself
        QCOMPARE(d->Text1->text(), QStringLiteral("1"));
        // Bearing shown in degrees, minutes and seconds.
        QCOMPARE(d->Text2->text(), QStringLiteral("0°0'0\" N"));
        QCOMPARE(d->bearingIntero(), 0);
        // With a valid operator locator the compass shows the bearing.
        QCOMPARE(d->Bussola1->Modo(), int(Bussola::ModoBearing));
        QCOMPARE(d->Bussola1->Direzione(), 0);
        // The record's own coordinates are shown whether or not there is a distance.
        QVERIFY(!d->txtLatitudine->text().isEmpty());
        QVERIFY(!d->txtLongitudine->text().isEmpty());
        // another locator, typed in lower case: upper-cased, distance and bearing
        scrivi(d->txtFields[CampoQra], QStringLiteral("jn70fv"));
        // The box upper-cases the locator as it is typed.
        QCOMPARE(d->txtFields[CampoQra]->text(), QStringLiteral("JN70FV"));
        QString la, lo, lb, lob, km, bearing;
        // Expected values come from CalcolaDistanza itself; lb and lob are the coordinates of the
        // second locator, the record's.
        CalcolaDistanza(QStringLiteral("JN61FV"), QStringLiteral("JN70FV"), la, lo, lb, lob, km, bearing);
        // Distance in km.
        QCOMPARE(d->Text1->text(), km);
        QCOMPARE(d->Text2->text(), bearing);
        QCOMPARE(d->txtLatitudine->text(), lb);
        // The compass takes the bearing text rounded to whole degrees.
        QCOMPARE(d->Bussola1->Direzione(), GradiInteri(bearing));
        // JN70 lies east and a little south of JN61, so the bearing falls between 90 and 180.
        QVERIFY(d->bearingIntero() > 90 && d->bearingIntero() < 180);
        // five characters: no coordinates, compass without bearing
        QTest::keyClick(d->txtFields[CampoQra], Qt::Key_Backspace);
        QCOMPARE(d->txtLatitudine->text(), QString());
        QCOMPARE(d->txtLongitudine->text(), QString());
        QCOMPARE(d->Text1->text(), QString());
        QCOMPARE(d->Text2->text(), QString());
        // Without a usable record locator the compass changes mode and points at 0.
        QCOMPARE(d->Bussola1->Modo(), int(Bussola::ModoSenzaLocator));
        QCOMPARE(d->Bussola1->Direzione(), 0);
        // not a locator at all
        scrivi(d->txtFields[CampoQra], QStringLiteral("ZZ99ZZ"));
        QCOMPARE(d->txtLatitudine->text(), QString());
        // Annulla drops the edited locator, so IK0BBB keeps JN61FV in the archive.
        d->cmdAnnulla_Click();
    }

    void senzaLocatorDellOperatoreNienteDistanza()
    {
        // Three unusable operator locators: none at all, "ZZ12", and "JN61F " (six characters, of
        // which a blank).
        for (const QString &locator : {QString(), QStringLiteral("ZZ12"), QStringLiteral("JN61F ")}) {
            // An empty value is stored as NULL, not as an empty string.
            dbArchivio().esegui(QStringLiteral("UPDATE VELMORIN SET QRA = ? WHERE NOMINATIVO = 'IK0CCC'"),
                                {locator.isEmpty() ? QVariant() : QVariant(locator)});
            // The operator is read again after each change, so the new locator takes effect.
            operatore(QStringLiteral("IK0CCC"));
            frmDettaglio *d = apri(AttivitaVisualizza, QStringLiteral(" WHERE NOMINATIVO = ?"), {QStringLiteral("IK8GGG")});
            // IK8GGG's own coordinates still appear; only the distance and bearing go.
            QVERIFY(!d->txtLatitudine->text().isEmpty());
            QCOMPARE(d->Text1->text(), QString());
            QCOMPARE(d->Text2->text(), QString());
            // The compass also changes mode when the operator has no usable locator.
            QCOMPARE(d->Bussola1->Modo(), int(Bussola::ModoSenzaLocator));
            // Each window is closed before the next locator is tried.
            delete d;
        }
        // a locator with blanks around it is the operator's locator all the same
        dbArchivio().esegui(QStringLiteral("UPDATE VELMORIN SET QRA = ' jn61fv ' WHERE NOMINATIVO = 'IK0CCC'"));
        // Read again so the window sees the operator's new locator.
        operatore(QStringLiteral("IK0CCC"));
        frmDettaglio *d = apri(AttivitaVisualizza, QStringLiteral(" WHERE NOMINATIVO = ?"), {QStringLiteral("IK0AAA")});
        // The trimmed operator locator equals IK0AAA's JN61FV, so the distance shown is 1 km.
        QCOMPARE(d->Text1->text(), QStringLiteral("1"));
        QCOMPARE(d->Bussola1->Modo(), int(Bussola::ModoBearing));
        // Puts IK0CCC back without a locator.
        dbArchivio().esegui(QStringLiteral("UPDATE VELMORIN SET QRA = NULL WHERE NOMINATIVO = 'IK0CCC'"));
    }

    // ---- saving ---------------------------------------------------------------------------------

    void unDuplicatoNonSalvaETieneIDati()
    {
        // Text dump of the callbook, taken before anything is typed.
        const QString prima = test::ContenutoCallbook();
        // Opens on the six rows in Inserisci.
        frmDettaglio *d = apri(AttivitaInserisci);
        // Starts the new record whose save will be refused.
        d->cmdAdd_Click();
        // Lower case, still a duplicate of IK0AAA.
        scrivi(d->txtFields[CampoNominativo], QStringLiteral("ik0aaa"));
        // A surname, so the record has data to save.
        scrivi(d->txtFields[CampoCognome], QStringLiteral("DOPPIO"));
        // saving before a new record: refused
        d->cmdAdd_Click();
        // The duplicate message.
        QCOMPARE(m_messaggi->ultimoTesto(), QStringLiteral("OM già presente in archivio!"));
        // The duplicate message has the information icon.
        QCOMPARE(m_messaggi->messaggi.last().icona, int(vbInformation));
        QCOMPARE(test::ContenutoCallbook(), prima);
        // The typed text is kept exactly, lower case included, after the refusal.
        QCOMPARE(d->txtFields[CampoNominativo]->text(), QStringLiteral("ik0aaa"));
        QCOMPARE(d->txtFields[CampoCognome]->text(), QStringLiteral("DOPPIO"));
        // The window is still on an unsaved new record.
        QVERIFY(d->nuovoRecord() && d->modificato());
        // moving: refused, the window stays on the typed record
        QVERIFY(!d->muovi(frmDettaglio::Movimento::Primo));
        QCOMPARE(d->txtFields[CampoCognome]->text(), QStringLiteral("DOPPIO"));
        // closing: refused, the window stays
        QPointer<frmDettaglio> vivo(d);
        // close() returns false because closing also tries to save and is refused.
        QVERIFY(!d->close());
        // The window still exists and is still on screen.
        QVERIFY(vivo && d->isVisible());
        // One refusal message each for Aggiungi, the move and the close.
        QCOMPARE(m_messaggi->messaggi.size(), 3);
        QCOMPARE(test::ContenutoCallbook(), prima);
        // an empty callsign is refused, in Italian
        scrivi(d->txtFields[CampoNominativo], QStringLiteral("   "));
        // The move tries to save the blank callsign, and the save is refused.
        QVERIFY(!d->muovi(frmDettaglio::Movimento::Primo));
        // The text MessaggioSalvataggio gives for engine error 19 with "NOMINATIVO vuoto".
        QCOMPARE(m_messaggi->ultimoTesto(), QStringLiteral("Il NOMINATIVO è obbligatorio: il record non è stato salvato."));
        QCOMPARE(test::ContenutoCallbook(), prima);
        // corrected, it is saved (callsign trimmed, capitals) and the close goes through
        bool finito = false, salvato = false;
        // finished carries whether the window's record was saved.
        connect(d, &frmDettaglio::finished, this, [&](bool s) {
            finito = true;
            salvato = s;
        });
        // The leading blank is trimmed and the letters upper-cased when the record is saved.
        scrivi(d->txtFields[CampoNominativo], QStringLiteral(" iq1nw"));
        // Close saves the corrected record, then finishes.
        d->cmdClose_Click();
        // The window finished and reported the record as saved.
        QVERIFY(finito && salvato);
        // The window gives back the callsign as it was stored.
        QCOMPARE(d->nominativoSalvato(), QStringLiteral("IQ1NW"));
        // The new row holds the surname that was typed.
        QCOMPARE(test::ContaRighe(QStringLiteral("NOMINATIVO = 'IQ1NW' AND COGNOME = 'DOPPIO'")), 1);
        // Removed again so later tests still see the six rows.
        dbArchivio().esegui(QStringLiteral("DELETE FROM VELMORIN WHERE NOMINATIVO = 'IQ1NW'"));
    }

    void aggiornareUnNominativoEsistenteERifiutato()
    {
        // Text dump of the callbook, taken before the rename.
        const QString prima = test::ContenutoCallbook();
        // Opens on the six rows in Aggiorna.
        frmDettaglio *d = apri(AttivitaAggiorna);
        // Moves to the second record, IK0BBB.
        QVERIFY(d->muovi(frmDettaglio::Movimento::Successivo));
        QCOMPARE(d->txtFields[CampoNominativo]->text(), QStringLiteral("IK0BBB"));
        // Renames IK0BBB to a callsign already in the archive.
        scrivi(d->txtFields[CampoNominativo], QStringLiteral("IK0AAA"));
        // The rename is saved with Aggiorna, and the archive refuses it.
        d->cmdUpdate_Click();
        QCOMPARE(m_messaggi->ultimoTesto(), QStringLiteral("OM già presente in archivio!"));
        // A move is refused too, because it would first save the same rename.
        QVERIFY(!d->muovi(frmDettaglio::Movimento::Successivo));
        QCOMPARE(d->txtFields[CampoNominativo]->text(), QStringLiteral("IK0AAA"));
        // The window stays on record 2.
        QCOMPARE(d->lblData1->text(), QStringLiteral("Record: 2\\6"));
        QCOMPARE(test::ContenutoCallbook(), prima);
        // Annulla discards the rename.
        d->cmdAnnulla_Click();
        QCOMPARE(test::ContenutoCallbook(), prima);
    }

    void unaRigaEliminataAltroveSiLeggeEliminata()
    {
        // A row made only for this test, with callsign and surname.
        test::InserisciRiga({"IQ2TMP", "TEMPORANEO", "", "", "", "", "", "", "", "", "", ""});
        // The window covers only the temporary row.
        frmDettaglio *d = apri(AttivitaAggiorna, QStringLiteral(" WHERE COGNOME = ?"), {QStringLiteral("TEMPORANEO")});
        QCOMPARE(d->txtFields[CampoNominativo]->text(), QStringLiteral("IQ2TMP"));
        // an edit in progress when the row goes: the typed data stays until the user saves, then
        // the loss is told once and the window closes
        scrivi(d->txtFields[CampoNome], QStringLiteral("PIERO"));
        // Deleted behind the window's back, straight through the archive.
        dbArchivio().esegui(QStringLiteral("DELETE FROM VELMORIN WHERE NOMINATIVO = 'IQ2TMP'"));
        // The window gets to see the deletion.
        QCoreApplication::sendPostedEvents();
        // The edit in progress is kept even though its row is gone.
        QCOMPARE(d->txtFields[CampoNome]->text(), QStringLiteral("PIERO"));
        QPointer<frmDettaglio> vivo(d);
        // The save finds the row gone: one message, and the window closes.
        d->cmdUpdate_Click();
        // The message names the row and says the edit is lost.
        QCOMPARE(m_messaggi->ultimoTesto(),
                 QStringLiteral("Il record IQ2TMP è stato eliminato da un'altra finestra.\rLe modifiche non salvate di "
                                "questa finestra vanno perse."));
        // Only one message, the loss.
        QCOMPARE(m_messaggi->messaggi.size(), 1);
        // The row is not brought back.
        QCOMPARE(test::ContaRighe(QStringLiteral("NOMINATIVO = 'IQ2TMP'")), 0);
        // The window asked for deferred deletion; delivering those events destroys it.
        QCoreApplication::processEvents();
        // Delivers the deferred deletion itself.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The window no longer exists.
        QVERIFY(!vivo);

        // shown and not edited: it reads as deleted
        test::InserisciRiga({"IQ2TMP", "TEMPORANEO", "", "", "", "", "", "", "", "", "", ""});
        // This time the window only shows the row and nothing is typed.
        d = apri(AttivitaVisualizza, QStringLiteral(" WHERE COGNOME = ?"), {QStringLiteral("TEMPORANEO")});
        // Deleted again, behind the window's back.
        dbArchivio().esegui(QStringLiteral("DELETE FROM VELMORIN WHERE NOMINATIVO = 'IQ2TMP'"));
        // The window gets to see the deletion.
        QCoreApplication::sendPostedEvents();
        // An unedited window clears its boxes instead.
        QCOMPARE(d->txtFields[CampoNominativo]->text(), QString());
        QCOMPARE(d->txtFields[CampoCognome]->text(), QString());
        // The count falls to 0.
        QCOMPARE(d->lblData1->text(), QStringLiteral("Record: 0\\0"));
    }

    void unaRigaAggiuntaEntraNelSuoInsieme()
    {
        // Only IK1EEE has province TO.
        frmDettaglio *d = apri(AttivitaInserisci, QStringLiteral(" WHERE PR = ?"), {QStringLiteral("TO")});
        QCOMPARE(d->lblData1->text(), QStringLiteral("Record: 1\\1"));
        // Aggiungi starts a new record.
        d->cmdAdd_Click();
        // A new record stands at position 0 and does not count until saved.
        QCOMPARE(d->lblData1->text(), QStringLiteral("Record: 0\\1"));
        scrivi(d->txtFields[CampoNominativo], QStringLiteral("IQ1TOR"));
        // The surname is typed in mixed case.
        scrivi(d->txtFields[CampoCognome], QStringLiteral("Cavour"));
        // Province TO makes the new row match the window's filter.
        scrivi(d->txtFields[CampoPr], QStringLiteral("TO"));
        // Moving saves the new row, which joins the set.
        QVERIFY(d->muovi(frmDettaglio::Movimento::Ultimo));
        // IQ1TOR sorts after IK1EEE, so Last lands on it.
        QCOMPARE(d->txtFields[CampoNominativo]->text(), QStringLiteral("IQ1TOR"));
        // The surname was upper-cased on saving.
        QCOMPARE(d->txtFields[CampoCognome]->text(), QStringLiteral("CAVOUR"));
        // The saved row counts now, two records in all.
        QCOMPARE(d->lblData1->text(), QStringLiteral("Record: 2\\2"));
        // The window reports the record as saved.
        QVERIFY(d->salvato());
        // The window gives back the saved callsign.
        QCOMPARE(d->nominativoSalvato(), QStringLiteral("IQ1TOR"));
        // Removed again so later tests still see the six rows.
        dbArchivio().esegui(QStringLiteral("DELETE FROM VELMORIN WHERE NOMINATIVO = 'IQ1TOR'"));
    }

    void dueFinestreSullaStessaSorgente()
    {
        // One source object, handed to both windows.
        const auto s = sorgente();
        // Window A can edit.
        frmDettaglio *a = ApriDettaglioSu(s, QStringLiteral("A"), AttivitaAggiorna);
        // Window B only shows.
        frmDettaglio *b = ApriDettaglioSu(s, QStringLiteral("B"), AttivitaVisualizza);
        // The position belongs to the source, so a move in A moves B too.
        QVERIFY(a->muovi(frmDettaglio::Movimento::Ultimo));
        // B now shows the last record, IZ0HHH.
        QCOMPARE(b->txtFields[CampoNominativo]->text(), QStringLiteral("IZ0HHH"));
        QCOMPARE(b->lblData1->text(), QStringLiteral("Record: 6\\6"));
        // A types a phone number.
        scrivi(a->txtFields[CampoTel], QStringLiteral("0612"));
        // A saves the phone number with Aggiorna.
        a->cmdUpdate_Click();
        // B shows the value A saved.
        QCOMPARE(b->txtFields[CampoTel]->text(), QStringLiteral("0612"));
        // Moving in B moves A as well.
        QVERIFY(b->muovi(frmDettaglio::Movimento::Primo));
        QCOMPARE(a->txtFields[CampoNominativo]->text(), QStringLiteral("IK0AAA"));
        // Puts IZ0HHH's phone back.
        dbArchivio().esegui(QStringLiteral("UPDATE VELMORIN SET TEL = NULL WHERE NOMINATIVO = 'IZ0HHH'"));
        // "&Griglia": a grid on the same data control
        a->cmdGrid_Click();
        // Only this grid is open.
        QCOMPARE(finestreGriglia().size(), 1);
        QCOMPARE(finestreGriglia().first()->sorgente(), s);
        // The grid's caption.
        QCOMPARE(finestreGriglia().first()->didascalia(), QStringLiteral("A Grid"));
    }

    // ---- deleting ---------------------------------------------------------------------------------

    void eliminaProtettaEUltimoRecord()
    {
        // The operator is IK0AAA.
        operatore(QStringLiteral("IK0AAA"));
        // Text dump of the callbook, taken before any deletion.
        const QString prima = test::ContenutoCallbook();
        // Opens on the six rows in Elimina.
        frmDettaglio *d = apri(AttivitaElimina);
        // The window starts on the operator's own record.
        QCOMPARE(d->txtFields[CampoNominativo]->text(), QStringLiteral("IK0AAA"));
        // Deleting the operator's own record is refused.
        d->cmdDelete_Click();
        // The refusal message.
        QCOMPARE(m_messaggi->ultimoTesto(),
                 QStringLiteral("Impossibile ELIMINARE l'utente utilizzatore.\rPrima è necessario modificarlo!"));
        // The operator's record is still there.
        QCOMPARE(test::ContenutoCallbook(), prima);

        // First of two rows made only to be deleted.
        test::InserisciRiga({"IQ3UNO", "PROVVISORIO", "", "", "", "", "", "", "", "", "", ""});
        // Second row, same surname.
        test::InserisciRiga({"IQ3DUE", "PROVVISORIO", "", "", "", "", "", "", "", "", "", ""});
        // The window covers only the two new rows.
        d = apri(AttivitaElimina, QStringLiteral(" WHERE COGNOME = ?"), {QStringLiteral("PROVVISORIO")});
        bool finito = false;
        // Records whether the window finished.
        connect(d, &frmDettaglio::finished, this, [&] { finito = true; });
        // Lets the test tell whether the window still exists.
        QPointer<frmDettaglio> vivo(d);
        // IQ3DUE sorts before IQ3UNO, so it comes first.
        QCOMPARE(d->txtFields[CampoNominativo]->text(), QStringLiteral("IQ3DUE"));
        // Deletes the first of the two rows.
        d->cmdDelete_Click();
        // One of the two rows is left.
        QCOMPARE(test::ContaRighe(QStringLiteral("COGNOME = 'PROVVISORIO'")), 1);
        // With a row left, the window stays and shows that row.
        QVERIFY(vivo);
        QCOMPARE(d->txtFields[CampoNominativo]->text(), QStringLiteral("IQ3UNO"));
        // Deletes the last row in the window's set.
        d->cmdDelete_Click();
        // None of the two rows is left.
        QCOMPARE(test::ContaRighe(QStringLiteral("COGNOME = 'PROVVISORIO'")), 0);
        // With its set empty, the window finishes.
        QVERIFY(finito);
        // The window asked for deferred deletion; delivering it destroys the window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The window no longer exists.
        QVERIFY(!vivo);
        // The archive is back to the six starting rows.
        QCOMPARE(test::ContenutoCallbook(), prima);
    }

    // ---- creation mode and the openers waiting ------------------------------------------------------

    void creazioneConIlSoloNominativo()
    {
        // Text dump of the callbook, taken before the window opens.
        const QString prima = test::ContenutoCallbook();
        // Creation mode starts from the callsign alone and does not let it be changed.
        frmDettaglio *d = ApriDettaglioCreazione(QStringLiteral("IQ5NEW"));
        // The creation caption.
        QCOMPARE(d->windowTitle(), QStringLiteral("Inserimento Utente non in archivio"));
        // The callsign given is in its box.
        QCOMPARE(d->txtFields[CampoNominativo]->text(), QStringLiteral("IQ5NEW"));
        // The callsign box is read-only.
        QVERIFY(d->txtFields[CampoNominativo]->isReadOnly());
        // no new record in creation mode; the way back is there
        QVERIFY(!d->cmdAdd->isVisible() && d->cmdAnnulla->isVisible());
        bool finito = false;
        // Records whether the window finished.
        connect(d, &frmDettaglio::finished, this, [&] { finito = true; });
        // only the callsign: "&Chiudi" asks for the data
        QVERIFY(!d->ChiudiForm());
        // The refusal message.
        QCOMPARE(m_messaggi->ultimoTesto(), QStringLiteral("Dati inseriti non validi!"));
        // The refusal has the critical icon.
        QCOMPARE(m_messaggi->messaggi.last().icona, int(vbCritical));
        // Focus goes to the first blank box, COGNOME, as PrimoCampoVuoto finds the first empty
        // index.
        QCOMPARE(d->focusWidget(), d->txtFields[CampoCognome]);
        // The window stays open.
        QVERIFY(d->isVisible());
        // The opener is not told anything.
        QVERIFY(!finito);
        // Nothing was written by the refused close.
        QCOMPARE(test::ContenutoCallbook(), prima);
        // a callsign-only record saved by a move goes again at the close
        QVERIFY(d->muovi(frmDettaglio::Movimento::Primo));
        // The callsign-only row is in the archive.
        QCOMPARE(test::ContaRighe(QStringLiteral("NOMINATIVO = 'IQ5NEW'")), 1);
        // Closing still finds the data incomplete, refuses, and removes the row the move wrote.
        QVERIFY(!d->ChiudiForm());
        // The callbook is back as it was.
        QCOMPARE(test::ContenutoCallbook(), prima);
        // The window keeps its callsign.
        QCOMPARE(d->txtFields[CampoNominativo]->text(), QStringLiteral("IQ5NEW"));
        // completed, it closes with the record saved
        scrivi(d->txtFields[CampoCognome], QStringLiteral("NUOVO"));
        // Close now saves the completed record.
        d->cmdClose_Click();
        // The window finished.
        QVERIFY(finito);
        // The completed row is in the archive.
        QCOMPARE(test::ContaRighe(QStringLiteral("NOMINATIVO = 'IQ5NEW' AND COGNOME = 'NUOVO'")), 1);
        // Removed again so later tests still see the six rows.
        dbArchivio().esegui(QStringLiteral("DELETE FROM VELMORIN WHERE NOMINATIVO = 'IQ5NEW'"));
    }

    void ogniAttesaFinisceConLaSuaFinestra()
    {
        // Collects each window's outcome: a letter, 1 or 0 for saved, and for A the callsign it
        // saved.
        QStringList esiti;
        // First creation window.
        frmDettaglio *a = ApriDettaglioCreazione(QStringLiteral("IQ6AAA"));
        // Second creation window.
        frmDettaglio *b = ApriDettaglioCreazione(QStringLiteral("IQ6BBB"));
        // A's handler also reads the saved callsign from A.
        connect(a, &frmDettaglio::finished, this, [&, a](bool s) { esiti << "A" + QString::number(s) + a->nominativoSalvato(); });
        // B's handler records only whether it saved.
        connect(b, &frmDettaglio::finished, this, [&](bool s) { esiti << "B" + QString::number(s); });
        // an unrelated detail window coming and going releases nobody
        frmDettaglio *altra = apri(AttivitaVisualizza);
        // Closes the unrelated window.
        altra->cmdClose_Click();
        // Destroys the closed window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Neither A nor B reported anything.
        QVERIFY(esiti.isEmpty());
        // Fills A's missing surname.
        scrivi(a->txtFields[CampoCognome], QStringLiteral("PRIMO"));
        // Closing A saves its record.
        a->cmdClose_Click();
        // QString::number(true) gives "1", so a saved close reads "A1" and then the callsign.
        QCOMPARE(esiti, QStringList{"A1IQ6AAA"});
        // the other goes without closing (its main window ending): its opener learns it too
        delete b;
        // B's outcome arrives as "B0".
        QCOMPARE(esiti, (QStringList{"A1IQ6AAA", "B0"}));
        // Removes A's row so later tests still see the six rows.
        dbArchivio().esegui(QStringLiteral("DELETE FROM VELMORIN WHERE NOMINATIVO = 'IQ6AAA'"));
    }

    void laFineDelProgrammaScriveIlRecordDigitato()
    {
        // Counts the calls to the program-end step.
        int fine = 0;
        // The previous end step is kept and put back when the test ends.
        const auto finePrecedente = impostaFineProgramma([&] { ++fine; });
        // The detail window opens inside this main window's MDI area.
        QPointer<frmMain> principale = new frmMain();
        // The main window is shown.
        principale->show();
        // a record typed and not yet saved when the program ends is written, as by any close
        frmDettaglio *d = apri(AttivitaAggiorna);
        // The detail window is the main window's only subwindow.
        QCOMPARE(principale->mdiArea()->subWindowList().size(), 1);
        // Types a phone number and does not save it.
        scrivi(d->txtFields[CampoTel], QStringLiteral("06 1234"));
        // Ending the program closes the window, which saves the typed phone.
        ChiudiApplicazione();
        // The program-end step ran once.
        QCOMPARE(fine, 1);
        // The typed phone was written.
        QCOMPARE(test::ContaRighe(QStringLiteral("NOMINATIVO = 'IK0AAA' AND TEL = '06 1234'")), 1);
        // Puts IK0AAA's phone back.
        dbArchivio().esegui(QStringLiteral("UPDATE VELMORIN SET TEL = NULL WHERE NOMINATIVO = 'IK0AAA'"));
        // Destroys the first main window.
        delete principale.data();

        // refused by the archive: the program goes on and the window keeps what was typed
        const QString prima = test::ContenutoCallbook();
        // A second main window.
        principale = new frmMain();
        // The second main window is shown.
        principale->show();
        // Opens on the six rows in Inserisci.
        d = apri(AttivitaInserisci);
        // Starts a new record.
        d->cmdAdd_Click();
        // A callsign already in the archive.
        scrivi(d->txtFields[CampoNominativo], QStringLiteral("IK0BBB"));
        // A surname, so the record has data to save.
        scrivi(d->txtFields[CampoCognome], QStringLiteral("DOPPIO"));
        // The save of the duplicate fails, so the main window refuses to close.
        QVERIFY(!principale->close());
        // The program-end step did not run.
        QCOMPARE(fine, 1);
        // The program is no longer closing.
        QVERIFY(!ApplicazioneInChiusura());
        // The duplicate message.
        QCOMPARE(m_messaggi->ultimoTesto(), QStringLiteral("OM già presente in archivio!"));
        // The typed surname is kept.
        QCOMPARE(d->txtFields[CampoCognome]->text(), QStringLiteral("DOPPIO"));
        // Nothing was written.
        QCOMPARE(test::ContenutoCallbook(), prima);
        // Annulla discards the new record.
        d->cmdAnnulla_Click();
        // With nothing left to save, the main window closes.
        QVERIFY(principale->close());
        // The program-end step ran a second time.
        QCOMPARE(fine, 2);
        QCOMPARE(test::ContenutoCallbook(), prima);
        // Destroys the second main window.
        delete principale.data();
        // Puts back the program-end step saved at the start.
        impostaFineProgramma(finePrecedente);
    }

    void annullaScartaEChiude()
    {
        // Text dump of the callbook, taken before the edit.
        const QString prima = test::ContenutoCallbook();
        // Opens on the six rows in Aggiorna.
        frmDettaglio *d = apri(AttivitaAggiorna);
        // Lets the test tell whether the window still exists.
        QPointer<frmDettaglio> vivo(d);
        // Types a name that must not be saved.
        scrivi(d->txtFields[CampoNome], QStringLiteral("SCARTATO"));
        // Annulla discards the edit and closes the window without saving.
        d->cmdAnnulla_Click();
        // Destroys the window that asked for deferred deletion.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The window no longer exists.
        QVERIFY(!vivo);
        // The edit was not written.
        QCOMPARE(test::ContenutoCallbook(), prima);
    }

    // ---- rules without a window -------------------------------------------------------------------

    void regoleSenzaFinestra()
    {
        // Values go in field order, the callsign at index 2; a callsign alone is not enough.
        QVERIFY(!VerificaDati({"", "", "IQ0X", "", "", "", "", "", "", "", "", ""}));
        // The callsign plus an e-mail is accepted.
        QVERIFY(VerificaDati({"", "", "IQ0X", "", "", "", "", "", "", "", "", "a@b"}));
        // A surname of blanks counts as empty.
        QVERIFY(!VerificaDati({"  ", "", "IQ0X", "", "", "", "", "", "", "", "", ""}));
        // Returns the index of the first empty value, here 1.
        QCOMPARE(PrimoCampoVuoto({"A", "", "IQ0X"}), 1);
        // Returns -1 when every value is filled.
        QCOMPARE(PrimoCampoVuoto({"A", "B"}), -1);
        // A duplicate gets the fixed duplicate text.
        QCOMPARE(MessaggioSalvataggio(DbError(ErrDuplicato, "x")), QStringLiteral("OM già presente in archivio!"));
        // Engine error 19 about an empty NOMINATIVO gets the callsign text.
        QCOMPARE(MessaggioSalvataggio(DbError(19, "NOMINATIVO vuoto")),
                 QStringLiteral("Il NOMINATIVO è obbligatorio: il record non è stato salvato."));
        // anything else: a sentence, the engine's number and text on a line of details
        QCOMPARE(MessaggioSalvataggio(DbError(13, "database or disk is full")),
                 QStringLiteral("Il record non è stato salvato: l'archivio non lo ha accettato.\r"
                                "Dettagli: errore 13, database or disk is full"));
        // An empty locator is accepted, since the field may be left blank.
        QVERIFY(LocatorAccettabile(QString()));
        // Lower case is accepted.
        QVERIFY(LocatorAccettabile(QStringLiteral("jn61fv")));
        // Four characters are accepted.
        QVERIFY(LocatorAccettabile(QStringLiteral("JN61")));
        // "ZZ99" is rejected.
        QVERIFY(!LocatorAccettabile(QStringLiteral("ZZ99")));
        // Three characters are rejected.
        QVERIFY(!LocatorAccettabile(QStringLiteral("JN6")));
        // Only the blank town and locator are filled from the ROMA rows; the given province "XX"
        // is kept.
        const EsitoCap e = CercaCap(dbArchivio(), QStringLiteral("00100"), QString(), QStringLiteral("XX"), QString());
        // The look-up ran.
        QVERIFY(e.eseguita);
        // The town comes from the ROMA rows.
        QCOMPARE(e.citta, QStringLiteral("ROMA"));
        // The province given is kept.
        QCOMPARE(e.pr, QStringLiteral("XX"));
        // The locator comes from the ROMA rows.
        QCOMPARE(e.qra, QStringLiteral("JN61FV"));
        // a value as a value, not SQL
        QVERIFY(!CercaCap(dbArchivio(), QStringLiteral("0' O"), QString(), QString(), QString()).eseguita);
        // The quotes are matched as part of the postcode, so the look-up finds no row and the town
        // stays blank.
        QCOMPARE(CercaCap(dbArchivio(), QStringLiteral("'OR'1"), QString(), QString(), QString()).citta, QString());
        // No operator has been loaded in this test yet.
        QVERIFY(!OperatoreProtetto(QStringLiteral("IK0AAA")));   // no operator
        // Loads IK0AAA as the operator.
        operatore(QStringLiteral("IK0AAA"));
        // The operator's own record is protected.
        QVERIFY(OperatoreProtetto(QStringLiteral("IK0AAA")));
        // The match ignores surrounding blanks and case.
        QVERIFY(OperatoreProtetto(QStringLiteral(" ik0aaa ")));
        // Other records are not protected.
        QVERIFY(!OperatoreProtetto(QStringLiteral("IK0BBB")));
        // The operator's locator is read from the loaded operator row.
        QCOMPARE(LocatorOperatore(), QStringLiteral("JN61FV"));
    }
};

// A full application, not a GUI-less one, because the tests build and show widgets.
QTEST_MAIN(TestDettaglio)
#include "test_dettaglio.moc"
