// The main window's pop-up menus: build, click protocol with its marks, and dispatch.
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>
#include <QtTest>

#include "mainwindow/ModelloMenu.h"
#include "mainwindow/gui/Collegamenti.h"
#include "mainwindow/gui/frmMain.h"
#include "platform/gui/PopupMenu.h"
#include "startup/Modulo1.h"
#include "appearance/gui/Immagini.h"
#include "support/Supporto.h"

using namespace vel;
using namespace vel::gui;

namespace {

// What the menus asked of the other windows.
struct Registro {
    // Names of the hooks the menus called, in call order; the tests compare them joined with
    // commas, so an item that calls two hooks shows up as "SceltaSfondi,RidisegnaSfondo".
    QStringList chiamate;
    // One entry per CercaPer call; each dispatch test expects exactly one after a single click.
    QList<QPair<int, QString>> cercaPer;   // index, AttivitaDettaglio at the call
    // Returned by the CompattaDatabase hook at the moment it is called, so a test sets it before
    // the click to choose whether compaction succeeds.
    bool esitoCompatta = false;
    // Counts calls of the program-end handler installed in initTestCase; choosing Esci or a
    // successful compaction adds one.
    int fine = 0;
};

} // namespace

// Every test runs against a new frmMain built in init, with the window's hooks replaced by
// recorders that write into r instead of opening other windows.
class TestMenu : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ArchivioProva> m_archivio;
    // Recreated in init and dropped in cleanup, so each test has its own for exactly its duration.
    std::unique_ptr<test::RegistroMessaggi> m_messaggi;
    // A QPointer becomes null if the window is destroyed elsewhere, and deleting its null data()
    // in cleanup does nothing.
    QPointer<frmMain> m_main;
    Registro r;
    // The handler that impostaFineProgramma returned when the counting one was installed;
    // cleanupTestCase puts it back.
    std::function<void()> m_finePrecedente;

    // Opens the title's pop-up; while it is on screen, chooses `indice` (0: dismiss).
    int clicca(void (frmMain::*titolo)(), int indice)
    {
        // Set inside the callback while the pop-up is on screen; if the index cannot be chosen the
        // pop-up is dismissed with 0 so the click returns, and clicca reports -1, which fails the
        // callers' comparison with the index.
        bool riuscito = false;
        int mostrato = -1;
        // The callback is registered before the title's slot runs, because that slot is what puts
        // the pop-up on screen.
        menuPopup()->programma([&](PopupMenu &p) {
            riuscito = p.scegli(indice);
            if (!riuscito)
                p.scegli(0);
        });
        (m_main->*titolo)();
        mostrato = riuscito ? indice : -1;
        return mostrato;
    }

