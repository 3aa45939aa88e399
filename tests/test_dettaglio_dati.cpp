// Detail windows never lose or overwrite a record: windows sharing one data control (a grid and
// the detail windows opened on it, an insertion window and its grid), saves meeting each other,
// records deleted elsewhere, the new operator's window, refusals in Italian and e-mail
// addresses kept as typed. Each case is a script of what a user does, window by window, and
// the archive it must leave.
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include "archive/Recordset.h"
#include "records/gui/AperturaRecord.h"
#include "startup/Utente.h"
#include "mainwindow/gui/Collegamenti.h"
#include "mainwindow/gui/Operatore.h"
#include "mainwindow/gui/frmMain.h"
#include "records/Dettaglio.h"
#include "records/gui/frmDataGrid.h"
#include "records/gui/frmDettaglio.h"
#include "search/Ricerca.h"
#include "search/gui/XInput.h"
#include "startup/Modulo1.h"
#include "support/Callbook.h"
#include "support/Supporto.h"

using namespace vel;
using namespace vel::gui;

namespace {

// The callbook and the operator as a text: "NOMINATIVO COGNOME TEL QRA EMAIL" a row by callsign
// (an empty value as '-'), then "Utente: callsign".
QString contenuto()
{
    QStringList righe;
    auto rs = dbArchivio().apriRecordset(
        QStringLiteral("SELECT NOMINATIVO, COGNOME, TEL, QRA, EMAIL FROM VELMORIN ORDER BY NOMINATIVO"), {},
        Dialetto::SQLite);
    for (; !rs->eof(); rs->moveNext()) {
        QStringList celle;
        for (int i = 0; i < rs->fieldCount(); ++i)
            celle << (rs->text(i).isEmpty() ? QStringLiteral("-") : rs->text(i));
        righe << celle.join(QLatin1Char(' '));
    }
    righe << QStringLiteral("Utente: ") + LeggiUtente(dbArchivio());
    return righe.join(QLatin1Char('\n'));
}

// The fixture's two records as contenuto() shows them.
const QString Rossi = QStringLiteral("IK0AAA ROSSI 06111 JN61FV -");
const QString Bianchi = QStringLiteral("IK0BBB BIANCHI - JN61FW -");

QString atteso(const QStringList &righe, const QString &utente = QString())
{
    return (righe + QStringList{QStringLiteral("Utente: ") + utente}).join(QLatin1Char('\n'));
}

int indiceCampo(const QString &campo)
{
    for (int i = 0; i < NumeroCampiDettaglio; ++i)
        if (campo == QLatin1String(CampiDettaglio()[i].campo))
            return i;
    qFatal("unknown field");
}

// Replaces the text of a box as the user does (select all, type).
void scrivi(QLineEdit *e, const QString &testo)
{
    e->setFocus();
    e->selectAll();
    if (testo.isEmpty())
        QTest::keyClick(e, Qt::Key_Delete);
    for (const QChar c : testo) {
        if (c.unicode() < 128) {
            QTest::keyClick(e, c.toLatin1());
            continue;
        }
        // a letter of a keyboard that has it (QTest types ASCII only)
        QKeyEvent premuto(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(e, &premuto);
    }
}

const QString DomandaAltraFinestra = QStringLiteral(
    "Il record IK0AAA è stato modificato da un'altra finestra dopo che questa lo ha letto.\r"
    "Sostituire i dati salvati con quelli di questa finestra?");
const QString EliminatoAltrove = QStringLiteral(
    "Il record IK0AAA è stato eliminato da un'altra finestra.\rLe modifiche non salvate di questa finestra vanno perse.");

} // namespace

class TestDettaglioDati : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ArchivioProva> m_archivio;
    std::unique_ptr<test::RegistroMessaggi> m_messaggi;
    std::function<void()> m_finePrecedente;
    QPointer<frmMain> m_main;
    QStringList m_risposteNominativo;
    QMap<QString, QPointer<frmDettaglio>> m_dettagli;
    QMap<QString, QPointer<frmDataGrid>> m_griglie;
    int m_fine = 0;


    // The detail window that opened and has no name yet, under a name.
    void nomina(const QString &nome)
    {
        const auto nuova = [this]() -> frmDettaglio * {
            for (frmDettaglio *d : finestreDettaglio()) {
                bool nota = false;
                for (const QPointer<frmDettaglio> &n : std::as_const(m_dettagli))
                    nota = nota || n == d;
                if (!nota)
                    return d;
            }
            return nullptr;
        };
        QTRY_VERIFY_WITH_TIMEOUT(nuova(), 2000);
        m_dettagli.insert(nome, nuova());
    }

