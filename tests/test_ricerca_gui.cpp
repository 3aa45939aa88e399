// The question dialog and the advanced search window, with the searches they start.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "platform/gui/MultiControl.h"
#include "records/gui/AperturaRecord.h"
#include "search/gui/Selezione.h"
#include "search/gui/XInput.h"
#include "search/gui/frmAdvSearch.h"
#include "startup/Modulo1.h"
#include "support/Supporto.h"

using namespace vel;
using namespace vel::gui;

namespace {

using Colonna = QVector<QVariant>;

// One column of three values whose last is Null, to check that a Null cell becomes an empty item.
Matrice unaColonna() { return {Colonna{QStringLiteral("BOLOGNA"), QStringLiteral("ROMA"), QVariant()}}; }
// Codes and names in two parallel columns: the list shows the names and answers the code at the
// same position.
Matrice dueColonne()
{
    return {Colonna{QStringLiteral("MI"), QStringLiteral("RM"), QStringLiteral("TO")},
            Colonna{QStringLiteral("Milano"), QStringLiteral("Roma"), QStringLiteral("Torino")}};
}

// Counts the times a widget is shown.
class ContaComparse : public QObject {
public:
    // Number of Show events seen so far.
    int volte = 0;
    // Only counts; returning false lets every event reach the widget as usual.
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Show)
            ++volte;
        return false;
    }
};

// Runs `azione` on the question dialog once it is on screen (the next modal window).
void quandoAperto(std::function<void(XInput &)> azione)
{
    // A zero timer fires once the event loop runs again, which is inside the modal dialog's own
    // loop, so this must be called before the call that opens the dialog.
    QTimer::singleShot(0, [azione] {
        // The question dialog is expected to be the active modal widget when the timer fires.
        auto *d = qobject_cast<XInput *>(QApplication::activeModalWidget());
        QVERIFY(d);
        azione(*d);
    });
}

} // namespace

// Drives the real question dialog and the advanced search window, with the opening of grids and
// details replaced by hooks that only record them.
class TestRicercaGui : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ArchivioProva> m_archivio;
    // Recreated in init so each test reads only its own messages.
    std::unique_ptr<test::RegistroMessaggi> m_messaggi;
    // Each grid the search asked for: its query and description.
    QList<QPair<QueryParametrica, QString>> m_griglie;
    QList<QPair<QString, QString>> m_dettagli;   // callsign, activity

