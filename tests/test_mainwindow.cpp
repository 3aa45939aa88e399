// The main window shell: load, title and logo animation, closing, status bar, toolbar,
// clipboard commands, help and window arrangement.
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolBar>
#include <QVBoxLayout>
#include <QtTest>

#include "mainwindow/Animazione.h"
#include "mainwindow/gui/Collegamenti.h"
#include "mainwindow/gui/frmGuida.h"
#include "mainwindow/gui/frmMain.h"
#include "platform/Formato.h"
#include "platform/Impostazioni.h"
#include "platform/gui/AreaFinestre.h"
#include "startup/Modulo1.h"
#include "support/Supporto.h"

using namespace vel;
using namespace vel::gui;

// Each test gets a fresh frmMain and a fresh message log; the Collegamenti hooks are replaced by
// recorders that append their names to m_chiamate, so the order of calls can be compared.
class TestMainWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ArchivioProva> m_archivio;
    // Recreated in init, so each test sees only the messages it caused.
    std::unique_ptr<test::RegistroMessaggi> m_messaggi;
    // The end-of-program handler that impostaFineProgramma returned; it is put back in
    // cleanupTestCase.
    std::function<void()> m_finePrecedente;
    // A QPointer becomes null when the window is destroyed, which lets the closing tests check
    // that it was deleted.
    QPointer<frmMain> m_main;
    QStringList m_chiamate;
    // Counts calls to the end handler installed in initTestCase, which only increments this.
    int m_fine = 0;
    // The original TitoloApp; init restores it because the title tests overwrite it.
    QString m_titolo;

    // Deleting a null pointer does nothing, so this works even after the window destroyed itself.
    void nuovaFinestra()
    {
        delete m_main.data();
        m_main = new frmMain();
        m_main->show();
    }

    QString ini() const { return m_archivio->cartella() + "velmorin.ini"; }