    static void chiudiDalBordo(QWidget *w)
    {
        if (auto *sotto = qobject_cast<QMdiSubWindow *>(w->parentWidget()))
            sotto->close();
        else
            w->close();
    }

    // One step of a script (see the table).
    void esegui(const QString &passo)
    {
        const QStringList p = passo.split(QLatin1Char(' '));
        const QString &verbo = p.first();
        if (verbo == QLatin1String("attivita")) {
            AttivitaDettaglio = p.at(1);
        } else if (verbo == QLatin1String("inserimento")) {
            // "Gestione dati" > "Inserimento"
            rsSelezione = dbArchivio().apriRecordset(test::BaseCallbook + QStringLiteral(" WHERE EMAIL = 'KASDFHKFDGHKHKH';"));
            AttivitaDettaglio = AttivitaInserisci;
            collegamenti().ApriDettaglioInserimento();
            nomina(p.at(1));
        } else if (verbo == QLatin1String("griglia")) {
            frmDataGrid *g = ApriGrigliaQuery(QueryParametrica{test::BaseCallbook, {}}, QStringLiteral("prova"));
            QVERIFY(g);
            m_griglie.insert(p.at(1), g);
        } else if (verbo == QLatin1String("doppioclic")) {
            // doppioclic GRID ROW NAME: a double click on a row of the grid
            frmDataGrid *g = m_griglie.value(p.at(1));
            QVERIFY(g);
            const QModelIndex i = g->grdDataGrid->model()->index(p.at(2).toInt(), 1);
            g->grdDataGrid->setCurrentIndex(i);
            g->grdDataGrid_DblClick();
            nomina(p.at(3));
        } else if (verbo == QLatin1String("risposta")) {
            m_messaggi->accoda(p.at(1) == QLatin1String("Si") ? vbYes : vbNo);
        } else if (verbo == QLatin1String("domande")) {
            // the answers to the callsign questions to come, one a question
            m_risposteNominativo = p.mid(1);
        } else if (verbo == QLatin1String("cambiautente")) {
            // "Gestione dati" > "Cambia utente": the window that opens is U
            collegamenti().CambiaUtente();
            nomina(QStringLiteral("U"));
        } else if (verbo == QLatin1String("nomina")) {
            // the detail window opened last, by a name
            nomina(p.at(1));
        } else if (verbo == QLatin1String("esci")) {
            ChiudiApplicazione();
        } else if (verbo == QLatin1String("fine")) {
            // the end of the program: its windows go with the main window, the archive still open
            delete m_main.data();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        } else if (verbo == QLatin1String("chiusa")) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY2(!m_dettagli.value(p.at(1)) || !m_dettagli.value(p.at(1))->isVisible(), qPrintable(passo));
        } else if (verbo.contains(QLatin1Char('.'))) {
            // W.FIELD=text
            const int punto = static_cast<int>(verbo.indexOf(QLatin1Char('.')));
            const QString resto = passo.mid(punto + 1);
            const int uguale = static_cast<int>(resto.indexOf(QLatin1Char('=')));
            frmDettaglio *d = m_dettagli.value(verbo.left(punto));
            QVERIFY2(d, qPrintable(QStringLiteral("no window: ") + passo));
            scrivi(d->txtFields[indiceCampo(resto.left(uguale))], resto.mid(uguale + 1));
        } else {
            // W BUTTON
            frmDettaglio *d = m_dettagli.value(verbo);
            QVERIFY2(d, qPrintable(QStringLiteral("no window: ") + passo));
            const QString &azione = p.at(1);
            if (azione == QLatin1String("x")) {
                chiudiDalBordo(d);
                return;
            }
            QPushButton *b = azione == QLatin1String("Aggiungi") ? d->cmdAdd
                : azione == QLatin1String("Aggiorna")           ? d->cmdUpdate
                : azione == QLatin1String("Elimina")            ? d->cmdDelete
                : azione == QLatin1String("Griglia")            ? d->cmdGrid
                : azione == QLatin1String("Annulla")            ? d->cmdAnnulla
                : azione == QLatin1String("Chiudi")             ? d->cmdClose
                : azione == QLatin1String(">")                  ? d->cmdSuccessivo
                                                                 : nullptr;
            QVERIFY2(b && b->isVisible() && b->isEnabled(), qPrintable(passo));
            QTest::mouseClick(b, Qt::LeftButton);
        }
        QCoreApplication::processEvents();
    }