private slots:
    // Creates the archive with four rows and installs the recording hooks, which stay until
    // cleanupTestCase.
    void initTestCase()
    {
        m_archivio = std::make_unique<test::ArchivioProva>(0);
        const char *righe[][5] = {{"I0AAA", "ROSSI", "MARIO", "ROMA", "RM"},
                                  {"IK0BBB", "ROSSI", "ANNA", "ROMA", "RM"},
                                  {"IW1CCC", "D'ANGELO", "LUCA", "TORINO", "TO"},
                                  {"IZ2DDD", "BIANCHI", "GIULIA", "MILANO", "MI"}};
        for (const auto &r : righe)
            dbArchivio().esegui(
                QStringLiteral("INSERT INTO VELMORIN (NOMINATIVO, COGNOME, NOME, CITTA, PR) VALUES (?, ?, ?, ?, ?)"),
                {QString::fromUtf8(r[0]), QString::fromUtf8(r[1]), QString::fromUtf8(r[2]), QString::fromUtf8(r[3]),
                 QString::fromUtf8(r[4])});
        // Records grids instead of opening them, like the detail hook below.
        aperturaFinestre().ApriGriglia = [this](const QueryParametrica &q, const QString &d) { m_griglie.append({q, d}); };
        aperturaFinestre().ApriDettaglio = [this](std::shared_ptr<SorgenteDati> s, const QString &, const QString &a) {
            // Column 0 of the data source is the callsign.
            m_dettagli.append({s->rs()->text(0), a});
        };
    }
    // Restores the default opening hooks, then drops the message log and the archive.
    void cleanupTestCase()
    {
        aperturaFinestre() = aperturaPredefinita();
        m_messaggi.reset();
        m_archivio.reset();
    }
    // Resets messages, recorded openings and the activity before each test.
    void init()
    {
        m_messaggi.reset();
        m_messaggi = std::make_unique<test::RegistroMessaggi>();
        m_griglie.clear();
        m_dettagli.clear();
        AttivitaDettaglio = QStringLiteral("Visualizza");
    }

    // ---- the question dialog --------------------------------------------------------------

    void senzaListaUnaCasellaDiMaxChar()
    {
        // A dialog without a list: the check box is hidden and the text box takes at most MaxChar
        // characters.
        XInput d;
        d.ImpostaValori(std::nullopt);
        // Six characters at most, so typing "IK1ABCDEF" keeps "IK1ABC".
        d.MaxChar(6);
        QVERIFY(d.Check1->isHidden());
        QCOMPARE(d.MCont1->controlType(), int(MultiControl::CasellaTesto));
        QVERIFY(d.MCont1->etichetta()->isHidden());
        QTest::keyClicks(d.MCont1->casellaTesto(), QStringLiteral("IK1ABCDEF"));
        // OK_Click stores the answer in RispostaInput and accepts the dialog.
        d.OK_Click();
        QCOMPARE(RispostaInput, QStringLiteral("IK1ABC"));
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.OK->text(), QStringLiteral("Ok"));
        QCOMPARE(d.Annulla->text(), QStringLiteral("Annulla"));
        QCOMPARE(d.SSPanel1->text(), QStringLiteral("Caricamento dati. Attendere ..."));
    }

    void laRispostaComeScritta_data()
    {
        // Each row is typed as is and must come back exactly as typed.
        QTest::addColumn<QString>("scritto");
        QTest::newRow("un apostrofo") << QStringLiteral("D'ANGELO");
        // Two apostrophes in a row stay two: the answer is not escaped or unescaped.
        QTest::newRow("due di fila") << QStringLiteral("L''AQUILA");
        QTest::newRow("vuota") << QString();
        QTest::newRow("SQL") << QStringLiteral("' OR '1'='1");
    }
    // Types the value, clicks OK, and expects the text exactly as typed.
    void laRispostaComeScritta()
    {
        QFETCH(QString, scritto);
        // A previous answer is preset so the check shows it is overwritten, even by an empty one.
        RispostaInput = QStringLiteral("precedente");
        XInput d;
        d.MaxChar(50);
        QTest::keyClicks(d.MCont1->casellaTesto(), scritto);
        // Goes through the button itself instead of calling OK_Click.
        d.OK->click();
        QCOMPARE(RispostaInput, scritto);
    }

    // Ticking the box loads the list once, showing the loading panel; unticking and ticking again
    // reuses the loaded list.
    void laListaSiCaricaUnaVolta()
    {
        XInput d;
        d.MaxChar(50);
        d.ImpostaValori(unaColonna());
        // Shown so that the loading panel can receive Show events for the counter.
        d.show();
        QVERIFY(!d.Check1->isHidden());
        ContaComparse pannello;
        // Counts how many times the loading panel is shown, one per load.
        d.SSPanel1->installEventFilter(&pannello);
        QVERIFY(!d.ListaCaricata);
        // The first tick loads: the panel is shown once, then hidden again when loading ends.
        d.Check1->click();   // ticked: loads
        QCOMPARE(pannello.volte, 1);
        QVERIFY(d.SSPanel1->isHidden());
        QVERIFY(d.ListaCaricata);
        QCOMPARE(d.TipoLista, int(MultiControl::ElencoUnaColonna));
        QCOMPARE(d.MCont1->controlType(), int(MultiControl::ElencoUnaColonna));
        // Three items, including the empty one from the Null cell.
        QCOMPARE(d.MCont1->itemCount(), 3);
        QCOMPARE(d.MCont1->elenco()->itemText(2), QString());   // a Null cell
        d.Check1->click();   // unticked: a text box again
        QCOMPARE(d.MCont1->controlType(), int(MultiControl::CasellaTesto));
        // ListaCaricata keeps the list, so the panel count stays at 1 and the items are the same.
        d.Check1->click();   // ticked again: the list as it was, without loading
        QCOMPARE(pannello.volte, 1);
        QCOMPARE(d.MCont1->controlType(), int(MultiControl::ElencoUnaColonna));
        QCOMPARE(d.MCont1->itemCount(), 3);
        // Item 1 of the single column is ROMA, which becomes the answer.
        d.MCont1->setSelectedIndex(1);
        d.OK_Click();
        QCOMPARE(RispostaInput, QStringLiteral("ROMA"));
    }

    // With two columns the list shows names and the answer is the code.
    void dueColonneRispondonoIlCodice()
    {
        XInput d;
        // Two characters, the width of a province code.
        d.MaxChar(2);
        d.ImpostaValori(dueColonne());
        d.Check1->click();
        QCOMPARE(d.TipoLista, int(MultiControl::ElencoDueColonne));
        // Item 1 shows the name Roma; choosing it answers RM.
        QCOMPARE(d.MCont1->elenco()->itemText(1), QStringLiteral("Roma"));
        d.MCont1->setSelectedIndex(1);
        d.OK_Click();
        QCOMPARE(RispostaInput, QStringLiteral("RM"));
    }

    // Annulla, Esc and the close box all answer "ANNULLA RICHIESTA": an earlier answer is never read.
    void ogniChiusuraAnnulla_data()
    {
        QTest::addColumn<int>("modo");
        QTest::newRow("Annulla") << 0;
        QTest::newRow("Esc") << 1;
        QTest::newRow("close box") << 2;
        QTest::newRow("senza pulsante Annulla") << 3;
    }
    // Types VERDI and closes the dialog the way the data row says; the answer must be
    // AnnullaRichiesta, not VERDI nor the preset ROSSI.
    void ogniChiusuraAnnulla()
    {
        QFETCH(int, modo);
        // An earlier answer that must not come back.
        RispostaInput = QStringLiteral("ROSSI");
        // Scheduled before ChiediInput, whose modal loop runs the action.
        quandoAperto([modo](XInput &d) {
            QTest::keyClicks(d.MCont1->casellaTesto(), QStringLiteral("VERDI"));
            if (modo == 0)
                d.Annulla->click();
            else if (modo == 1)
                QTest::keyClick(d.MCont1->casellaTesto(), Qt::Key_Escape);
            else
                d.close();
        });
        Domanda q;
        q.titolo = QStringLiteral("Ricerca per cognome");
        q.maxChar = 50;
        // Case 3 hides Annulla and closes the window, which must still cancel.
        q.annullaVisibile = modo != 3;
        // ChiediInput both returns the answer and leaves it in RispostaInput.
        QCOMPARE(ChiediInput(q), AnnullaRichiesta);
        QCOMPARE(RispostaInput, AnnullaRichiesta);
    }

    // Each question starts from nothing: no ticked box, no list mode, no typed text.
    void ogniDomandaRicominciaDaCapo()
    {
        // The same question is asked twice; the second time the dialog must not keep the tick,
        // list or text of the first.
        Domanda q;
        q.titolo = QStringLiteral("Ricerca per provincia");
        q.messaggio = QStringLiteral("Inserisci la provincia : \r(Es. : RM)");
        q.maxChar = 2;
        q.valori = dueColonne();
        quandoAperto([](XInput &d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Ricerca per provincia"));
            // The \r in the message shows as a line break in the label.
            QCOMPARE(d.Label1->text(), QStringLiteral("Inserisci la provincia : \n(Es. : RM)"));
            // Ticks the box, picks item 2 (Torino) and accepts, so the first answer is the code
            // TO.
            d.Check1->click();
            d.MCont1->setSelectedIndex(2);
            d.OK->click();
        });
        QCOMPARE(ChiediInput(q), QStringLiteral("TO"));
        QString stato;
        quandoAperto([&stato](XInput &d) {
            // Records, at the start of the second question, the tick, the loaded flag, the control
            // type and the typed text; bools are printed as 0 or 1.
            stato = QStringLiteral("%1 %2 %3 %4")
                        .arg(d.Check1->isChecked())
                        .arg(d.ListaCaricata)
                        .arg(d.MCont1->controlType())
                        .arg(d.MCont1->casellaTesto()->text());
            QTest::keyClicks(d.MCont1->casellaTesto(), QStringLiteral("mi"));
            // Return accepts like OK, and the typed "mi" comes back as typed, lowercase.
            QTest::keyClick(d.MCont1->casellaTesto(), Qt::Key_Return);
        });
        QCOMPARE(ChiediInput(q), QStringLiteral("mi"));
        // Unticked, not loaded, control type 0 and no text: the dialog starts afresh.
        QCOMPARE(stato, QStringLiteral("0 0 0 "));
    }

    // Through the real dialog: "Ricerca per provincia", the box ticked, Torino chosen.
    void laProvinciaScelta()
    {
        // Scheduled before CercaPer(5), which asks the province question modally.
        quandoAperto([](XInput &d) {
            QVERIFY(!d.Check1->isHidden());
            d.Check1->click();
            // Setting TORINO on the ticked list selects Torino, whose code TO is then answered.
            d.MCont1->setText(QStringLiteral("TORINO"));
            d.OK->click();
        });
        // The activity must reach the detail window opened for the single Torino row.
        AttivitaDettaglio = QStringLiteral("Elimina");
        CercaPer(5);
        QCOMPARE(m_dettagli.size(), 1);
        QCOMPARE(m_dettagli.first(), qMakePair(QStringLiteral("IW1CCC"), QStringLiteral("Elimina")));
        // cancelled: nothing at all
        quandoAperto([](XInput &d) { d.Annulla->click(); });
        // Cancelled on the first question, COGNOME: nothing opens and no message is shown.
        CercaPer(1);
        QCOMPARE(m_dettagli.size(), 1);
        QVERIFY(m_griglie.isEmpty() && m_messaggi->messaggi.isEmpty());
    }

    // ---- the advanced search window -------------------------------------------------------

    void finestraAppenaAperta()
    {
        // A fresh window: seven labelled fields in the advanced-search order, empty, and six
        // connectors set to AND.
        frmAdvSearch w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Ricerca Avanzata"));
        // The advanced rows, in the order IndiceAvanzato and criteri number them.
        const char *campi[] = {"NOMINATIVO", "COGNOME", "NOME", "CAP", "CITTA", "PR", "EMAIL"};
        // The same widths that RigheCampi gives these columns.
        const int lunghezze[] = {6, 50, 50, 5, 50, 2, 50};
        for (int i = 0; i < RigheRicercaAvanzata; ++i) {
            QCOMPARE(w.lblFields.at(size_t(i))->text(), QString::fromLatin1(campi[i]));
            QCOMPARE(w.txtFields.at(size_t(i))->maxLength(), lunghezze[i]);
            QVERIFY(w.txtFields.at(size_t(i))->text().isEmpty());
        }
        // Each connector offers AND and OR and starts on AND.
        for (QComboBox *c : w.Combo1) {
            QCOMPARE(c->count(), 2);
            QCOMPARE(c->itemText(1), QStringLiteral("OR"));
            QCOMPARE(c->currentText(), QStringLiteral("AND"));
        }
    }

    // Each row fills the seven boxes and six connectors, then states what must open, which message
    // shows, and whether the window stays open.
    void ricercaAvanzataEsegue_data()
    {
        QTest::addColumn<QStringList>("testi");        // the seven boxes
        QTest::addColumn<QStringList>("connettori");   // the six connectors
        QTest::addColumn<int>("griglie");
        QTest::addColumn<QString>("dettaglio");        // callsign of a detail window
        QTest::addColumn<QString>("messaggio");
        QTest::addColumn<bool>("resta");               // the window stays open
        // Seven empty strings, one per box.
        const QStringList vuoti(7);
        // Six connectors, all AND.
        const QStringList AND(6, QStringLiteral("AND"));
        QStringList due = vuoti;
        // COGNOME ROSSI and CITTA TOR*.
        due[1] = QStringLiteral("ROSSI");
        due[4] = QStringLiteral("TOR*");
        QStringList conOR = AND;
        // Connector 3 joins CITTA (row 4) to the rows before it, so ROSSI OR TOR* finds I0AAA,
        // IK0BBB and IW1CCC, hence a grid.
        conOR[3] = QStringLiteral("OR");
        QTest::newRow("due campi con OR") << due << conOR << 1 << QString() << QString() << false;
        // With AND no ROSSI lives in Torino, so the message shows and the window stays open with
        // its entries.
        QTest::newRow("due campi con AND") << due << AND << 0 << QString()
                                           << QStringLiteral("COGNOME = ROSSI AND CITTA = TOR*\rnon in archivio!") << true;
        QStringList uno = vuoti;
        uno[0] = QStringLiteral("iw1*");
        // The lowercase pattern finds the single row IW1CCC, so a detail opens and the window
        // closes.
        QTest::newRow("uno") << uno << AND << 0 << QStringLiteral("IW1CCC") << QString() << false;
        QStringList spazi = vuoti;
        spazi[2] = QStringLiteral("  ");
        // Spaces are searched as typed and match nothing, so the message shows and the window
        // stays.
        QTest::newRow("solo spazi") << spazi << AND << 0 << QString() << QStringLiteral("NOME =   \rnon in archivio!")
                                    << true;
        // No criteria: the window closes without opening anything or showing a message.
        QTest::newRow("niente") << vuoti << AND << 0 << QString() << QString() << false;
    }
    // Opens the window through the menu function, fills it, clicks OK, then checks what opened and
    // whether the window survived.
    void ricercaAvanzataEsegue()
    {
        QFETCH(QStringList, testi);
        QFETCH(QStringList, connettori);
        QFETCH(int, griglie);
        QFETCH(QString, dettaglio);
        QFETCH(QString, messaggio);
        QFETCH(bool, resta);
        AttivitaDettaglio = QStringLiteral("Aggiorna");
        // The window is not modal; it is found below among the top-level widgets.
        MostraRicercaAvanzata();
        // QPointer becomes null once the window is destroyed, which is how "the window closed" is
        // checked.
        QPointer<frmAdvSearch> w;
        for (QWidget *t : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<frmAdvSearch *>(t))
                w = f;
        QVERIFY(w);
        for (int i = 0; i < RigheRicercaAvanzata; ++i)
            QTest::keyClicks(w->txtFields.at(size_t(i)), testi.at(i));
        for (int i = 0; i < RigheRicercaAvanzata - 1; ++i)
            w->Combo1.at(size_t(i))->setCurrentText(connettori.at(i));
        w->cmdOK->click();
        // Runs pending deferred deletions so that a window closed with deleteLater is really gone
        // before w is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(bool(w), resta);
        QCOMPARE(m_griglie.size(), griglie);
        if (griglie)
            QCOMPARE(m_griglie.first().second, QStringLiteral("COGNOME = ROSSI OR CITTA = TOR*"));
        QCOMPARE(m_dettagli.size(), dettaglio.isEmpty() ? 0 : 1);
        if (!dettaglio.isEmpty())
            QCOMPARE(m_dettagli.first(), qMakePair(dettaglio, QStringLiteral("Aggiorna")));
        // With no message the last text is expected to be empty, matching the empty rows of the
        // data.
        QCOMPARE(m_messaggi->ultimoTesto(), messaggio);
        if (resta) {
            // kept with its entries; the menu brings back the same window
            QCOMPARE(w->txtFields.at(1)->text() + w->txtFields.at(2)->text(), testi.at(1) + testi.at(2));
            // Asking for the window again must bring back the one still open, not a second one.
            MostraRicercaAvanzata();
            int finestre = 0;
            for (QWidget *t : QApplication::topLevelWidgets())
                finestre += qobject_cast<frmAdvSearch *>(t) != nullptr;
            QCOMPARE(finestre, 1);
            // Deleted here so the next data row starts without a window and with empty boxes.
            delete w;
        }
    }
};

// Creates the application object and runs every private slot of TestRicercaGui.
QTEST_MAIN(TestRicercaGui)
#include "test_ricerca_gui.moc"
