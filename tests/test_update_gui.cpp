// The update window and the multi-purpose input control.
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QScreen>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "platform/Formato.h"
#include "platform/gui/MultiControl.h"
#include "archive/Database.h"
#include "startup/Modulo1.h"
#include "support/Supporto.h"
#include "update/ScriviAggiornamento.h"
#include "mainwindow/gui/frmMain.h"
#include "update/gui/frmAggiornaDB.h"

using namespace vel;
using vel::gui::frmAggiornaDB;
using vel::gui::MultiControl;

namespace {

QVector<VoceAggiornamento> voci(const QStringList &nominativi)
{
    QVector<VoceAggiornamento> out;
    for (const QString &n : nominativi) {
        VoceAggiornamento v;
        v.nominativo = n;
        v.cognome = QStringLiteral("COGNOME ") + n.right(3);
        v.nome = QStringLiteral("NOME");
        v.indirizzo = QStringLiteral("Via dell'Università 1");
        v.cap = QStringLiteral("40100");
        v.citta = QStringLiteral("Bologna");
        v.pr = QStringLiteral("BO");
        v.tel = QStringLiteral("051-1234");
        v.qra = QStringLiteral("JN54QL");
        v.email = n.toLower() + QStringLiteral("@posta.it");
        out.append(v);
    }
    return out;
}

// Writes one month folder under PercorsoApp + CartellaAggiornamento. The data file is "velm" plus
// the last four characters of the folder name, so "velm0601" gives "velm0601.dbf". It also writes
// a modem.dbf holding the same records.
void creaMese(const QString &nome, const QVector<VoceAggiornamento> &v)
{
    const QString cartella = PercorsoApp + CartellaAggiornamento + QLatin1Char('/') + nome;
    // The folder must exist before either writer creates its file in it.
    QDir().mkpath(cartella);
    ScriviFileAggiornamento(cartella + QStringLiteral("/velm") + nome.right(4) + QStringLiteral(".dbf"), v,
                            ChiaviAggiornamento::predefinite());
    ScriviModem(cartella + QStringLiteral("/modem.dbf"), v);
}

// Saves a picture of the window when VELMORIN_SHOTS names a folder.
void fotografa(QWidget *w, const QString &nome)
{
    // When the variable is unset or empty, nothing is captured, so ordinary runs write no images.
    const QString cartella = qEnvironmentVariable("VELMORIN_SHOTS");
    if (!cartella.isEmpty())
        w->grab().save(QDir(cartella).filePath(nome));
}

// The whole screen (open pop-up lists included), when VELMORIN_SHOTS names a folder.
void fotografaSchermo(const QString &nome)
{
    const QString cartella = qEnvironmentVariable("VELMORIN_SHOTS");
    // The null check avoids dereferencing a missing primary screen. grabWindow(0) takes the whole
    // screen, so a pop-up list shown as its own window appears in the picture.
    if (!cartella.isEmpty() && QGuiApplication::primaryScreen())
        QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(cartella).filePath(nome));
}

// Calls f for every event the application delivers.
class OsservaEventi : public QObject {
public:
    // The filter is installed on the application object, so it sees every event for every object
    // before delivery. The destructor removes it, which ties the callback and the references it
    // captures to this object's stack lifetime.
    explicit OsservaEventi(std::function<void(QObject *, QEvent *)> f) : m_f(std::move(f)) { qApp->installEventFilter(this); }
    ~OsservaEventi() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        m_f(o, e);
        // Returning false never consumes an event: the observer only watches and counts, and
        // delivery goes on unchanged.
        return false;
    }

private:
    std::function<void(QObject *, QEvent *)> m_f;
};

} // namespace

class TestAggiornaDBGui : public QObject {
    Q_OBJECT

private slots:
    void multiControl();
    void pannelloUltimoAggiornamento();
    void nessunAggiornamento();
    void importazioneDallaFinestra();
    void finestraFigliaDellaPrincipale();
    void nessunInputDuranteImportazione();
    void lasciaLavorareInTransazione();
};