private slots:
    void initTestCase()
    {
        // Created once for the whole test case and released in cleanupTestCase, after the end
        // handler is restored.
        m_archivio = std::make_unique<test::ArchivioProva>(5);
        // From here on, any request to end the program only increments r.fine, so a test can count
        // it and go on running.
        m_finePrecedente = impostaFineProgramma([this] { ++r.fine; });
    }

    void cleanupTestCase()
    {
        impostaFineProgramma(m_finePrecedente);
        m_archivio.reset();
    }

    void init()
    {
        // Cleared first so nothing recorded by an earlier test is seen by this one.
        r = Registro();
        m_messaggi = std::make_unique<test::RegistroMessaggi>();
        Collegamenti &c = collegamenti();
        // Starts from the default hooks so that any hook not replaced below keeps its default
        // behaviour.
        c = collegamentiPredefiniti();
        // Stores the AttivitaDettaglio in force at the moment of the call; the dispatch tests
        // check it ("Visualizza", "Aggiorna" or "Elimina").
        c.CercaPer = [this](int i) { r.cercaPer.append({i, AttivitaDettaglio}); };
        // Returns a hook that appends the given name; the name is captured by value because the
        // reference parameter does not outlive this call.
        auto nota = [this](const QString &n) { return [this, n] { r.chiamate << n; }; };
        c.MostraRicercaAvanzata = nota("RicercaAvanzata");
        c.ApriDettaglioInserimento = nota("DettaglioInserimento");
        c.CambiaUtente = nota("CambiaUtente");
        c.ApriAggiornaDB = nota("AggiornaDB");
        c.CompattaDatabase = [this] { r.chiamate << "Compatta"; return r.esitoCompatta; };
        c.ApriBearingCalc = nota("BearingCalc");
        c.ApriOMInQSO = nota("OMInQSO");
        c.StampaEtichette = nota("Etichette");
        c.CompletaLogAdif = nota("CompletaLogAdif");
        c.EtichetteLogAdif = nota("EtichetteLogAdif");
        c.MostraStatistiche = nota("Statistiche");
        c.MostraStatisticheCuriose = nota("StatisticheCuriose");
        c.MostraOpzioni = nota("Opzioni");
        c.MostraInformazioni = nota("Informazioni");
        c.NuovoDocumento = nota("NuovoDocumento");
        c.MostraSceltaSfondi = nota("SceltaSfondi");
        c.RidisegnaSfondo = nota("RidisegnaSfondo");
        c.ScompattaAggiornamento = [] {};
        c.RegistraUtente = [] {};   // no operator needed by the menus
        // With the flag false the logo moves from the start, which the logo tests expect (both
        // timers active).
        FlagMovLogo = false;
        // Cleared so that any value seen by a test was set by the menus or by the test itself.
        AttivitaDettaglio.clear();
        m_main = new frmMain();
        m_main->show();
        // Loading may itself go through the hooks, hence the clear just after: r.chiamate then
        // holds only what the clicks cause.
        m_main->MDIForm_Load();
        r.chiamate.clear();
    }

    void cleanup()
    {
        delete m_main.data();
        // Puts the defaults back so no hook capturing this test object outlives the test.
        collegamenti() = collegamentiPredefiniti();
        m_messaggi.reset();
    }

    // ---- dispatch by index --------------------------------------------------------------------

    void cercaPerDaiMenu_data()
    {
        QTest::addColumn<int>("titolo");       // 0 Ricerca Per, 1 Gestione dati
        // The item's 1-based index in the pop-up; argomento is the value CercaPer must receive,
        // e.g. Ricerca Per item 5 passes 2, and YL passes 23 from all three menus (items 26, 27
        // and 53).
        QTest::addColumn<int>("indice");
        QTest::addColumn<int>("argomento");
        QTest::addColumn<QString>("attivita");
        QTest::newRow("Ricerca Per / N&ome") << 0 << 5 << 2 << "Visualizza";
        QTest::newRow("Ricerca Per / &Nominativo") << 0 << 3 << 0 << "Visualizza";
        QTest::newRow("Ricerca Per / &e-mail") << 0 << 13 << 10 << "Visualizza";
        QTest::newRow("Ricerca Per / OM / Elenco generale") << 0 << 15 << 12 << "Visualizza";
        QTest::newRow("Ricerca Per / OM / &YL") << 0 << 26 << 23 << "Visualizza";
        QTest::newRow("Aggiornamento / CAP") << 1 << 7 << 3 << "Aggiorna";
        QTest::newRow("Aggiornamento / OM / YL") << 1 << 27 << 23 << "Aggiorna";
        QTest::newRow("Cancellazione / Nominativo") << 1 << 30 << 0 << "Elimina";
        QTest::newRow("Cancellazione / OM / Elenco generale") << 1 << 42 << 12 << "Elimina";
        QTest::newRow("Cancellazione / OM / YL") << 1 << 53 << 23 << "Elimina";
    }
    void cercaPerDaiMenu()
    {
        QFETCH(int, titolo);
        QFETCH(int, indice);
        QFETCH(int, argomento);
        QFETCH(QString, attivita);
        // Title 0 opens the Ricerca Per pop-up, 1 the Gestione dati one.
        QCOMPARE(clicca(titolo == 0 ? &frmMain::ASearchFor_Click : &frmMain::MenuGest_Click, indice), indice);
        QCOMPARE(r.cercaPer.size(), 1);
        QCOMPARE(r.cercaPer.first().first, argomento);
        QCOMPARE(r.cercaPer.first().second, attivita);
    }

    // ---- marks --------------------------------------------------------------------------------

    void laSceltaRestaSegnataEUnaChiusuraNonCambiaNulla()
    {
        QCOMPARE(clicca(&frmMain::ASearchFor_Click, 5), 5);
        QCOMPARE(clicca(&frmMain::ASearchFor_Click, 26), 26);
        PopupMenu *m = menuPopup();
        // Reads back the marks left on the Ricerca Per menu: the later choice, 26, is both checked
        // and highlighted, and the earlier one, 5, has lost both.
        QVERIFY(m->ripristina(vel::MainSearchFor));
        QVERIFY(m->spuntata(26) && m->evidenziata(26));
        QVERIFY(!m->spuntata(5) && !m->evidenziata(5));

        r = Registro();
        // Set by hand so the check at 478 proves that dismissing does not touch it.
        AttivitaDettaglio = "Elimina";
        QCOMPARE(clicca(&frmMain::ASearchFor_Click, 0), 0);
        QVERIFY(r.cercaPer.isEmpty());
        QVERIFY(r.chiamate.isEmpty());
        QCOMPARE(AttivitaDettaglio, QString("Elimina"));
        QVERIFY(m->ripristina(vel::MainSearchFor));
        QVERIFY(m->spuntata(26) && m->evidenziata(26));
        // Items are numbered from 1 to numeroVoci, and only item 26 may still be marked.
        for (int i = 1; i <= m->numeroVoci(); ++i)
            if (i != 26)
                QVERIFY2(!m->spuntata(i) && !m->evidenziata(i), qPrintable(QString::number(i)));
    }

    void leTestateDiGestioneDatiNonSiSegnano()
    {
        QCOMPARE(clicca(&frmMain::MenuGest_Click, 7), 7);
        // Choosing the heading still clears the mark left on item 7 but puts none on itself, and
        // makes no CercaPer call: the single recorded call is the one from item 7.
        QCOMPARE(clicca(&frmMain::MenuGest_Click, 29), 29);   // "Seleziona dati da Cancellare per:"
        PopupMenu *m = menuPopup();
        QVERIFY(m->ripristina(vel::GestDati));
        QVERIFY(!m->spuntata(29) && !m->evidenziata(29));
        QVERIFY(!m->spuntata(7));   // the reset still ran
        QCOMPARE(r.cercaPer.size(), 1);   // the heading does nothing
        QVERIFY(r.chiamate.isEmpty());
    }

    void lePociDiSpuntaDelMenuModificaMostranoENascondonoLeBarre()
    {
        PopupMenu *m = menuPopup();
        QVERIFY(m->ripristina(vel::MenuEdit));
        QVERIFY(m->spuntata(8) && m->spuntata(9));   // checked at build

        // Item 8 toggles the tool bar and item 9 the status bar; their check marks follow the
        // bars' visibility.
        QCOMPARE(clicca(&frmMain::mnuedit_Click, 8), 8);
        QVERIFY(m_main->tbToolBar->isHidden());
        // Choosing an item from 1 to 7 marks it but leaves the state of items 8 and 9 alone.
        QCOMPARE(clicca(&frmMain::mnuedit_Click, 4), 4);   // "&Copia"
        QVERIFY(m->ripristina(vel::MenuEdit));
        QVERIFY(!m->spuntata(8));
        QVERIFY(m->spuntata(4));
        QVERIFY(m->spuntata(9));
        QVERIFY(m_main->tbToolBar->isHidden());

        QCOMPARE(clicca(&frmMain::mnuedit_Click, 9), 9);
        QVERIFY(m_main->sbStatusBar->isHidden());
        QCOMPARE(clicca(&frmMain::mnuedit_Click, 8), 8);
        QCOMPARE(clicca(&frmMain::mnuedit_Click, 9), 9);
        QVERIFY(!m_main->tbToolBar->isHidden());
        QVERIFY(!m_main->sbStatusBar->isHidden());
        QVERIFY(m->ripristina(vel::MenuEdit));
        QVERIFY(m->spuntata(8) && m->spuntata(9));
        QVERIFY(!m->spuntata(4));   // every choice resets items 1..7
        QVERIFY(m->evidenziata(9));
    }

    // ---- services ---------------------------------------------------------------------------

    void ilLogoScambiaLaDidascaliaEFermaOAvviaIlMovimento()
    {
        PopupMenu *m = menuPopup();
        QVERIFY(m->ripristina(vel::MenuServizi));
        // Item 7's caption tells what choosing it will do: DisattivaMovimentoLogo while both
        // timers run, RiattivaMovimentoLogo once they are stopped.
        QCOMPARE(m->didascalia(7), vel::DisattivaMovimentoLogo);
        QVERIFY(m_main->Timer1->isActive() && m_main->Timer2->isActive());

        QCOMPARE(clicca(&frmMain::MenuServizi_Click, 7), 7);
        QVERIFY(!m_main->Timer1->isActive() && !m_main->Timer2->isActive());
        // Stopping the movement leaves the window title at TitoloApp.
        QCOMPARE(m_main->windowTitle(), TitoloApp);
        QVERIFY(m->ripristina(vel::MenuServizi));
        QCOMPARE(m->didascalia(7), vel::RiattivaMovimentoLogo);

        QCOMPARE(clicca(&frmMain::MenuServizi_Click, 7), 7);
        QVERIFY(m_main->Timer1->isActive() && m_main->Timer2->isActive());
        QVERIFY(m->ripristina(vel::MenuServizi));
        QCOMPARE(m->didascalia(7), vel::DisattivaMovimentoLogo);
    }

    void conLogoFermoAllAvvioIlMenuOffreRiattiva()
    {
        delete m_main.data();
        // The window is rebuilt with the logo stopped at start; the flag is put back right after
        // loading so it affects only this window's construction.
        FlagMovLogo = true;
        m_main = new frmMain();
        m_main->show();
        m_main->MDIForm_Load();
        FlagMovLogo = false;
        QVERIFY(menuPopup()->ripristina(vel::MenuServizi));
        QCOMPARE(menuPopup()->didascalia(7), vel::RiattivaMovimentoLogo);
        QVERIFY(!m_main->Timer1->isActive() && !m_main->Timer2->isActive());
    }

    void voci_data()
    {
        QTest::addColumn<int>("titolo");
        QTest::addColumn<int>("indice");
        // The expected hook names joined with commas; an empty string means the item calls no hook
        // at all.
        QTest::addColumn<QString>("chiamata");
        // 0 File 1 Modifica 2 Ricerca 3 Gestione 4 Servizi 5 Finestra 6 ?
        QTest::newRow("Nu&ovo") << 0 << 1 << "NuovoDocumento";
        QTest::newRow("&Chiudi (none)") << 0 << 3 << "";
        QTest::newRow("&Ricerca avanzata") << 2 << 1 << "RicercaAvanzata";
        QTest::newRow("Cambia utente") << 3 << 55 << "CambiaUtente";
        QTest::newRow("Aggiorna Database") << 3 << 57 << "AggiornaDB";
        QTest::newRow("&Successivo") << 4 << 2 << "RidisegnaSfondo";
        QTest::newRow("Sc&egli") << 4 << 5 << "SceltaSfondi,RidisegnaSfondo";
        QTest::newRow("Calcolo &Locator") << 4 << 9 << "BearingCalc";
        QTest::newRow("S&tatistiche") << 4 << 10 << "Statistiche";
        QTest::newRow("Statistiche &curiose") << 4 << 11 << "StatisticheCuriose";
        QTest::newRow("&Stampa dati (none)") << 4 << 13 << "";
        QTest::newRow("&Etichette") << 4 << 14 << "Etichette";
        QTest::newRow("OM in &QSO") << 4 << 15 << "OMInQSO";
        QTest::newRow("&Aggiorna (none)") << 4 << 18 << "";
        QTest::newRow("O&pzioni...") << 4 << 19 << "Opzioni";
        QTest::newRow("Co&mpleta log ADIF...") << 4 << 21 << "CompletaLogAdif";
        QTest::newRow("Etichette da lo&g ADIF...") << 4 << 22 << "EtichetteLogAdif";
        QTest::newRow("Nuova &finestra (none)") << 5 << 1 << "";
        QTest::newRow("&Informazioni su ...") << 6 << 4 << "Informazioni";
    }
    void voci()
    {
        QFETCH(int, titolo);
        QFETCH(int, indice);
        QFETCH(QString, chiamata);
        // Ordered as the title numbers 0 to 6 listed in voci_data.
        void (frmMain::*titoli[])() = {&frmMain::mnufile_Click, &frmMain::mnuedit_Click, &frmMain::ASearchFor_Click,
                                       &frmMain::MenuGest_Click, &frmMain::MenuServizi_Click, &frmMain::mnuWindow_Click,
                                       &frmMain::mnuHelp_Click};
        QCOMPARE(clicca(titoli[titolo], indice), indice);
        QCOMPARE(r.chiamate.join(','), chiamata);
        // None of these items reaches CercaPer.
        QVERIFY(r.cercaPer.isEmpty());
    }

    void cambiaSfondoSuccessivoRicomincia()
    {
        // From 28, "Successivo" wraps to 0 and then goes to 1; "Casuale" must stay within 0 to 28,
        // 29 values.
        ParSfondo = 28;
        QCOMPARE(clicca(&frmMain::MenuServizi_Click, 2), 2);
        QCOMPARE(ParSfondo, 0);
        QCOMPARE(clicca(&frmMain::MenuServizi_Click, 2), 2);
        QCOMPARE(ParSfondo, 1);
        for (int i = 0; i < 20; ++i) {
            QCOMPARE(clicca(&frmMain::MenuServizi_Click, 3), 3);   // "&Casuale"
            QVERIFY(ParSfondo >= 0 && ParSfondo < 29);
        }
    }

    void compattaChiudeSoloSeRiuscita()
    {
        // A failed compaction is attempted once but neither ends the program nor marks the
        // application as closing.
        r.esitoCompatta = false;
        QCOMPARE(clicca(&frmMain::MenuGest_Click, 59), 59);
        QCOMPARE(r.chiamate, QStringList{"Compatta"});
        QCOMPARE(r.fine, 0);
        QVERIFY(!ApplicazioneInChiusura());

        r.esitoCompatta = true;
        QCOMPARE(clicca(&frmMain::MenuGest_Click, 59), 59);
        // Only a successful compaction calls the end handler and leaves ApplicazioneInChiusura
        // true.
        QCOMPARE(r.fine, 1);
        QVERIFY(ApplicazioneInChiusura());
    }

    void esciChiudeLApplicazione()
    {
        QCOMPARE(clicca(&frmMain::mnufile_Click, 17), 17);
        QCOMPARE(r.fine, 1);
    }

    void inserimentoApreUnRecordsetVuotoAggiornabile()
    {
        // Emptied first so that the checks below prove the click created the recordset.
        rsSelezione.reset();
        QCOMPARE(clicca(&frmMain::MenuGest_Click, 1), 1);
        QCOMPARE(r.chiamate, QStringList{"DettaglioInserimento"});
        QCOMPARE(AttivitaDettaglio, QString("Inserisci"));
        QVERIFY(rsSelezione);
        // Opened with no rows, updatable, 12 fields, field 9 named "QRA".
        QVERIFY(rsSelezione->eof());
        QVERIFY(rsSelezione->isUpdatable());
        QCOMPARE(rsSelezione->fieldCount(), 12);
        QCOMPARE(rsSelezione->fieldName(9), QString("QRA"));
        rsSelezione.reset();
    }

    // ---- build and look -----------------------------------------------------------------------

    void iMenuHannoLeVociDelleTabelle()
    {
        PopupMenu *m = menuPopup();
        // Each case: menu key, item count, then one item's index, caption, item key and icon
        // number; the two Servizi items expect icon -1.
        const struct { QString chiave; int voci; int indice; QString didascalia; QString chiaveVoce; int icona; } casi[] = {
            {vel::MenuFile, 17, 17, "&Esci", "SRCH12", 63},
            {vel::MenuEdit, 9, 5, "&Incolla", "SRCH4", 0},
            {vel::MainSearchFor, 26, 14, "OM ...", "Menu", 58},
            {vel::MainSearchFor, 26, 26, "&YL", "Sub0", 58},
            {vel::GestDati, 59, 28, "Cancellazione", "Delete", 38},
            {vel::GestDati, 59, 53, "YL", "Sub0", 58},
            {vel::GestDati, 59, 59, "Compatta Database", "AggDatabase", 65},
            {vel::Finestra, 7, 7, "&Disponi icone", "Finestra6", 62},
            {vel::MenuHelp, 4, 2, "&Cerca argomento...", "SRCH2", 54},
            {vel::MenuServizi, 22, 19, "O&pzioni...", "SRCH7", -1},
            {vel::MenuServizi, 22, 22, "Etichette da lo&g ADIF...", "SRCH9", -1},
        };
        for (const auto &c : casi) {
            QVERIFY(m->ripristina(c.chiave));
            QCOMPARE(m->numeroVoci(), c.voci);
            QCOMPARE(m->didascalia(c.indice), c.didascalia);
            QCOMPARE(m->chiave(c.indice), c.chiaveVoce);
            QCOMPARE(m->voce(c.indice).icona, c.icona);
        }
        QVERIFY(m->ripristina(vel::GestDati));
        // genitore is the parent item's index: item 42 sits under 41, which sits under 28
        // ("Cancellazione").
        QCOMPARE(m->voce(42).genitore, 41);
        QCOMPARE(m->voce(41).genitore, 28);
        QCOMPARE(m->datiVoce(28), 1);
        QVERIFY(m->ripristina(vel::MenuServizi));
        // Item 4 of Servizi is a separator whose parent is item 1, so it lies inside that
        // sub-menu.
        QCOMPARE(m->voce(4).genitore, 1);    // separator inside the sub-menu
        QCOMPARE(m->datiVoce(7), 38);
    }

    void ogniIconaUsataEsiste()
    {
        // Each used icon is looked up at i + 1 in the 16-pixel list.
        ImageList &icone = Immagini::istanza().ilsIcons16();
        for (int i : IconeUsate())
            QVERIFY2(!icone.icona(i + 1).isNull(), qPrintable(QString::number(i)));
    }

    void ilMenuSiApreAllAncoraConIconeESfondo()
    {
        // The window must be on screen for mapToGlobal to give the position the pop-up opens at.
        QVERIFY(QTest::qWaitForWindowExposed(m_main));
        QPoint posizione;
        bool icona = false;
        bool sfondo = false;
        menuPopup()->programma([&](PopupMenu &p) {
            // Checked while the pop-up is open: it must open at the top-left corner of lblGestDati
            // in screen coordinates.
            posizione = p.menuAperto()->pos();
            sfondo = !p.sfondo().isNull();
            for (QAction *a : p.menuAperto()->actions())
                if (a->data().toInt() == 1)
                    icona = !a->icon().isNull();
            p.scegli(0);
        });
        m_main->MenuGest_Click();
        QCOMPARE(posizione, m_main->lblGestDati->mapToGlobal(QPoint(0, 0)));
        QVERIFY(icona);
        QVERIFY(sfondo);
        // Gestione dati uses the 16-pixel icon list, while Servizi uses ImageList1.
        QCOMPARE(menuPopup()->imageList(), &Immagini::istanza().ilsIcons16());

        menuPopup()->programma([](PopupMenu &p) { p.scegli(0); });
        m_main->MenuServizi_Click();
        QCOMPARE(menuPopup()->imageList(), &Immagini::istanza().ImageList1());
    }

    // Every item that has an action resolves to one; the others stay inert.
    void ogniVoceConAzioneEServita()
    {
        // Items, named "key/index", expected to have no action; every other item must resolve to
        // one.
        const QSet<QString> inerti = {
            "MenuFile/3", "MenuFile/5", "MenuFile/7", "MenuFile/9", "MenuFile/12", "MenuFile/13", "MenuFile/15",
            "MenuEdit/1", "MenuEdit/6", "GestDati/3", "GestDati/29", "Finestra/1",
            "MenuServizi/13", "MenuServizi/14", "MenuServizi/16", "MenuServizi/18"};
        for (const ModelloMenu &m : ModelliMenu(false)) {
            // Any index that is some item's parent is a sub-menu heading, and headings and
            // separators are skipped.
            QSet<int> genitori;
            for (const VoceModello &v : m.voci)
                genitori.insert(v.genitore);
            // Indices are 1-based, as in AzioneDi, so item i is voci.at(i - 1).
            for (int i = 1; i <= m.voci.size(); ++i) {
                const VoceModello &v = m.voci.at(i - 1);
                if (v.didascalia == "-" || genitori.contains(i))
                    continue;
                const QString nome = m.chiave + '/' + QString::number(i);
                const AzioneMenu a = AzioneDi(m.chiave, i, v.didascalia);
                // Service arguments 13, 14 and 16 also count as inert, like items with no action.
                const bool inerte = a.tipo == TipoAzione::Nessuna
                    || (a.tipo == TipoAzione::EseguiServizio && (a.argomento == 13 || a.argomento == 14 || a.argomento == 16));
                // Fails both ways: an item without an action that is missing from the list, and a
                // listed item that now has one.
                QVERIFY2(inerte == inerti.contains(nome), qPrintable(nome));
            }
        }
    }
};

// The full application main, not the GUI-less one, since these tests show windows and pop-ups.
QTEST_MAIN(TestMenu)
#include "test_menu.moc"