private slots:
    void initTestCase()
    {
        m_archivio = std::make_unique<test::ArchivioProva>(0);
        m_titolo = TitoloApp;
        // Each time the program would end, the counter grows instead.
        m_finePrecedente = impostaFineProgramma([this] { ++m_fine; });
    }

    void cleanupTestCase()
    {
        impostaFineProgramma(m_finePrecedente);
        m_archivio.reset();
    }

    void init()
    {
        m_messaggi = std::make_unique<test::RegistroMessaggi>();
        m_chiamate.clear();
        m_fine = 0;
        TitoloApp = m_titolo;
        Collegamenti &c = collegamenti();
        // Defaults come first, so any hook a test changed is undone before the recorders go in.
        c = collegamentiPredefiniti();
        c.ScompattaAggiornamento = [this] { m_chiamate << "ScompattaAggiornamento"; };
        c.RegistraUtente = [this] { m_chiamate << "RegistraUtente"; };
        c.MostraSfondoTiled = [this] { m_chiamate << "MostraSfondoTiled"; };
        // CreaLogo and CreaI0QQQ are wrapped rather than replaced: the real logo and badge are
        // still created, because the load tests check their widgets.
        auto creaLogo = c.CreaLogo;
        c.CreaLogo = [this, creaLogo](frmMain *m) { m_chiamate << "CreaLogo"; return creaLogo(m); };
        auto creaBadge = c.CreaI0QQQ;
        c.CreaI0QQQ = [this, creaBadge](frmMain *m) { m_chiamate << "CreaI0QQQ"; return creaBadge(m); };
        c.AdattaSfondo = [this](QSize) { m_chiamate << "AdattaSfondo"; };
        c.VisualizzaOMperNOMINATIVO = [this] { m_chiamate << "VisualizzaOMperNOMINATIVO"; };
        c.MostraCalendario = [this] { m_chiamate << "MostraCalendario"; };
        c.MostraFusiOrari = [this] { m_chiamate << "MostraFusiOrari"; };
        nuovaFinestra();
        // Creating the window may go through the hooks, so the list is cleared and each test sees
        // only its own calls.
        m_chiamate.clear();
    }

    void cleanup()
    {
        delete m_main.data();
        // Objects that use deleteLater are removed now, before the next test builds its window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        collegamenti() = collegamentiPredefiniti();
        m_messaggi.reset();
        // The flags set by the tests are shared, so they are reset here.
        FlagSfondo = false;
        FlagMovLogo = false;
    }

    // ---- load -------------------------------------------------------------------------------

    void caricamentoEseguiIPassiInOrdine()
    {
        // A stored background of 5 with FlagSfondo set is kept as is and written back to Parametri
        // as "5".
        ParSfondo = 5;
        FlagSfondo = true;
        m_main->MDIForm_Load();
        // The load runs its steps in this order: background, logo, badge, registration, then
        // update.
        QCOMPARE(m_chiamate, (QStringList{"MostraSfondoTiled", "CreaLogo", "CreaI0QQQ", "RegistraUtente",
                                          "ScompattaAggiornamento"}));
        QCOMPARE(ParSfondo, 5);
        QCOMPARE(dbArchivio().valore("SELECT ValoreParam FROM Parametri WHERE NomeParam = 'sfondo'").toString(),
                 QString("5"));
        QCOMPARE(m_main->HelpContextID, 100);
        QVERIFY(m_main->Timer1->isActive());
        QVERIFY(m_main->Timer2->isActive());
        QVERIFY(m_main->frmLogo());
        // The logo starts at the top, centred across the area's viewport; the badge sits in its
        // bottom-right corner.
        QCOMPARE(m_main->frmLogo()->y(), 0);
        QCOMPARE(m_main->frmLogo()->x(), (m_main->mdiArea()->viewport()->width() - m_main->frmLogo()->width()) / 2);
        QVERIFY(m_main->frmI0QQQ());
        const QRect badge = m_main->frmI0QQQ()->geometry();
        QCOMPARE(badge.bottomRight(), m_main->mdiArea()->viewport()->rect().bottomRight());
    }

    void caricamentoScegliUnoSfondoACaso()
    {
        // No stored background, or the switch that keeps it off: a random one, stored.
        for (int giro = 0; giro < 10; ++giro) {
            // Odd rounds use 0 with the flag set, even rounds 7 with the flag clear. Each must end
            // with a value from 0 to 28, stored in Parametri.
            ParSfondo = giro % 2 ? 0 : 7;
            FlagSfondo = giro % 2;
            nuovaFinestra();
            m_main->MDIForm_Load();
            QVERIFY(ParSfondo >= 0 && ParSfondo < 29);
            QCOMPARE(dbArchivio().valore("SELECT ValoreParam FROM Parametri WHERE NomeParam = 'sfondo'").toString(),
                     QString::number(ParSfondo));
        }
    }

    void unaRegistrazioneRifiutataFermaIlCaricamento()
    {
        // A registration that ends the program stops the load: the update step is never reached,
        // and the end handler runs once.
        collegamenti().RegistraUtente = [this] {
            m_chiamate << "RegistraUtente";
            ChiudiApplicazione();
        };
        m_main->MDIForm_Load();
        QCOMPARE(m_chiamate.last(), QString("RegistraUtente"));
        QCOMPARE(m_fine, 1);
        QVERIFY(!m_chiamate.contains("ScompattaAggiornamento"));
    }

    // ---- title and logo -----------------------------------------------------------------------

    void animazioneDelTitolo_data()
    {
        QTest::addColumn<int>("lunghezza");
        QTest::addColumn<QList<int>>("attese");
        // With 20 characters the title grows by 2 each tick up to 20, then starts again from 2.
        QTest::newRow("20 characters") << 20 << QList<int>{2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 2, 4};
        // With 21 characters an even pass stops at 20, an odd pass follows from 1 to 21, and then
        // the even pass starts again.
        QTest::newRow("21 characters") << 21
                                       << QList<int>{2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 1, 3, 5, 7, 9,
                                                     11, 13, 15, 17, 19, 21, 2, 4};
        // A one-character title stays at 1 on every tick.
        QTest::newRow("1 character") << 1 << QList<int>{1, 1, 1};
    }
    void animazioneDelTitolo()
    {
        QFETCH(int, lunghezza);
        QFETCH(QList<int>, attese);
        TitoloApp = QString("ORSALIND VELMORIN ABCDEFGHIJ").left(lunghezza);
        QCOMPARE(TitoloApp.size(), lunghezza);
        m_main->PosizioneTitolo = 0;
        QList<int> viste;
        for (int i = 0; i < attese.size(); ++i) {
            m_main->Timer1_Timer();
            // Each tick shows a prefix of the full title.
            QVERIFY(TitoloApp.startsWith(m_main->windowTitle()));
            viste << m_main->windowTitle().size();
        }
        QCOMPARE(viste, attese);
    }

    // An empty title is expected to leave the position at 0 after two ticks.
    void titoloVuotoNonFermaIlProgramma()
    {
        TitoloApp.clear();
        m_main->Timer1_Timer();
        m_main->Timer1_Timer();
        QCOMPARE(m_main->PosizioneTitolo, 0);
    }

    void scorrimentoDelLogo_data()
    {
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("campo");
        QTest::addColumn<int>("atteso");
        // ProssimoTopLogo adds 10. Past the span it wraps: 4995 + 10 = 5005 gives 5, and 4990 + 10
        // = 5000 gives 0.
        QTest::newRow("slides 10 twips") << 0 << 5000 << 10;
        QTest::newRow("wraps") << 4995 << 5000 << 5;
        QTest::newRow("at the span") << 4990 << 5000 << 0;
        // A span of -5000 gives the same result as 5000, a zero span sends the logo to 0, and -100
        // moves to -90.
        QTest::newRow("negative span acts as its size") << 4995 << -5000 << 5;
        QTest::newRow("zero span parks at the top") << 300 << 0 << 0;
        QTest::newRow("negative top keeps its sign") << -100 << 5000 << -90;
    }
    void scorrimentoDelLogo()
    {
        QFETCH(int, top);
        QFETCH(int, campo);
        QFETCH(int, atteso);
        QCOMPARE(ProssimoTopLogo(top, campo), atteso);
    }

    void ilLogoScendeDiDieciTwipsATick()
    {
        m_main->MDIForm_Load();
        QWidget *logo = m_main->frmLogo();
        QVERIFY(logo);
        logo->move(logo->x(), 0);
        for (int tick = 1; tick <= 9; ++tick) {
            m_main->Timer1_Timer();
            // daTwips converts twips to pixels for the comparison.
            QCOMPARE(logo->y(), daTwips(10 * tick));
        }
        // The span is measured on the whole window, frame and title bar included: one tick
        // before its end the logo is still going down, and the next one starts from the top.
        const int intero = CampoLogo(inTwips(m_main->frameGeometry().height()), inTwips(logo->height()),
                                     inTwips(m_main->sbStatusBar->height()));
        // The frame is taller than the client area, which shows that the span uses the frame
        // height.
        QVERIFY(m_main->frameGeometry().height() > m_main->height());
        // From span − 25 the logo goes to −15, then −5, and the next tick (span + 5) wraps to 5.
        logo->move(logo->x(), daTwips(intero - 25));
        m_main->Timer1_Timer();
        QCOMPARE(logo->y(), daTwips(intero - 15));
        m_main->Timer1_Timer();
        QCOMPARE(logo->y(), daTwips(intero - 5));
        m_main->Timer1_Timer();
        QCOMPARE(logo->y(), daTwips(5));

        // A window too low for the logo: the tick goes on without stopping anything.
        m_main->resize(m_main->width(), 60);
        for (int tick = 0; tick < 50; ++tick)
            m_main->Timer1_Timer();
        const int campo = CampoLogo(inTwips(m_main->frameGeometry().height()), inTwips(logo->height()),
                                    inTwips(m_main->sbStatusBar->height()));
        // At 60 px the span can be small or negative; the logo must stay within its size, give or
        // take one pixel's worth of twips lost in rounding.
        QVERIFY(std::abs(inTwips(logo->y())) <= std::abs(campo) + TwipsPerPixel);
    }

    // Timer2 toggles: the first call stops Timer1, restores the full title and resets its
    // position; the second starts Timer1 again.
    void timer2AlternaAnimazioneETitoloFisso()
    {
        m_main->MDIForm_Load();
        m_main->Timer1_Timer();
        m_main->Timer1_Timer();
        m_main->Timer2_Timer();
        QVERIFY(!m_main->Timer1->isActive());
        QCOMPARE(m_main->windowTitle(), TitoloApp);
        QCOMPARE(m_main->PosizioneTitolo, 0);
        m_main->Timer2_Timer();
        QVERIFY(m_main->Timer1->isActive());
    }

    // Service 7 with true stops both timers and parks the logo at TopLogoFermo; with false it
    // starts them again at 300 ms (Timer1) and 10000 ms (Timer2).
    void fermareERiavviareIlLogo()
    {
        m_main->MDIForm_Load();
        m_main->Timer1_Timer();
        m_main->EseguiServizio(7, true);
        QVERIFY(!m_main->Timer1->isActive());
        QVERIFY(!m_main->Timer2->isActive());
        QCOMPARE(m_main->windowTitle(), TitoloApp);
        QWidget *logo = m_main->frmLogo();
        QCOMPARE(logo->y(), daTwips(TopLogoFermo(m_main->altezzaInterna(), inTwips(logo->height()))));
        m_main->EseguiServizio(7, false);
        QVERIFY(m_main->Timer1->isActive());
        QVERIFY(m_main->Timer2->isActive());
        QCOMPARE(m_main->Timer2->interval(), 10000);
        QCOMPARE(m_main->Timer1->interval(), 300);
    }

    // ---- closing ----------------------------------------------------------------------------

    void chiusuraScriveLaPosizione()
    {
        // The settings file is removed first, so the values read below can only come from this
        // close.
        QFile::remove(ini());
        m_main->setGeometry(40, 60, 700, 500);
        const QRect r = m_main->frameGeometry();
        QPointer<frmMain> finestra = m_main;
        m_main->close();   // the close box goes through ChiudiApplicazione
        QCOMPARE(m_fine, 1);
        QSettings s(ini(), QSettings::IniFormat);
        // Positions are stored as frame pixels × 15; a frame width of 700 px would be stored as
        // "10500".
        QCOMPARE(s.value("Settings/MainLeft").toString(), QString::number(r.x() * 15));
        QCOMPARE(s.value("Settings/MainTop").toString(), QString::number(r.y() * 15));
        QCOMPARE(s.value("Settings/MainWidth").toString(), QString::number(r.width() * 15));
        QCOMPARE(s.value("Settings/MainHeight").toString(), QString::number(r.height() * 15));
        // The window is deleted only once the deferred deletions run, and then finestraPrincipale
        // no longer returns it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!finestra);
        QVERIFY(!finestraPrincipale());
    }

    // A minimized window writes none of the four position keys when closed.
    void chiusuraDaRidottaNonScriveLaPosizione()
    {
        QFile::remove(ini());
        m_main->MDIForm_Load();
        m_main->showMinimized();
        QVERIFY(m_main->isMinimized());
        ChiudiApplicazione();
        QCOMPARE(m_fine, 1);
        // Either the window is already gone or its title timer has stopped.
        QVERIFY(!m_main || !m_main->Timer1->isActive());
        QSettings s(ini(), QSettings::IniFormat);
        for (const char *k : {"MainLeft", "MainTop", "MainWidth", "MainHeight"})
            QVERIFY2(!s.contains(QString("Settings/") + k), k);
    }

    // ---- size -------------------------------------------------------------------------------

    void ilRipristinoDaRidottaNonRidimensionaLoSfondo()
    {
        m_chiamate.clear();
        m_main->resize(640, 480);
        QCOMPARE(m_chiamate.count("AdattaSfondo"), 1);
        m_main->showMinimized();
        QVERIFY(m_main->EraRidotta);
        m_main->showNormal();
        QVERIFY(!m_main->EraRidotta);
        QCOMPARE(m_chiamate.count("AdattaSfondo"), 1);
        m_main->resize(700, 500);
        QCOMPARE(m_chiamate.count("AdattaSfondo"), 2);
    }

    // ---- status bar and toolbar ---------------------------------------------------------------

    void barraDiStato()
    {
        // "Unknow" is the user panel's text when no user is registered.
        QCOMPARE(m_main->pannello(2)->text(), QString("Unknow"));
        QCOMPARE(m_main->pannello(2)->toolTip(), QString("Utente utilizzatore"));
        QCOMPARE(m_main->pannello(3)->text(), QDate::currentDate().toString("dd/MM/yyyy"));
        QCOMPARE(m_main->pannello(5)->text(), QString("CAPS"));
        QCOMPARE(m_main->pannello(6)->text(), QString("NUM"));
        QCOMPARE(m_main->pannello(7)->text(), QString("INS"));
        QVERIFY(m_main->pannello(1)->width() >= daTwips(500));
        // panel 1 takes what the others leave
        QVERIFY(m_main->pannello(1)->width() > m_main->pannello(2)->width());

        // A click on the user panel calls nothing while it shows "Unknow"; once it shows a
        // callsign, the click calls VisualizzaOMperNOMINATIVO.
        QTest::mouseClick(m_main->pannello(2), Qt::LeftButton);
        QVERIFY(m_chiamate.isEmpty());   // nobody registered yet
        m_main->pannello(2)->setText("IK0ABC");
        QTest::mouseClick(m_main->pannello(2), Qt::LeftButton);
        QTest::mouseClick(m_main->pannello(3), Qt::LeftButton);
        QTest::mouseClick(m_main->pannello(4), Qt::LeftButton);
        QTest::mouseClick(m_main->pannello(6), Qt::LeftButton);
        // Panels 3 and 4 open the calendar and the time zones; the click on panel 6 adds nothing.
        QCOMPARE(m_chiamate, (QStringList{"VisualizzaOMperNOMINATIVO", "MostraCalendario", "MostraFusiOrari"}));
    }

    void barraDegliStrumenti()
    {
        QStringList chiavi, suggerimenti;
        for (QAction *a : m_main->tbToolBar->actions()) {
            // Separators are written as "|" and the other actions by the key kept in their data.
            chiavi << (a->isSeparator() ? "|" : a->data().toString());
            if (!a->isSeparator())
                suggerimenti << a->toolTip();
        }
        QCOMPARE(chiavi.join(' '),
                 QString("New Open Save | Print | Cut Copy Paste | Bold Italic Underline | Left Center Right"));
        QCOMPARE(suggerimenti.first(), QString("Nuovo"));
        QCOMPARE(suggerimenti.last(), QString("Giustificato a destra"));
        for (const char *k : {"New", "Open", "Save", "Print", "Cut", "Copy", "Paste", "Bold", "Italic",
                                 "Underline", "Left", "Center", "Right"})
            QVERIFY2(!m_main->pulsante(QLatin1String(k))->icon().isNull(), k);
        // The anchors are text-less labels inside the toolbar.
        QCOMPARE(m_main->lblFile->parentWidget(), m_main->tbToolBar);
        QVERIFY(m_main->lblHelp->text().isEmpty());
    }

    // ---- clipboard --------------------------------------------------------------------------

    void appunti()
    {
        QWidget modulo;
        auto *l = new QVBoxLayout(&modulo);
        auto *testo = new QLineEdit("ABCDE");
        auto *combo = new QComboBox;
        combo->setEditable(true);
        combo->setEditText("ROSSI");
        auto *lista = new QListWidget;
        lista->addItems({"uno", "due", "tre"});
        auto *figura = new QLabel;
        QPixmap p(10, 10);
        p.fill(Qt::red);
        figura->setPixmap(p);
        figura->setFocusPolicy(Qt::StrongFocus);
        auto *altro = new QPushButton("OK");
        for (QWidget *w : std::initializer_list<QWidget *>{testo, combo, lista, figura, altro})
            l->addWidget(w);
        modulo.show();
        // The form must be the active window, or setFocus would not move the focus there.
        QApplication::setActiveWindow(&modulo);
        QVERIFY(QTest::qWaitForWindowActive(&modulo));
        QClipboard *c = QGuiApplication::clipboard();
        auto fuoco = [](QWidget *w) {
            w->setFocus();
            // Events are processed so the focus change has happened before it is checked.
            QCoreApplication::processEvents();
            QCOMPARE(QApplication::focusWidget(), w);
        };

        // text box
        fuoco(testo);
        // Starting at 1 with length 3, the selection of "ABCDE" is "BCD".
        testo->setSelection(1, 3);
        m_main->CopiaSelezione();
        QCOMPARE(c->text(), QString("BCD"));
        QCOMPARE(testo->text(), QString("ABCDE"));
        c->setText("vecchio");
        m_main->TagliaSelezione();          // the cut copies what it removes
        QCOMPARE(c->text(), QString("BCD"));
        QCOMPARE(testo->text(), QString("AE"));
        c->setText("xy");
        // In "AE" this selects "E", so pasting "xy" gives "Axy".
        testo->setSelection(1, 1);
        m_main->IncollaSelezione();
        QCOMPARE(testo->text(), QString("Axy"));
        testo->deselect();
        m_main->CopiaSelezione();           // nothing selected: the clipboard is emptied
        QCOMPARE(c->text(), QString());

        // combo box: its text
        fuoco(combo);
        m_main->TagliaSelezione();
        QCOMPARE(c->text(), QString("ROSSI"));
        QCOMPARE(combo->currentText(), QString());
        c->setText("BIANCHI");
        m_main->IncollaSelezione();
        QCOMPARE(combo->currentText(), QString("BIANCHI"));
        // Even with the clipboard cleared, copy takes the combo's whole current text.
        c->clear();
        m_main->CopiaSelezione();
        QCOMPARE(c->text(), QString("BIANCHI"));

        // list box: the selected item; paste adds one
        fuoco(lista);
        lista->setCurrentRow(1);
        m_main->CopiaSelezione();
        QCOMPARE(c->text(), QString("due"));
        c->setText("x");
        // Cutting removes the current item, leaving 2; paste appends the clipboard text as item 2.
        m_main->TagliaSelezione();
        QCOMPARE(c->text(), QString("due"));
        QCOMPARE(lista->count(), 2);
        m_main->IncollaSelezione();
        QCOMPARE(lista->item(2)->text(), QString("due"));

        // picture box
        fuoco(figura);
        // Cutting clears the label's picture and puts it on the clipboard as an image.
        m_main->TagliaSelezione();
        QVERIFY(figura->pixmap().isNull());
        QCOMPARE(c->image().pixelColor(5, 5), QColor(Qt::red));
        m_main->IncollaSelezione();
        QVERIFY(!figura->pixmap().isNull());
        QCOMPARE(figura->pixmap().toImage().pixelColor(5, 5), QColor(Qt::red));

        // any other control: the clipboard stays as it was, nothing changes
        fuoco(altro);
        c->setText("resta");
        m_main->CopiaSelezione();
        QCOMPARE(c->text(), QString("resta"));
        m_main->TagliaSelezione();
        m_main->IncollaSelezione();
        QCOMPARE(c->text(), QString("resta"));
        QCOMPARE(altro->text(), QString("OK"));

        // the toolbar buttons reach the same commands
        fuoco(testo);
        testo->setText("12345");
        testo->setSelection(0, 2);
        // The toolbar action leads to the same copy as the menu command.
        m_main->pulsante("Copy")->trigger();
        QCOMPARE(c->text(), QString("12"));
    }

    // ---- help -------------------------------------------------------------------------------

    void guidaAssente()
    {
        // The help file is saved so that it can be put back at the end.
        const QString prima = FileGuida();
        impostaFileGuida(QString());
        m_main->MostraSommarioGuida();
        m_main->CercaArgomentoGuida();
        QCOMPARE(m_messaggi->messaggi.size(), 2);
        const Messaggio &m = m_messaggi->messaggi.first();
        QCOMPARE(m.testo, QString("Impossibile visualizzare il sommario della Guida. A questo progetto non è "
                                  "associato un file della Guida."));
        QCOMPARE(m.icona, int(vbInformation));
        // With no help file, each command gives an information message titled with the window
        // title, and no help window opens.
        QCOMPARE(m.titolo, m_main->windowTitle());
        QVERIFY(!frmGuida::istanza());

        // A path that does not exist gives a message without icon that names the path.
        impostaFileGuida("/nessuna/cartella/guida.html");
        m_main->MostraSommarioGuida();
        QCOMPARE(m_messaggi->messaggi.size(), 3);
        QCOMPARE(m_messaggi->messaggi.last().icona, int(NessunaIcona));
        QVERIFY(m_messaggi->messaggi.last().testo.contains("/nessuna/cartella/guida.html"));
        impostaFileGuida(prima);
    }

    void guidaSommarioERicerca()
    {
        // This test needs the installed help file.
        QVERIFY(!FileGuida().isEmpty());
        m_main->MostraSommarioGuida();
        frmGuida *g = frmGuida::istanza();
        QVERIFY(g && g->isVisible());
        QVERIFY(m_messaggi->messaggi.isEmpty());
        QVERIFY(g->elencoSommario()->count() >= 8);
        QCOMPARE(g->elencoSommario()->item(0)->text(), QString("Sommario"));
        QVERIFY(g->browser()->toPlainText().contains("callbook"));

        // every linked page exists and has a title
        for (int i = 0; i < g->elencoSommario()->count(); ++i)
            QVERIFY(!g->elencoSommario()->item(i)->text().endsWith(".html"));

        m_main->CercaArgomentoGuida();
        QCOMPARE(frmGuida::istanza(), g);   // one help window
        // The search ignores accents and case.
        QVERIFY(g->cerca("localita").contains("Ricerca per campo e per categoria"));   // accents ignored
        QVERIFY(g->cerca("COMPATTA archivio").contains("Aggiornamento mensile e compattazione dell'archivio"));
        QVERIFY(g->cerca("parolachenonce").isEmpty());
        // Typing in the search field fills the results, and Return opens the first one.
        g->campoRicerca()->setText("taglia");
        QVERIFY(g->elencoRisultati()->count() >= 1);
        QCOMPARE(g->elencoRisultati()->item(0)->text(), QString("Appunti, barre e disposizione delle finestre"));
        QTest::keyClick(g->campoRicerca(), Qt::Key_Return);
        QVERIFY(g->browser()->toPlainText().contains("Menu Modifica"));
        g->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // ---- windows ----------------------------------------------------------------------------

    void disposizioneDelleFinestre()
    {
        m_main->resize(800, 600);
        QMdiArea *area = m_main->mdiArea();
        QList<QMdiSubWindow *> figlie;
        for (int i = 0; i < 3; ++i) {
            // Three sub-windows of 200×150 give the arrangements something to move.
            auto *w = area->addSubWindow(new QLabel(QString("Finestra %1").arg(i)));
            w->resize(200, 150);
            w->show();
            figlie << w;
        }
        // what shows of the area on the screen
        const QRect vista = AreaVisibile(area);

        // Mode 1 gives each window the full visible width, and their heights add up to the visible
        // height.
        m_main->DisponiFinestre(1);   // one above the other
        int altezze = 0;
        for (QMdiSubWindow *w : figlie) {
            QCOMPARE(w->width(), vista.width());
            QCOMPARE(w->x(), vista.x());
            altezze += w->height();
        }
        QCOMPARE(altezze, vista.height());

        // Mode 2 gives each window the full visible height, and their widths add up to the visible
        // width.
        m_main->DisponiFinestre(2);   // side by side
        int larghezze = 0;
        for (QMdiSubWindow *w : figlie) {
            QCOMPARE(w->height(), vista.height());
            QCOMPARE(w->y(), vista.y());
            larghezze += w->width();
        }
        QCOMPARE(larghezze, vista.width());

        // In cascade mode each window has its own x.
        m_main->DisponiFinestre(0);   // cascade
        QSet<int> ascisse;
        for (QMdiSubWindow *w : figlie)
            ascisse.insert(w->x());
        QCOMPARE(ascisse.size(), 3);

        figlie[0]->showMinimized();
        figlie[2]->showMinimized();
        // Mode 3 lines the minimized windows along the bottom of the visible area, at different x.
        m_main->DisponiFinestre(3);   // icons along the bottom
        for (QMdiSubWindow *w : {figlie[0], figlie[2]})
            QCOMPARE(w->geometry().bottom(), vista.bottom());
        QVERIFY(figlie[0]->x() != figlie[2]->x());
    }
};

// The tests create widgets, so they need a full QApplication.
QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