void TestAggiornaDBGui::multiControl()
{
    MultiControl c;
    c.setCaption(QStringLiteral("Scelta :"));
    // A single-column list; the values identify items and the texts are what the user sees, paired
    // by index.
    c.setControlType(MultiControl::ElencoUnaColonna);
    c.setItemValues({QStringLiteral("v1"), QStringLiteral("v2"), QStringLiteral("v3")});
    c.setItemTexts({QStringLiteral("uno"), QStringLiteral("due"), QStringLiteral("tre")});
    QSignalSpy cambi(&c, &MultiControl::selectionChanged);
    QCOMPARE(c.itemCount(), 3);
    // Filling values and texts neither selects an item nor emits selectionChanged, so the value
    // stays empty and the spy stays at zero.
    QCOMPARE(c.value(), QString());
    QCOMPARE(cambi.count(), 0);
    // value() and text() both come from index 2 of their lists, and this one change emits exactly
    // one selectionChanged.
    c.elenco()->setCurrentIndex(2);   // as the user picks the third
    QCOMPARE(c.value(), QStringLiteral("v3"));
    QCOMPARE(c.text(), QStringLiteral("tre"));
    QCOMPARE(cambi.count(), 1);

    MultiControl due;
    due.setControlType(MultiControl::ElencoDueColonne);
    due.setItemValues({QStringLiteral("MI"), QStringLiteral("RM")});
    due.setItemTexts({QStringLiteral("Milano"), QStringLiteral("Roma")});
    due.elenco()->setCurrentIndex(1);
    QCOMPARE(due.value(), QStringLiteral("RM"));
    QCOMPARE(due.text(), QStringLiteral("Roma"));

    MultiControl t;
    t.setControlType(MultiControl::CasellaTesto);
    t.setMaxLength(6);
    // Nine characters are typed against a limit of six, so only the first six, "IK1ABC", are kept.
    QTest::keyClicks(t.casellaTesto(), QStringLiteral("IK1ABCDEF"));
    QCOMPARE(t.value(), QStringLiteral("IK1ABC"));
    // A label width of zero hides the caption label entirely.
    t.setLabelWidth(0);
    QVERIFY(t.findChild<QLabel *>()->isHidden());
}

void TestAggiornaDBGui::pannelloUltimoAggiornamento()
{
    test::ArchivioProva archivio(0);
    test::RegistroMessaggi messaggi;
    DataAggiornamento = QDate();
    frmAggiornaDB w;
    // Each call reads the current DataAggiornamento. A null date gives "Sconoscita", and 1 May
    // 2001 gives the upper-case month name and the year, "MAGGIO - 2001".
    w.VerificaAggiornamentiPrecedenti();
    QCOMPARE(w.SSPanData->text(), QStringLiteral("Data Ultimo Aggiornamento : Sconoscita"));
    DataAggiornamento = QDate(2001, 5, 1);
    w.VerificaAggiornamentiPrecedenti();
    QCOMPARE(w.SSPanData->text(), QStringLiteral("Data Ultimo Aggiornamento : MAGGIO - 2001"));
}

void TestAggiornaDBGui::nessunAggiornamento()
{
    test::ArchivioProva archivio(0);
    test::RegistroMessaggi messaggi;
    // no "Aggiornamento" folder at all, then one without complete months
    for (int giro = 0; giro < 2; ++giro) {
        frmAggiornaDB w;
        w.Form_Load();
        QCOMPARE(messaggi.messaggi.size(), giro + 1);
        QCOMPARE(messaggi.ultimoTesto(), QStringLiteral("Files di aggiornamento non presenti!"));
        QCOMPARE(messaggi.messaggi.last().icona, int(vbCritical));
        QCOMPARE(w.MultiC1->itemCount(), 0);
        QVERIFY(!w.cmdAggiorna->isEnabled());
        QVERIFY(!w.PB1->isEnabled());
        QVERIFY(!w.lblAggiornati->isEnabled());
        // Made at the end of the first pass, so only the second pass sees a month folder, and it
        // holds no files. Making it again on the second pass changes nothing.
        QDir().mkpath(PercorsoApp + QStringLiteral("Aggiornamento/velm0501"));
    }
}