private slots:
    void initTestCase()
    {
        m_archivio = std::make_unique<test::ArchivioProva>(0);
        m_finePrecedente = impostaFineProgramma([this] { ++m_fine; });
        aperturaFinestre() = aperturaPredefinita();
    }

    void cleanupTestCase()
    {
        impostaFineProgramma(m_finePrecedente);
        m_archivio.reset();
    }

    void init()
    {
        dbArchivio().esegui(QStringLiteral("DELETE FROM VELMORIN"));
        dbArchivio().esegui(QStringLiteral("DELETE FROM Utente"));
        test::InserisciRiga({"IK0AAA", "ROSSI", "MARIO", "", "00100", "ROMA", "RM", "", "06111", "JN61FV", "", ""});
        test::InserisciRiga({"IK0BBB", "BIANCHI", "LUCA", "", "00100", "ROMA", "RM", "", "", "JN61FW", "", ""});
        m_messaggi = std::make_unique<test::RegistroMessaggi>();
        m_fine = 0;
        rispostaInputDiProva = [this](const Domanda &) {
            return m_risposteNominativo.isEmpty() ? AnnullaRichiesta : m_risposteNominativo.takeFirst();
        };
        collegamenti() = collegamentiPredefiniti();
        collegamenti().ScompattaAggiornamento = [] {};
        rsUtente.reset();
        m_main = new frmMain();
        m_main->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_main));
    }

    void cleanup()
    {
        for (frmDettaglio *d : finestreDettaglio())
            delete d;
        for (frmDataGrid *g : finestreGriglia())
            delete g;
        delete m_main.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_dettagli.clear();
        m_griglie.clear();
        collegamenti() = collegamentiPredefiniti();
        rispostaInputDiProva = nullptr;
        rsUtente.reset();
        m_messaggi.reset();
    }

    // Windows, what the user does in them, and the archive afterwards (with the messages shown).
    void finestreEArchivio_data()
    {
        QTest::addColumn<QStringList>("passi");
        QTest::addColumn<QString>("archivio");
        QTest::addColumn<QStringList>("messaggi");

        // A grid opened from an insertion window does not turn the blank record into the one
        // just added: the second new record is a record of its own.
        QTest::newRow("inserimento, griglia, secondo nuovo record")
            << QStringList{"inserimento A", "A.NOMINATIVO=IQ1NEW", "A.COGNOME=PRIMO", "A Aggiungi", "A Griglia",
                           "A.NOMINATIVO=IQ1SEC", "A.COGNOME=SECONDO", "A Aggiungi", "A Chiudi"}
            << atteso({Rossi, Bianchi, "IQ1NEW PRIMO - - -", "IQ1SEC SECONDO - - -"}) << QStringList{};

        // Two windows on one row: B's save is B's; A is asked when it comes to save its own
        // edit of the same field, and keeps its text when the answer is No.
        QTest::newRow("due finestre, salva B, A non sovrascrive")
            << QStringList{"attivita Aggiorna", "griglia G", "doppioclic G 0 A", "doppioclic G 0 B", "A.TEL=111",
                           "B.TEL=222", "B Aggiorna", "risposta No", "A Chiudi", "A Annulla", "chiusa A", "B Chiudi"}
            << atteso({"IK0AAA ROSSI 222 JN61FV -", Bianchi}) << QStringList{DomandaAltraFinestra};
        QTest::newRow("due finestre, salva B, A sovrascrive")
            << QStringList{"attivita Aggiorna", "griglia G", "doppioclic G 0 A", "doppioclic G 0 B", "A.TEL=111",
                           "B.TEL=222", "B Aggiorna", "risposta Si", "A Aggiorna", "A Chiudi", "chiusa A"}
            << atteso({"IK0AAA ROSSI 111 JN61FV -", Bianchi}) << QStringList{DomandaAltraFinestra};
        // edits of different fields meet without a question
        QTest::newRow("due finestre, campi diversi")
            << QStringList{"attivita Aggiorna", "griglia G", "doppioclic G 0 A", "doppioclic G 0 B", "A.QRA=JN45AB",
                           "B.TEL=222", "B Aggiorna", "A Chiudi", "chiusa A"}
            << atteso({"IK0AAA ROSSI 222 JN45AB -", Bianchi}) << QStringList{};
        // a real move of the shared row still saves the edit in progress
        QTest::newRow("due finestre, B si sposta")
            << QStringList{"attivita Aggiorna", "griglia G", "doppioclic G 0 A", "doppioclic G 0 B", "A.TEL=111",
                           "B >", "B Chiudi", "A Chiudi"}
            << atteso({"IK0AAA ROSSI 111 JN61FV -", Bianchi}) << QStringList{};

        // The record of a window with an edit in progress deleted in another window: told once,
        // the edit discarded, the window closed.
        QTest::newRow("eliminato altrove, Chiudi")
            << QStringList{"attivita Aggiorna", "griglia G", "doppioclic G 0 A", "A.TEL=111", "attivita Elimina",
                           "doppioclic G 0 B", "B Elimina", "A Chiudi", "chiusa A"}
            << atteso({Bianchi}) << QStringList{EliminatoAltrove};
        QTest::newRow("eliminato altrove, bordo")
            << QStringList{"attivita Aggiorna", "griglia G", "doppioclic G 0 A", "A.TEL=111", "attivita Elimina",
                           "doppioclic G 0 B", "B Elimina", "A x", "chiusa A"}
            << atteso({Bianchi}) << QStringList{EliminatoAltrove};

        // The new operator's window: a callsign-only record never stays, whatever way out.
        QTest::newRow("utente nuovo, spostamento, fine del programma")
            << QStringList{"domande IQ8NEW", "cambiautente", "U >", "esci"} << atteso({Rossi, Bianchi})
            << QStringList{};
        QTest::newRow("utente nuovo, spostamento, bordo, di nuovo la domanda")
            << QStringList{"domande IQ8NEW IK0BBB", "cambiautente", "U >", "U x", "chiusa U", "nomina V", "V Chiudi"}
            << atteso({Rossi, Bianchi}, "IK0BBB")
            << QStringList{};
        // A mistyped callsign: Annulla goes back to the question.
        QTest::newRow("utente nuovo, Annulla, nominativo corretto")
            << QStringList{"domande IQ8NWE IQ8NEW", "cambiautente", "U Annulla", "chiusa U", "nomina V",
                           "V.COGNOME=NUOVO", "V Chiudi"}
            << atteso({Rossi, Bianchi, "IQ8NEW NUOVO - - -"}, "IQ8NEW") << QStringList{};

        // Refusals the user causes by typing are told in Italian, without engine numbers.
        QTest::newRow("nominativo vuoto")
            << QStringList{"inserimento A", "A.COGNOME=SENZA", "A Aggiungi", "A Annulla"} << atteso({Rossi, Bianchi})
            << QStringList{"Il NOMINATIVO è obbligatorio: il record non è stato salvato."};
        QTest::newRow("nominativo doppio")
            << QStringList{"inserimento A", "A.NOMINATIVO=ik0bbb", "A.COGNOME=DOPPIO", "A Aggiungi", "A Annulla"}
            << atteso({Rossi, Bianchi}) << QStringList{"OM già presente in archivio!"};
        QTest::newRow("locator non valido")
            << QStringList{"attivita Aggiorna", "griglia G", "doppioclic G 0 A", "A.QRA=ZZ99", "A Aggiorna", "A Annulla"}
            << atteso({Rossi, Bianchi})
            << QStringList{"Il LOCATOR ZZ99 non è valido: scrivere un locator Maidenhead (per esempio JN61FV)."};

        // Windows on one record through sets of their own (two searches): the same answers.
        QTest::newRow("due griglie, salva B, A non sovrascrive")
            << QStringList{"attivita Aggiorna", "griglia G", "griglia H", "doppioclic G 0 A", "doppioclic H 0 B",
                           "A.TEL=111", "B.TEL=222", "B Aggiorna", "risposta No", "A Chiudi", "A Annulla", "chiusa A",
                           "B Chiudi"}
            << atteso({"IK0AAA ROSSI 222 JN61FV -", Bianchi}) << QStringList{DomandaAltraFinestra};
        QTest::newRow("due griglie, eliminato altrove, Aggiorna")
            << QStringList{"attivita Aggiorna", "griglia G", "griglia H", "doppioclic G 0 A", "A.TEL=111",
                           "attivita Elimina", "doppioclic H 0 B", "B Elimina", "A Aggiorna", "chiusa A"}
            << atteso({Bianchi}) << QStringList{EliminatoAltrove};
        QTest::newRow("eliminato altrove, spostamento")
            << QStringList{"attivita Aggiorna", "griglia G", "doppioclic G 0 A", "A.TEL=111", "attivita Elimina",
                           "doppioclic G 0 B", "B Elimina", "A >", "chiusa A"}
            << atteso({Bianchi}) << QStringList{EliminatoAltrove};

        // The program ending, or the close box, with a window in creation mode that holds data:
        // the record is kept (at the program's end the operator is asked again at the next start,
        // and found).
        QTest::newRow("utente nuovo, dati, fine del programma")
            << QStringList{"domande IQ8NEW", "cambiautente", "U.COGNOME=NUOVO", "esci", "fine"}
            << atteso({Rossi, Bianchi, "IQ8NEW NUOVO - - -"}) << QStringList{};
        QTest::newRow("utente nuovo, spostamento, dati, bordo")
            << QStringList{"domande IQ8NEW", "cambiautente", "U >", "U.COGNOME=NUOVO", "U x", "chiusa U"}
            << atteso({Rossi, Bianchi, "IQ8NEW NUOVO - - -"}, "IQ8NEW") << QStringList{};
        QTest::newRow("utente nuovo, spostamento, fine del programma, finestre distrutte")
            << QStringList{"domande IQ8NEW", "cambiautente", "U >", "esci", "fine"} << atteso({Rossi, Bianchi})
            << QStringList{};
        QTest::newRow("inserimento, dati, fine del programma")
            << QStringList{"inserimento A", "A.NOMINATIVO=IQ1NEW", "A.COGNOME=PRIMO", "esci", "fine"}
            << atteso({Rossi, Bianchi, "IQ1NEW PRIMO - - -"}) << QStringList{};
        QTest::newRow("inserimento, Aggiungi, griglia, bordo")
            << QStringList{"inserimento A", "A.NOMINATIVO=IQ1NEW", "A.COGNOME=PRIMO", "A Aggiungi", "A Griglia",
                           "A x", "chiusa A"}
            << atteso({Rossi, Bianchi, "IQ1NEW PRIMO - - -"}) << QStringList{};

        // An e-mail address is stored as typed, accented letters included.
        QTest::newRow("e-mail come scritta")
            << QStringList{"inserimento A", "A.NOMINATIVO=IQ7ML", "A.COGNOME=ONEIL", "A.EMAIL=O'Neil@Città.IT",
                           "A Chiudi"}
            << atteso({Rossi, Bianchi, "IQ7ML ONEIL - - O'Neil@Città.IT"}) << QStringList{};
    }
    void finestreEArchivio()
    {
        QFETCH(QStringList, passi);
        QFETCH(QString, archivio);
        QFETCH(QStringList, messaggi);
        for (const QString &p : passi) {
            esegui(p);
            if (QTest::currentTestFailed())
                return;
        }
        QCOMPARE(contenuto(), archivio);
        QStringList mostrati;
        for (const Messaggio &m : m_messaggi->messaggi)
            mostrati << m.testo;
        QCOMPARE(mostrati, messaggi);
    }

    // An address kept as typed is found whatever the case of its letters.
    void emailTrovataInOgniCaso()
    {
        test::InserisciRiga({"IQ7ML", "ONEIL", "", "", "", "", "", "", "", "", "", "O'Neil@Città.IT"});
        for (const QString &cercato : {QStringLiteral("O'Neil@Città.IT"), QStringLiteral("o'neil@città.it"),
                                        QStringLiteral("O'NEIL@CITTÀ.IT"), QStringLiteral("o'neil@cittÀ*"),
                                        QStringLiteral("*@CITTà.it")}) {
            const Ricerca r = RicercaPerCampo(IndiceCampo(QStringLiteral("EMAIL")), cercato);
            auto rs = dbArchivio().apriRecordset(r.query.sql, r.query.parametri);
            QVERIFY2(rs->recordCount() == 1, qPrintable(cercato));
            QCOMPARE(rs->text(QStringLiteral("EMAIL")), QStringLiteral("O'Neil@Città.IT"));
        }
    }
};

QTEST_MAIN(TestDettaglioDati)
#include "test_dettaglio_dati.moc"