void TestAggiornaDBGui::importazioneDallaFinestra()
{
    test::ArchivioProva archivio(40);
    test::RegistroMessaggi messaggi;
    DataAggiornamento = QDate();
    // The first call sign already in the archive. It is the third June record, so one June row
    // updates an existing record and the other three are inserted (lblAggiornati 1, lblInseriti
    // 3).
    const QString esistente = dbArchivio().valore(QStringLiteral("SELECT NOMINATIVO FROM VELMORIN ORDER BY NOMINATIVO")).toString();
    // Listed June before December 2000 by name; offered December first.
    creaMese(QStringLiteral("velm0601"), voci({QStringLiteral("IZ4AAA"), QStringLiteral("IZ4AAB"), esistente, QStringLiteral("IZ4AAC")}));
    creaMese(QStringLiteral("velm1200"), voci({QStringLiteral("IZ4ZZZ")}));
    // An empty modem.dbf is offered but cannot be used.
    creaMese(QStringLiteral("velm0501"), voci({QStringLiteral("IZ4BBB")}));
    // Overwriting the modem file with no records leaves May 2001 in the list, but it is refused
    // when chosen.
    ScriviModem(PercorsoApp + QStringLiteral("Aggiornamento/velm0501/modem.dbf"), {});

    frmAggiornaDB w;
    w.Form_Load();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.windowTitle(), QStringLiteral("Aggiornamento Database VELMORIN"));
    QCOMPARE(w.SSPanData->text(), QStringLiteral("Data Ultimo Aggiornamento : Sconoscita"));
    QVERIFY(messaggi.messaggi.isEmpty());
    // All three months are listed and no message has appeared yet, so the empty modem.dbf is
    // detected only when the month is selected.
    QCOMPARE(w.MultiC1->itemCount(), 3);
    QCOMPARE(w.MultiC1->elenco()->itemText(0), QStringLiteral("DICEMBRE - 2000"));
    QCOMPARE(w.MultiC1->elenco()->itemText(1), QStringLiteral("MAGGIO - 2001"));
    QCOMPARE(w.MultiC1->elenco()->itemText(2), QStringLiteral("GIUGNO - 2001"));
    QCOMPARE(w.MultiC1->value(), QString());
    QVERIFY(!w.cmdAggiorna->isEnabled());
    QVERIFY(w.MSGr1->isHidden());

    // the month with the empty modem.dbf
    w.MultiC1->elenco()->setCurrentIndex(1);
    QVERIFY(w.CartellaScelta);
    QCOMPARE(messaggi.messaggi.size(), 1);
    QVERIFY(messaggi.ultimoTesto().contains(QStringLiteral("modem.dbf")));
    QVERIFY(!w.cmdAggiorna->isEnabled());

    w.MultiC1->elenco()->showPopup();
    // The wait gives the pop-up time to appear before the screen is captured.
    QTest::qWait(200);
    fotografaSchermo(QStringLiteral("frmAggiornaDB_elenco.png"));
    w.MultiC1->elenco()->hidePopup();

    // June 2001: 4 records + 4 e-mail rows
    w.MultiC1->elenco()->setCurrentIndex(2);
    QVERIFY(w.MultiC1->value().endsWith(QStringLiteral("velm0601")));
    // The counter starts at zero of the total, which here is eight.
    QCOMPARE(w.Label8->text(), QStringLiteral("0/8"));
    QVERIFY(w.cmdAggiorna->isEnabled());
    QVERIFY(w.PB1->isEnabled() && w.lblAggiornati->isEnabled() && w.chkVisualizza->isEnabled());
    QCOMPARE(w.lblAggiornati->text(), QStringLiteral("0"));

    w.chkVisualizza->setChecked(true);
    // The frame's extra height is added so that the outer height of the window is compared.
    // Checking the box must enlarge the window and show the grid.
    QCOMPARE(w.height() + (w.frameGeometry().height() - w.geometry().height()), daTwips(6615));
    QVERIFY(w.MSGr1->isVisible());
    QCOMPARE(w.MSGr1->model()->columnCount(), 13);
    QCOMPARE(w.MSGr1->model()->rowCount(), 0);
    QCOMPARE(w.MSGr1->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("N°"));
    QCOMPARE(w.MSGr1->model()->headerData(12, Qt::Horizontal).toString(), QStringLiteral("E-Mail"));
    QCOMPARE(w.MSGr1->columnWidth(5), daTwips(2300));

    // While the import runs the window cannot be closed, nor can "Aggiorna" start another.
    bool chiusa = true;
    // The timer fires from the event processing that runs during the import, while mouseClick has
    // not yet returned. From there it checks that close() is refused and that a second click
    // starts nothing.
    QTimer::singleShot(0, &w, [&] {
        QVERIFY(w.importazioneInCorso());
        chiusa = w.close();
        w.cmdAggiorna_Click();
    });
    QTest::mouseClick(w.cmdAggiorna, Qt::LeftButton);
    QVERIFY(!chiusa);
    QVERIFY(w.isVisible());
    QVERIFY(!w.importazioneInCorso());
    // Still a single message: neither the import nor the re-entrant click added one.
    QCOMPARE(messaggi.messaggi.size(), 1);
    QCOMPARE(w.lblAggiornati->text(), QStringLiteral("1"));
    QCOMPARE(w.lblInseriti->text(), QStringLiteral("3"));
    QCOMPARE(w.lblEliminati->text(), QStringLiteral("0"));
    QCOMPARE(w.Label8->text(), QStringLiteral("8/8"));
    QCOMPARE(w.PB1->value(), 7);   // the bar ends one step short, the text at 8/8
    QCOMPARE(w.MSGr1->model()->rowCount(), 4);
    // Row 2, column 3 holds the existing call sign, the third record of the June file.
    QCOMPARE(w.MSGr1->model()->index(2, 3).data().toString(), esistente);
    QCOMPARE(w.MSGr1->model()->index(0, 12).data().toString(), QStringLiteral("iz4aaa@posta.it"));
    QCOMPARE(w.SSPanData->text(), QStringLiteral("Data Ultimo Aggiornamento : GIUGNO - 2001"));
    // After an import the show-grid box is disabled, while Aggiorna stays enabled.
    QVERIFY(!w.chkVisualizza->isEnabled());
    QVERIFY(w.cmdAggiorna->isEnabled());   // the same update may be applied again
    QCOMPARE(dbArchivio().valore(QStringLiteral("SELECT COUNT(*) FROM VELMORIN WHERE NOMINATIVO LIKE 'IZ4AA_'"), {},
                                 Dialetto::SQLite).toInt(), 3);
    fotografa(&w, QStringLiteral("frmAggiornaDB_importato.png"));

    // The box is re-enabled only so it can be unchecked. Unchecking it shrinks the window back and
    // hides the grid.
    w.chkVisualizza->setEnabled(true);
    w.chkVisualizza->setChecked(false);
    QCOMPARE(w.height() + (w.frameGeometry().height() - w.geometry().height()), daTwips(3000));
    QVERIFY(w.MSGr1->isHidden());

    // The same month again, its last record now cut short: the import fails whole.
    {
        // Removing the last 30 bytes cuts the file's final record short, so reading it must fail.
        QFile f(PercorsoApp + QStringLiteral("Aggiornamento/velm0601/velm0601.dbf"));
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.resize(f.size() - 30));
    }
    // The surname is changed before the retry. IZ4AAA is the first record, so an import that kept
    // its early rows would overwrite "PRIMA".
    dbArchivio().esegui(QStringLiteral("UPDATE VELMORIN SET COGNOME = 'PRIMA' WHERE NOMINATIVO = 'IZ4AAA'"));
    QTest::mouseClick(w.cmdAggiorna, Qt::LeftButton);
    QCOMPARE(messaggi.messaggi.size(), 2);
    // On failure every counter and the bar return to zero, and the surname check shows that no row
    // from the failed attempt was kept.
    QVERIFY(messaggi.ultimoTesto().startsWith(QStringLiteral("Aggiornamento fallito!\r")));
    QCOMPARE(w.lblAggiornati->text(), QStringLiteral("0"));
    QCOMPARE(w.lblInseriti->text(), QStringLiteral("0"));
    QCOMPARE(w.Label8->text(), QStringLiteral("0/8"));
    QCOMPARE(w.PB1->value(), 0);
    QCOMPARE(dbArchivio().valore(QStringLiteral("SELECT COGNOME FROM VELMORIN WHERE NOMINATIVO = 'IZ4AAA'")).toString(),
             QStringLiteral("PRIMA"));
    // With no import running, close() is accepted.
    QVERIFY(w.close());
}

void TestAggiornaDBGui::finestraFigliaDellaPrincipale()
{
    test::ArchivioProva archivio(10);
    test::RegistroMessaggi messaggi;
    DataAggiornamento = QDate(2001, 5, 1);
    creaMese(QStringLiteral("velm0601"), voci({QStringLiteral("IZ4AAA")}));
    creaMese(QStringLiteral("velm1200"), voci({QStringLiteral("IZ4ZZZ")}));
    auto *principale = new vel::gui::frmMain();
    principale->show();
    vel::gui::ApriAggiornaDB();
    // Calling the opener again must leave exactly one MDI child.
    vel::gui::ApriAggiornaDB();   // the open window comes to the front, no second one
    const auto figlie = principale->mdiArea()->subWindowList();
    QCOMPARE(figlie.size(), 1);
    auto *w = qobject_cast<frmAggiornaDB *>(figlie.first()->widget());
    QVERIFY(w);
    QCOMPARE(figlie.first()->height(), daTwips(3000));
    QCOMPARE(w->MultiC1->itemCount(), 2);
    // Index 0 is December 2000, with a single record, so the counter reads zero of two: the record
    // plus its e-mail row.
    w->MultiC1->elenco()->setCurrentIndex(0);
    QCOMPARE(w->Label8->text(), QStringLiteral("0/2"));
    QVERIFY(messaggi.messaggi.isEmpty());
    QVERIFY(QTest::qWaitForWindowExposed(principale));
    fotografa(principale, QStringLiteral("frmAggiornaDB_mdi.png"));
    delete principale;
}

void TestAggiornaDBGui::nessunInputDuranteImportazione()
{
    // The user moves the pointer into the main window and closes it while an import runs, with
    // the title animation going. Nothing of it may reach any window before the import has
    // ended: the import's transaction is open, and closing the main window frees the update
    // window the import reports to.
    test::ArchivioProva archivio(30);
    test::RegistroMessaggi messaggi;
    // While this test runs, the end-of-program handler is swapped for a no-op, so closing the main
    // window here does nothing further. The previous handler is returned and restored at the end.
    const auto finePrima = vel::gui::impostaFineProgramma([] {});
    creaMese(QStringLiteral("velm0601"), voci({QStringLiteral("IZ4AAA"), QStringLiteral("IZ4AAB"), QStringLiteral("IZ4AAC")}));
    // QPointer turns null when the window is deleted, so the test can see the close take effect
    // without touching a dangling pointer.
    QPointer<vel::gui::frmMain> principale = new vel::gui::frmMain();
    principale->resize(900, 700);
    principale->show();
    QVERIFY(QTest::qWaitForWindowExposed(principale));
    vel::gui::ApriAggiornaDB();
    QPointer<frmAggiornaDB> w = qobject_cast<frmAggiornaDB *>(principale->mdiArea()->subWindowList().value(0)->widget());
    QVERIFY(w);
    w->MultiC1->elenco()->setCurrentIndex(0);
    QVERIFY(w->cmdAggiorna->isEnabled());
    // The animation at every pass of the event loop, the import's repaints included.
    principale->Timer1->setInterval(0);
    principale->Timer1->start();

    int inputDuranteImportazione = 0, input = 0, animazioneDuranteImportazione = 0;
    OsservaEventi osserva([&](QObject *, QEvent *e) {
        // Only spontaneous pointer moves and enters count, so events the test itself posts do not
        // count as user input.
        const bool daUtente = e->spontaneous() && (e->type() == QEvent::MouseMove || e->type() == QEvent::Enter);
        if (!daUtente)
            return;
        ++input;
        // Any user input delivered while a transaction is open is counted. It must stay zero.
        if (dbArchivio().inTransazione())
            ++inputDuranteImportazione;
        if (input == 1 && principale)
            principale->close();   // the user's close request, as soon as his input arrives
    });
    // Counts title-timer ticks during the transaction, which proves the event loop kept serving
    // timers while input was held back.
    const auto conteggioTitolo = connect(principale->Timer1, &QTimer::timeout, principale, [&] {
        if (dbArchivio().inTransazione())
            ++animazioneDuranteImportazione;
    });
    // The pointer enters the main window: queued by the window system, not yet delivered.
    QCursor::setPos(principale->mapToGlobal(principale->rect().center()));
    // The click handler returns only once the import has ended, so every check below sees the
    // finished import.
    w->cmdAggiorna_Click();
    // The connection is dropped before the main window can be deleted by the pending close.
    disconnect(conteggioTitolo);

    QVERIFY(w);   // the update window outlived its import
    QCOMPARE(inputDuranteImportazione, 0);
    QVERIFY(animazioneDuranteImportazione > 0);   // the title kept moving meanwhile
    // Three records plus three e-mail rows: six of six.
    QCOMPARE(w->Label8->text(), QStringLiteral("6/6"));
    QVERIFY(messaggi.messaggi.isEmpty());
    QCOMPARE(dbArchivio().valore(QStringLiteral("SELECT COUNT(*) FROM VELMORIN WHERE NOMINATIVO LIKE 'IZ4AA?'")).toInt(), 3);
    // Once the import is over the held-back input arrives and the close goes through.
    QTRY_VERIFY(input > 0);
    QTRY_VERIFY(principale.isNull());
    QVERIFY(w.isNull());
    vel::gui::impostaFineProgramma(finePrima);
}

void TestAggiornaDBGui::lasciaLavorareInTransazione()
{
    // Long work lets the windows repaint; user input waits while a transaction is open.
    test::ArchivioProva archivio(0);
    // A plain window at a known place, so the cursor can be moved inside it.
    QWidget finestra;
    finestra.setGeometry(100, 100, 300, 200);
    finestra.show();
    QVERIFY(QTest::qWaitForWindowExposed(&finestra));
    int input = 0;
    OsservaEventi osserva([&](QObject *, QEvent *e) {
        if (e->spontaneous() && (e->type() == QEvent::MouseMove || e->type() == QEvent::Enter))
            ++input;
    });
    bool timer = false;
    {
        // The transaction lasts exactly as long as this block.
        Transazione t(dbArchivio());
        // A zero-delay timer shows that LasciaLavorare still runs timers while a transaction is
        // open.
        QTimer::singleShot(0, &finestra, [&] { timer = true; });
        // The pointer moves into the window, which queues spontaneous input that must not be
        // delivered yet.
        QCursor::setPos(finestra.mapToGlobal(QPoint(150, 100)));
        LasciaLavorare();
        LasciaLavorare();
        QVERIFY(timer);
        QCOMPARE(input, 0);
    }
    LasciaLavorare();   // the transaction is over: the input arrives
    QVERIFY(input > 0);
}

// QTEST_MAIN supplies main(), creates the application object the widgets need, and runs every
// private slot in declaration order.
QTEST_MAIN(TestAggiornaDBGui)
#include "test_update_gui.moc"
