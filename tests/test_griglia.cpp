// The results grid: the statement it composes, its menus and their marks, search, filter,
// sort, reload, the record counter, the refusals, and the detail windows bound to it.
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include "archive/Recordset.h"
#include "platform/gui/PopupMenu.h"
#include "records/ModelloRecordset.h"
#include "records/QueryGriglia.h"
#include "archive/SorgenteDati.h"
#include "records/gui/AperturaRecord.h"
#include "records/gui/frmDataGrid.h"
#include "records/gui/frmDettaglio.h"
#include "search/gui/XInput.h"
#include "startup/Modulo1.h"
#include "support/Callbook.h"
#include "support/Supporto.h"

using namespace vel;
using namespace vel::gui;
using test::RigaCallbook;

namespace {

// Tail of the composed statement when no filter applies and the order is by callsign; BaseCallbook
// + Fine is what a fresh or reloaded grid shows.
const QString Fine = QStringLiteral(" ORDER BY VELMORIN.NOMINATIVO;");

// Items of the grid's menus (field menu items start after the fixed ones).
enum : int { Annulla = 1, Ascendente = 1, Discendente = 2 };
// Filter menu items: three fixed items come before the fields, so field 0 is item 3 and Citta (5)
// is item 8; Annulla (1) is the first fixed item of this menu.
int voceFiltro(int campo) { return campo + 3; }   // field position from 0
// Sort menu items: Ascendente and Discendente are items 1 and 2, and the fields follow at an
// offset of 4, so Cognome (1) is item 5.
int voceOrdine(int campo) { return campo + 4; }
// Search menu items hold only fields, from item 1, so Qra (9) is item 10.
int voceCerca(int campo) { return campo + 1; }
// Field positions match the grid's columns as checked in apreConContatoreEColonne; position 9 has
// the header LOCATOR, while filters and searches on it name QRA.
enum : int { Nominativo = 0, Cognome = 1, Cap = 4, Citta = 5, Pr = 6, Qra = 9 };

// Builds BaseCallbook plus an optional WHERE part and a closing ';', with valori bound to its '?'
// marks in order; with no condition it is BaseCallbook followed by ";".
QueryParametrica base(const QString &condizione = QString(), const QVariantList &valori = {})
{
    // The condition must begin with its own leading space, as every caller's does, since nothing
    // is inserted between it and BaseCallbook.
    return {test::BaseCallbook + condizione + QLatin1Char(';'), valori};
}

} // namespace

// Drives frmDataGrid and QueryGriglia over one archive of eight rows, feeding menu choices and
// answers to questions in place of a user, and recording the messages shown.
class TestGriglia : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ArchivioProva> m_archivio;
    // Recreated in init, so each test sees only the messages its own steps raised.
    std::unique_ptr<test::RegistroMessaggi> m_messaggi;
    // Every question the code asks is appended here by the hook set in init; tests read the last
    // one for its title, message and maxChar.
    QList<Domanda> m_domande;
    // Queue of answers given to questions, taken from the front; once it is empty every further
    // question is answered with AnnullaRichiesta.
    QStringList m_risposte;

    // Chooses the item of the menu the action opens (0: dismisses it); false when it could not.
    bool scegli(frmDataGrid *g, void (frmDataGrid::*azione)(), int indice,
                const std::function<void(PopupMenu &)> &guarda = {})
    {
        // Set inside the menu callback and read after the action returns, so the callback must run
        // while the action shows its menu.
        bool riuscito = false;
        menuPopup()->programma([&](PopupMenu &p) {
            if (guarda)
                guarda(p);
            // A disabled or missing item cannot be chosen; the menu is then dismissed with item 0,
            // and the false result lets a test check that an item was disabled.
            riuscito = p.scegli(indice);
            if (!riuscito)
                p.scegli(0);
        });
        (g->*azione)();
        // Item 0 means dismiss on purpose, so it counts as success even though p.scegli(0) reports
        // nothing useful here.
        return riuscito || indice == 0;
    }

    // A grid over the general list (or a handed query), initialized.
    frmDataGrid *griglia(const QueryParametrica &q = base())
    {
        // Not deleted here: cleanup deletes every grid still listed by finestreGriglia().
        auto *g = new frmDataGrid;
        g->impostaDidascalia(QStringLiteral(" Griglia di selezione per Elenco generale"));
        g->ImpostaQuery(q);
        // A grid that fails to initialize aborts the whole run, since every step after it needs
        // the composed statement and the recordset.
        if (!g->Inizializza())
            qFatal("grid not initialized");
        // The grid is shown so that header sections and cell rectangles have real geometry for the
        // mouse clicks used later.
        g->mostra();
        return g;
    }

    // The readable text has the '?' marks replaced by their values, so expectations can be written
    // as plain SQL.
    QString testo(frmDataGrid *g) const { return g->queryComposta().testoLeggibile(); }
    // Counts records in the recordset behind the grid's current source, which a rebuild replaces.
    int righe(frmDataGrid *g) const { return g->sorgente()->rs()->recordCount(); }

private slots:
    // One archive for the whole class: rows added or changed by a test must be put back by that
    // test, as the detail tests do.
    void initTestCase()
    {
        m_archivio = std::make_unique<test::ArchivioProva>(0);
        creaMenuPopup();
        // Counts used below follow from these rows: CITTA ROMA gives 4 rows (IK0AAA, IK0BBB,
        // IK0CCC, IZ0HHH), QRA JN61FV gives 2, and ordered by NOMINATIVO IK0CCC is third and
        // IZ0DDD seventh.
        const RigaCallbook righe[] = {
            {"IK0AAA", "ROSSI", "MARIO", "VIA ROMA 1", "00100", "ROMA", "RM", "", "", "JN61FV", "", ""},
            {"IK0BBB", "BIANCHI", "LUCA", "VIA APPIA 2", "00100", "ROMA", "RM", "", "", "JN61FV", "", ""},
            {"IK0CCC", "D'ANGELO", "ANNA", "VIA NAPOLI 3", "00142", "ROMA", "RM", "", "", "JN61FW", "", ""},
            {"IZ0DDD", "VERDI", "GINO", "VIA OSTIA", "00121", "OSTIA", "RM", "", "", "JN61EQ", "", ""},
            {"IK1EEE", "ROSSI", "PAOLO", "VIA PO 5", "10100", "TORINO", "TO", "", "", "JN35TB", "", ""},
            {"IW2FFF", "NERI", "SARA", "VIA DUOMO", "20100", "MILANO", "MI", "", "", "JN45OL", "", ""},
            {"IK8GGG", "ROSSI", "ANNA", "VIA CARACCIOLO", "80100", "NAPOLI", "NA", "", "", "JN70FV", "", ""},
            {"IZ0HHH", "GIALLI", "ELSA", "VIA TIBURTINA", "00159", "ROMA", "RM", "", "", "", "", ""},
        };
        for (const RigaCallbook &r : righe)
            test::InserisciRiga(r);
    }

    void cleanupTestCase()
    {
        m_archivio.reset();
    }

    void init()
    {
        m_messaggi = std::make_unique<test::RegistroMessaggi>();
        m_domande.clear();
        m_risposte.clear();
        // Replaces the input dialog: logs the question and returns the next queued answer or
        // AnnullaRichiesta.
        rispostaInputDiProva = [this](const Domanda &d) {
            m_domande << d;
            return m_risposte.isEmpty() ? AnnullaRichiesta : m_risposte.takeFirst();
        };
        // Restores the default window hooks, since a test may replace StampaReport with a lambda
        // that captures its local variables.
        aperturaFinestre() = aperturaPredefinita();
        // Detail windows open in view mode unless a test sets Aggiorna or Elimina before the
        // double click.
        AttivitaDettaglio = QStringLiteral("Visualizza");
    }

    void cleanup()
    {
        // Cleared first so that nothing reaches the lambda capturing this after the test ends.
        rispostaInputDiProva = nullptr;
        // Every window left open is deleted, so each test starts with empty window lists and can
        // count detail windows from zero.
        for (frmDettaglio *d : finestreDettaglio())
            delete d;
        for (frmDataGrid *g : finestreGriglia())
            delete g;
        aperturaFinestre() = aperturaPredefinita();
        m_messaggi.reset();
    }

    // ---- the statement ------------------------------------------------------------------------

    void laQueryRicostruita_data()
    {
        // Becomes the WHERE part handed to base(), with its '?' marks bound to valori.
        QTest::addColumn<QString>("condizione");      // handed WHERE part ('?' values below)
        QTest::addColumn<QVariantList>("valori");
        // Each entry is split at its first '=' into field and value.
        QTest::addColumn<QStringList>("filtri");      // field=value, in order
        QTest::addColumn<QString>("ordine");
        // Compared with endsWith, since the column list before From is long and fixed.
        QTest::addColumn<QString>("atteso");          // end of the readable text
        // The handed condition keeps its own parentheses and its value 'RM' is shown in place of
        // '?'; the filter is joined with AND and the order is applied to the table's column.
        QTest::newRow("query con WHERE, filtro, ordine discendente")
            << " WHERE (VELMORIN.PR = ?)" << QVariantList{"RM"} << QStringList{"CITTA=ROMA"} << "COGNOME Desc"
            << "From VELMORIN WHERE (VELMORIN.PR = 'RM') AND VELMORIN.CITTA = 'ROMA' ORDER BY VELMORIN.COGNOME Desc;";
        QTest::newRow("elenco generale, stesso filtro")
            << "" << QVariantList{} << QStringList{"CITTA=ROMA"} << "COGNOME Desc"
            << "From VELMORIN WHERE VELMORIN.CITTA = 'ROMA' ORDER BY VELMORIN.COGNOME Desc;";
        QTest::newRow("elenco generale, due filtri")
            << "" << QVariantList{} << QStringList{"CITTA=ROMA", "PR=RM"} << "NOMINATIVO"
            << "From VELMORIN WHERE VELMORIN.CITTA = 'ROMA' AND VELMORIN.PR = 'RM' ORDER BY VELMORIN.NOMINATIVO;";
        // With no filter, From follows the last column EMAIL directly and no WHERE appears.
        QTest::newRow("senza filtro") << "" << QVariantList{} << QStringList{} << "NOMINATIVO"
                                      << "EMAIL From VELMORIN ORDER BY VELMORIN.NOMINATIVO;";
        // A trailing '*' turns the equality into LIKE with '%' as wildcard.
        QTest::newRow("modello con *")
            << "" << QVariantList{} << QStringList{"CITTA=ROM*"} << "NOMINATIVO"
            << "From VELMORIN WHERE VELMORIN.CITTA LIKE 'ROM%' ORDER BY VELMORIN.NOMINATIVO;";
        // An order text with brackets, as produced by a header click, is prefixed with the table
        // name and kept as given, lower-case desc included.
        QTest::newRow("intestazione con maiuscole") << "" << QVariantList{} << QStringList{} << "[COGNOME] desc"
                                                    << "From VELMORIN ORDER BY VELMORIN.[COGNOME] desc;";
        // A condition with a top-level OR gets one more pair of parentheses, so the AND'ed filter
        // restricts both branches and not only the last.
        QTest::newRow("condizione con OR tra parentesi")
            << " WHERE (VELMORIN.COGNOME LIKE ?) OR (VELMORIN.CITTA LIKE ?)" << QVariantList{"ROSSI", "ROM%"}
            << QStringList{"PR=RM"} << "NOMINATIVO"
            << "From VELMORIN WHERE ((VELMORIN.COGNOME LIKE 'ROSSI') OR (VELMORIN.CITTA LIKE 'ROM%')) AND "
               "VELMORIN.PR = 'RM' ORDER BY VELMORIN.NOMINATIVO;";
        // An OR inside a quoted literal is not a top-level OR, so the condition is not wrapped
        // again.
        QTest::newRow("OR dentro un valore non conta")
            << " WHERE (VELMORIN.COGNOME = 'OR') AND (VELMORIN.NOME = ?)" << QVariantList{"X"}
            << QStringList{"PR=RM"} << "NOMINATIVO"
            << "WHERE (VELMORIN.COGNOME = 'OR') AND (VELMORIN.NOME = 'X') AND VELMORIN.PR = 'RM' ORDER BY VELMORIN.NOMINATIVO;";
        // The readable text doubles the apostrophe, giving 'D''ANGELO' as one value.
        QTest::newRow("un apostrofo resta un valore")
            << "" << QVariantList{} << QStringList{"COGNOME=D'ANGELO"} << "NOMINATIVO"
            << "WHERE VELMORIN.COGNOME = 'D''ANGELO' ORDER BY VELMORIN.NOMINATIVO;";
    }
    // Composes each row's statement the way a grid does: set the base, initialize, add the filters
    // in order, set the order, then read the result.
    void laQueryRicostruita()
    {
        QFETCH(QString, condizione);
        QFETCH(QVariantList, valori);
        QFETCH(QStringList, filtri);
        QFETCH(QString, ordine);
        QFETCH(QString, atteso);
        QueryGriglia q;
        q.impostaQuery(base(condizione, valori));
        q.inizializza();
        for (const QString &f : filtri)
            q.aggiungiFiltro(f.section(QLatin1Char('='), 0, 0), f.section(QLatin1Char('='), 1));
        q.impostaOrdinamento(ordine);
        const QueryParametrica composta = q.composta();
        QVERIFY2(composta.testoLeggibile().endsWith(atteso), qPrintable(composta.testoLeggibile()));
        QVERIFY(composta.testoLeggibile().startsWith(test::BaseCallbook));
        // Each '?' in the SQL has exactly one parameter: filter values are added as parameters, so
        // the text holds one mark for each.
        QCOMPARE(composta.sql.count(QLatin1Char('?')), composta.parametri.size());
        // the engine takes every one of them
        QVERIFY(dbArchivio().apriRecordset(composta.sql, composta.parametri)->isOpen());
    }

    // Reuses one QueryGriglia across the three endings, so each impostaQuery replaces the previous
    // base; ";", a space and nothing all leave the same stored SQL.
    void laQueryConsegnataPerdeLaSuaFine()
    {
        QueryGriglia q;
        for (const QString &fine : {QStringLiteral(";"), QStringLiteral(" "), QStringLiteral("")}) {
            q.impostaQuery({test::BaseCallbook + QStringLiteral(" WHERE (VELMORIN.PR = ?)") + fine, {"RM"}});
            QCOMPARE(q.base().sql, test::BaseCallbook + QStringLiteral(" WHERE (VELMORIN.PR = ?)"));
        }
    }

    // Each filter returns a description such as ", CITTA = ROMA" that is appended to the caption,
    // and each undo hands back the same description to remove from its end.
    void ogniFiltroTogliedaLaDidascaliaLaSuaDescrizione()
    {
        QueryGriglia q;
        q.impostaQuery(base());
        QString didascalia = QStringLiteral(" Griglia di selezione per X");
        didascalia += q.aggiungiFiltro(QStringLiteral("CITTA"), QStringLiteral("ROMA")).descrizione;
        // The comma inside this value shows that removal works on the whole description as a
        // suffix, not by splitting the caption at commas.
        didascalia += q.aggiungiFiltro(QStringLiteral("INDIRIZZO"), QStringLiteral("VIA ROMA, 1")).descrizione;
        QCOMPARE(didascalia, QStringLiteral(" Griglia di selezione per X, CITTA = ROMA, INDIRIZZO = VIA ROMA, 1"));
        didascalia = TogliDescrizione(didascalia, q.annullaUltimoFiltro()->descrizione);
        QCOMPARE(didascalia, QStringLiteral(" Griglia di selezione per X, CITTA = ROMA"));
        didascalia = TogliDescrizione(didascalia, q.annullaUltimoFiltro()->descrizione);
        QCOMPARE(didascalia, QStringLiteral(" Griglia di selezione per X"));
        // With no filter left the undo returns nothing, and filtroAttivo turns false.
        QVERIFY(!q.annullaUltimoFiltro());
        QVERIFY(!q.filtroAttivo());
        // a caption that does not end with the description is left alone
        QCOMPARE(TogliDescrizione(QStringLiteral("abc"), QStringLiteral(", X = 1")), QStringLiteral("abc"));
    }

    // ---- the window ---------------------------------------------------------------------------

    void apreConContatoreEColonne()
    {
        frmDataGrid *g = griglia();
        QCOMPARE(testo(g), test::BaseCallbook + Fine);
        // The counter shows the current record from 1 over the record count: the first of eight
        // rows.
        QCOMPARE(g->lblInfoRec->text(), QStringLiteral("Record N° 1/8"));
        QCOMPARE(g->modello->columnCount(), 12);
        QStringList intestazioni;
        for (int c = 0; c < 12; ++c)
            intestazioni << g->modello->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(intestazioni, (QStringList{"NOMINATIVO", "COGNOME", "NOME", "INDIRIZZO", "CAP", "CITTA", "PR",
                                            "PREC.", "TEL", "LOCATOR", "BBS", "EMAIL"}));
        QCOMPARE(g->modello->data(g->modello->index(0, 0)).toString(), QStringLiteral("IK0AAA"));
        // The grid is read-only; changes go through the detail window instead.
        QCOMPARE(g->grdDataGrid->editTriggers(), QAbstractItemView::NoEditTriggers);
        // the third of eight rows
        g->grdDataGrid->setCurrentIndex(g->modello->index(2, 3));
        QCOMPARE(g->lblInfoRec->text(), QStringLiteral("Record N° 3/8"));
        QCOMPARE(g->sorgente()->rs()->absolutePosition(), 2);
        for (QPushButton *b : {g->cmdSearch, g->cmdFilter, g->cmdSort, g->cmdRefresh, g->cmdStampa, g->cmdAnteprima,
                               g->cmdClose})
            QVERIFY(!b->text().isEmpty());
        QCOMPARE(g->cmdSearch->text(), QStringLiteral("C&erca per :"));
        QCOMPARE(g->cmdRefresh->text(), QStringLiteral("&Rivisualizza"));
    }

    void filtriInSequenzaAnnullaEOrdina()
    {
        frmDataGrid *g = griglia();
        const QString didascalia = g->didascalia();
        // One answer for each filter question, in the order the filters are chosen below.
        m_risposte = {QStringLiteral("ROMA"), QStringLiteral("RM")};
        QVERIFY(scegli(g, &frmDataGrid::cmdFilter_Click, voceFiltro(Citta)));
        QVERIFY(testo(g).endsWith(QStringLiteral("From VELMORIN WHERE VELMORIN.CITTA = 'ROMA' ORDER BY VELMORIN.NOMINATIVO;")));
        QCOMPARE(g->didascalia(), didascalia + QStringLiteral(", CITTA = ROMA"));
        QCOMPARE(m_domande.last().titolo, QStringLiteral("Filtra per CITTA"));
        QCOMPARE(m_domande.last().messaggio,
                 QStringLiteral("Inserisci il valore : \r(Es. : XXXXX oppure XX* per una ricerca parziale)"));
        // CITTA allows 50 characters and PR, below, 2; the limit follows the chosen field.
        QCOMPARE(m_domande.last().maxChar, 50);
        // Four rows have CITTA ROMA; adding PR = RM then keeps all four.
        QCOMPARE(righe(g), 4);
        QVERIFY(scegli(g, &frmDataGrid::cmdFilter_Click, voceFiltro(Pr)));
        QVERIFY(testo(g).endsWith(QStringLiteral("WHERE VELMORIN.CITTA = 'ROMA' AND VELMORIN.PR = 'RM' ORDER BY VELMORIN.NOMINATIVO;")));
        QCOMPARE(g->didascalia(), didascalia + QStringLiteral(", CITTA = ROMA, PR = RM"));
        QCOMPARE(m_domande.last().maxChar, 2);
        // sort descending by surname: the filter stays
        QVERIFY(scegli(g, &frmDataGrid::cmdSort_Click, voceOrdine(Cognome)));
        QVERIFY(scegli(g, &frmDataGrid::cmdSort_Click, Discendente));
        QVERIFY(testo(g).endsWith(QStringLiteral("WHERE VELMORIN.CITTA = 'ROMA' AND VELMORIN.PR = 'RM' ORDER BY VELMORIN.COGNOME Desc;")));
        // Among ROSSI, BIANCHI, D'ANGELO and GIALLI, descending order puts ROSSI first.
        QCOMPARE(g->modello->data(g->modello->index(0, 1)).toString(), QStringLiteral("ROSSI"));
        // take back the last condition
        bool abilitata = false;
        // The undo item is checked as enabled in the same menu opening that chooses it.
        QVERIFY(scegli(g, &frmDataGrid::cmdFilter_Click, Annulla, [&](PopupMenu &p) { abilitata = p.abilitata(1); }));
        QVERIFY(abilitata);
        QVERIFY(testo(g).endsWith(QStringLiteral("WHERE VELMORIN.CITTA = 'ROMA' ORDER BY VELMORIN.COGNOME Desc;")));
        QCOMPARE(g->didascalia(), didascalia + QStringLiteral(", CITTA = ROMA"));
        QVERIFY(scegli(g, &frmDataGrid::cmdFilter_Click, Annulla));
        // Undoing both filters leaves the statement with no WHERE, while the descending order by
        // surname stays.
        QVERIFY(testo(g).endsWith(QStringLiteral("EMAIL From VELMORIN ORDER BY VELMORIN.COGNOME Desc;")));
        QCOMPARE(g->didascalia(), didascalia);
        // with no filter left the item is disabled
        QVERIFY(!scegli(g, &frmDataGrid::cmdFilter_Click, Annulla, [&](PopupMenu &p) { abilitata = p.abilitata(1); }));
        QVERIFY(!abilitata);
        // None of these steps produces a message.
        QVERIFY(m_messaggi->messaggi.isEmpty());
    }

    void filtroConModelloEAnnullaDellaDomanda()
    {
        frmDataGrid *g = griglia();
        const QString didascalia = g->didascalia();
        m_risposte = {QStringLiteral("ROM*")};
        QVERIFY(scegli(g, &frmDataGrid::cmdFilter_Click, voceFiltro(Citta)));
        QCOMPARE(g->didascalia(), didascalia + QStringLiteral(", CITTA = ROM*"));
        QVERIFY(testo(g).contains(QStringLiteral("WHERE VELMORIN.CITTA LIKE 'ROM%' ORDER BY")));
        QCOMPARE(righe(g), 4);
        // a cancelled question changes nothing
        const QString prima = testo(g);
        // A cancelled question and, below, an empty answer both leave the statement, caption and
        // filter list as they were.
        m_risposte = {AnnullaRichiesta};
        QVERIFY(scegli(g, &frmDataGrid::cmdFilter_Click, voceFiltro(Pr)));
        m_risposte = {QString()};
        QVERIFY(scegli(g, &frmDataGrid::cmdFilter_Click, voceFiltro(Pr)));
        QCOMPARE(testo(g), prima);
        QCOMPARE(g->didascalia(), didascalia + QStringLiteral(", CITTA = ROM*"));
        // Only the CITTA filter was kept.
        QCOMPARE(g->query().filtro().size(), 1);
        // a dismissed menu neither
        QVERIFY(scegli(g, &frmDataGrid::cmdFilter_Click, 0));
        QCOMPARE(testo(g), prima);
    }

    void laVoceLocatorUsaIlCampoQra()
    {
        frmDataGrid *g = griglia();
        QString voce;
        m_risposte = {QStringLiteral("JN61FV")};
        // The menu item reads LOCATOR, while the caption and condition below use the field name
        // QRA.
        QVERIFY(scegli(g, &frmDataGrid::cmdFilter_Click, voceFiltro(Qra),
                       [&](PopupMenu &p) { voce = p.didascalia(voceFiltro(Qra)); }));
        QCOMPARE(voce, QStringLiteral("LOCATOR"));
        QCOMPARE(m_domande.last().titolo, QStringLiteral("Filtra per LOCATOR"));
        QVERIFY(g->didascalia().endsWith(QStringLiteral(", QRA = JN61FV")));
        QVERIFY(testo(g).contains(QStringLiteral("WHERE VELMORIN.QRA = 'JN61FV' ORDER BY")));
        // Two rows have QRA JN61FV: IK0AAA and IK0BBB.
        QCOMPARE(righe(g), 2);
        m_risposte = {QStringLiteral("JJ00AA")};
        QVERIFY(scegli(g, &frmDataGrid::cmdSearch_Click, voceCerca(Qra)));
        QCOMPARE(m_domande.last().titolo, QStringLiteral("Ricerca per LOCATOR"));
        // The not-found message names the field QRA, not its LOCATOR caption.
        QCOMPARE(m_messaggi->ultimoTesto(), QStringLiteral("QRA 'JJ00AA' Non in elenco!"));
    }

    void ricercaTrovataENonTrovata()
    {
        frmDataGrid *g = griglia();
        m_risposte = {QStringLiteral("D'ANGELO")};
        // A match moves both the grid and the counter to the found row: D'ANGELO is IK0CCC, row 2,
        // shown as 3/8.
        QVERIFY(scegli(g, &frmDataGrid::cmdSearch_Click, voceCerca(Cognome)));
        QCOMPARE(m_domande.last().titolo, QStringLiteral("Ricerca per COGNOME"));
        QCOMPARE(m_domande.last().maxChar, 50);
        QVERIFY(m_messaggi->messaggi.isEmpty());
        QCOMPARE(g->lblInfoRec->text(), QStringLiteral("Record N° 3/8"));
        QCOMPARE(g->grdDataGrid->currentIndex().row(), 2);
        // a pattern
        m_risposte = {QStringLiteral("VER*")};
        QVERIFY(scegli(g, &frmDataGrid::cmdSearch_Click, voceCerca(Cognome)));
        // VER* matches VERDI (IZ0DDD), seventh in callsign order.
        QCOMPARE(g->lblInfoRec->text(), QStringLiteral("Record N° 7/8"));
        // not found: the message, the row stays
        m_risposte = {QStringLiteral("ESPOSITO")};
        QVERIFY(scegli(g, &frmDataGrid::cmdSearch_Click, voceCerca(Cognome)));
        QCOMPARE(m_messaggi->ultimoTesto(), QStringLiteral("COGNOME 'ESPOSITO' Non in elenco!"));
        QCOMPARE(m_messaggi->messaggi.last().icona, int(vbInformation));
        // A failed search does not move the current record.
        QCOMPARE(g->lblInfoRec->text(), QStringLiteral("Record N° 7/8"));
        // cancelled: nothing
        const int n = m_messaggi->messaggi.size();
        // The queue is empty, so the question is answered with AnnullaRichiesta and no message
        // follows.
        QVERIFY(scegli(g, &frmDataGrid::cmdSearch_Click, voceCerca(Cognome)));
        QCOMPARE(m_messaggi->messaggi.size(), n);
    }

    void ordinePerMenuEPerIntestazione()
    {
        frmDataGrid *g = griglia();
        // "Discendente" with no field chosen yet: the first field
        bool radio = false, spunta = false;
        // Before any choice the menu marks Ascendente and the first field, so Discendente alone
        // sorts by callsign in descending order.
        QVERIFY(scegli(g, &frmDataGrid::cmdSort_Click, Discendente, [&](PopupMenu &p) {
            radio = p.radio(Ascendente);
            spunta = p.spuntata(voceOrdine(Nominativo));
        }));
        QVERIFY(radio && spunta);
        QVERIFY(testo(g).endsWith(QStringLiteral("ORDER BY VELMORIN.NOMINATIVO Desc;")));
        // IZ0HHH is the greatest callsign, so it comes first.
        QCOMPARE(g->modello->data(g->modello->index(0, 0)).toString(), QStringLiteral("IZ0HHH"));
        // a field item keeps the direction marked
        QVERIFY(scegli(g, &frmDataGrid::cmdSort_Click, voceOrdine(Citta), [&](PopupMenu &p) { radio = p.radio(Discendente); }));
        QVERIFY(radio);
        QVERIFY(testo(g).endsWith(QStringLiteral("ORDER BY VELMORIN.CITTA Desc;")));
        QVERIFY(scegli(g, &frmDataGrid::cmdSort_Click, Ascendente, [&](PopupMenu &p) {
            // The check mark moves from NOMINATIVO to CITTA; only one field is marked at a time.
            spunta = p.spuntata(voceOrdine(Citta)) && !p.spuntata(voceOrdine(Nominativo));
        }));
        QVERIFY(spunta);
        QVERIFY(testo(g).endsWith(QStringLiteral("ORDER BY VELMORIN.CITTA;")));
        // a header with shift (or control, alt) held sorts descending, a plain one ascending;
        // the menu's marks stay
        QHeaderView *h = g->grdDataGrid->horizontalHeader();
        // Five pixels into the section, halfway down the header, lands on the COGNOME header.
        const QPoint cognome(h->sectionViewportPosition(Cognome) + 5, h->height() / 2);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, Qt::ShiftModifier, cognome);
        // A header click writes its order in bracket form, unlike the menu's plain column and
        // Desc.
        QVERIFY(testo(g).endsWith(QStringLiteral("ORDER BY VELMORIN.[COGNOME] desc;")));
        // In descending surname order over all rows VERDI comes first.
        QCOMPARE(g->modello->data(g->modello->index(0, 1)).toString(), QStringLiteral("VERDI"));
        const QPoint citta(h->sectionViewportPosition(Citta) + 5, h->height() / 2);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, Qt::NoModifier, citta);
        QVERIFY(testo(g).endsWith(QStringLiteral("ORDER BY VELMORIN.[CITTA];")));
        QTest::mouseClick(h->viewport(), Qt::LeftButton, Qt::ControlModifier, citta);
        QVERIFY(testo(g).endsWith(QStringLiteral("ORDER BY VELMORIN.[CITTA] desc;")));
        // Header clicks do not change the menu marks: CITTA stays checked.
        QVERIFY(scegli(g, &frmDataGrid::cmdSort_Click, 0, [&](PopupMenu &p) { spunta = p.spuntata(voceOrdine(Citta)); }));
        QVERIFY(spunta);
        // "Rivisualizza": no filter, order by callsign, the caption keeps its descriptions
        m_risposte = {QStringLiteral("RM")};
        QVERIFY(scegli(g, &frmDataGrid::cmdFilter_Click, voceFiltro(Pr)));
        const QString didascalia = g->didascalia();
        // A reload drops every filter and goes back to ordering by callsign, yet the caption keeps
        // ", PR = RM".
        g->cmdRefresh_Click();
        QCOMPARE(testo(g), test::BaseCallbook + Fine);
        QCOMPARE(g->didascalia(), didascalia);
        QCOMPARE(righe(g), 8);
    }

    void rifiutiSuUnaTabella()
    {
        // Without Inizializza the grid reports itself as a table type, and its counter shows the
        // empty-set text.
        auto *g = new frmDataGrid;
        g->ImpostaQuery(base());
        QVERIFY(g->tipoTabella());
        QCOMPARE(g->lblInfoRec->text(), QStringLiteral("Inserisci un nuovo record"));
        g->cmdFilter_Click();
        QCOMPARE(m_messaggi->ultimoTesto(), QStringLiteral("Impossibile filtrare un Recordset di tipo tabella."));
        QCOMPARE(m_messaggi->messaggi.last().icona, int(vbExclamation));
        g->cmdSort_Click();
        QCOMPARE(m_messaggi->ultimoTesto(), QStringLiteral("Impossibile ordinare un Recordset di tipo tabella."));
        // A header click on a table type raises no message: the count stays at the two from filter
        // and sort.
        g->intestazioneCliccata(1, true);
        QCOMPARE(m_messaggi->messaggi.size(), 2);
        QVERIFY(g->tipoTabella());
        // No question is asked before the refusals.
        QVERIFY(m_domande.isEmpty());
        // Deleted here rather than left to cleanup.
        delete g;
    }

    void unaRicostruzioneFallitaLasciaIlRisultatoPrecedente()
    {
        frmDataGrid *g = griglia();
        m_risposte = {QStringLiteral("ROMA")};
        QVERIFY(scegli(g, &frmDataGrid::cmdFilter_Click, voceFiltro(Citta)));
        const QString didascalia = g->didascalia();
        const QString prima = testo(g);
        // Kept to prove by identity that the failed rebuild did not replace the source.
        const std::shared_ptr<SorgenteDati> sorgente = g->sorgente();
        // a pattern the engine refuses to match
        m_risposte = {QStringLiteral("*") + QString(60000, QLatin1Char('X'))};
        QVERIFY(scegli(g, &frmDataGrid::cmdFilter_Click, voceFiltro(Cognome)));
        QVERIFY(m_messaggi->ultimoTesto().startsWith(QStringLiteral("Errore: ")));
        // The failure is reported with the critical icon and a text starting with "Errore: ".
        QCOMPARE(m_messaggi->messaggi.last().icona, int(vbCritical));
        // After the failure the statement, caption, filter list, source and model are all as they
        // were with CITTA ROMA alone: four rows, IZ0HHH last.
        QCOMPARE(testo(g), prima);
        QCOMPARE(g->didascalia(), didascalia);
        QCOMPARE(g->query().filtro().size(), 1);
        QCOMPARE(g->sorgente(), sorgente);
        QVERIFY(g->sorgente()->valida());
        QCOMPARE(g->modello->rowCount(), 4);
        QCOMPARE(g->modello->data(g->modello->index(3, 0)).toString(), QStringLiteral("IZ0HHH"));
        // the window goes on: the next filter works and the undo takes back the good one
        m_risposte = {QStringLiteral("RM")};
        QVERIFY(scegli(g, &frmDataGrid::cmdFilter_Click, voceFiltro(Pr)));
        QCOMPARE(g->didascalia(), didascalia + QStringLiteral(", PR = RM"));
        // The undo removes the PR filter added last; the failed CITTA-then-COGNOME attempt left
        // nothing to take back.
        QVERIFY(scegli(g, &frmDataGrid::cmdFilter_Click, Annulla));
        QCOMPARE(testo(g), prima);
    }

    void unFiltroRestringeUnaRicercaConOr()
    {
        // the advanced search's example: surname ROSSI or a town like ROM*
        const QueryParametrica q{test::BaseCallbook + QStringLiteral(" WHERE (VELMORIN.COGNOME LIKE ?) OR (VELMORIN.CITTA LIKE ?) "),
                                 {QStringLiteral("ROSSI"), QStringLiteral("ROM%")}};
        frmDataGrid *g = griglia(q);
        // The trailing space of the handed condition is stripped; ROSSI or ROM% matches six rows,
        // since IK0AAA meets both branches and counts once.
        QCOMPARE(righe(g), 6);
        m_risposte = {QStringLiteral("NA")};
        QVERIFY(scegli(g, &frmDataGrid::cmdFilter_Click, voceFiltro(Pr)));
        // Only IK8GGG (ROSSI, NAPOLI) has PR NA.
        QCOMPARE(righe(g), 1);
        QCOMPARE(g->modello->data(g->modello->index(0, 0)).toString(), QStringLiteral("IK8GGG"));
        QVERIFY(scegli(g, &frmDataGrid::cmdFilter_Click, Annulla));
        QCOMPARE(righe(g), 6);
        // a filter that leaves no rows
        m_risposte = {QStringLiteral("MI")};
        QVERIFY(scegli(g, &frmDataGrid::cmdFilter_Click, voceFiltro(Pr)));
        // IW2FFF is the only MI row and meets neither branch, so no rows remain and the counter
        // shows the empty-set text.
        QCOMPARE(righe(g), 0);
        QCOMPARE(g->lblInfoRec->text(), QStringLiteral("Inserisci un nuovo record"));
    }

    void iSegniDeiMenuSonoDiOgniFinestra()
    {
        frmDataGrid *a = griglia();
        frmDataGrid *b = griglia();
        // Each window keeps its menu marks under its own key, so choices in one do not show in the
        // other.
        QVERIFY(a->chiaveMenu(QStringLiteral("OrderFor")) != b->chiaveMenu(QStringLiteral("OrderFor")));
        QVERIFY(scegli(a, &frmDataGrid::cmdSort_Click, Discendente));
        m_risposte = {QStringLiteral("ROMA")};
        QVERIFY(scegli(a, &frmDataGrid::cmdFilter_Click, voceFiltro(Citta)));
        // Each flag starts opposite to its expected result, so a callback that never ran would
        // fail the checks.
        bool radioB = true, annullaB = true, radioA = false, annullaA = false;
        QVERIFY(scegli(b, &frmDataGrid::cmdSort_Click, 0, [&](PopupMenu &p) { radioB = p.radio(Discendente); }));
        QVERIFY(scegli(b, &frmDataGrid::cmdFilter_Click, 0, [&](PopupMenu &p) { annullaB = p.abilitata(Annulla); }));
        QVERIFY(scegli(a, &frmDataGrid::cmdSort_Click, 0, [&](PopupMenu &p) { radioA = p.radio(Discendente); }));
        QVERIFY(scegli(a, &frmDataGrid::cmdFilter_Click, 0, [&](PopupMenu &p) { annullaA = p.abilitata(Annulla); }));
        // Grid b still shows ascending order and a disabled undo, while grid a shows what was
        // chosen on it.
        QVERIFY(!radioB);
        QVERIFY(!annullaB);
        QVERIFY(radioA);
        QVERIFY(annullaA);
    }

    void unaGrigliaSenzaQueryLoDiceConGarbo()
    {
        // The grid is opened on a ready source with no query, so it cannot rebuild its statement.
        std::shared_ptr<Recordset> rs(dbArchivio().apriRecordset(base().sql));
        auto sorgente = std::make_shared<SorgenteDati>(rs);
        // Opened with the caption passed here; neither table type nor rebuildable.
        frmDataGrid *g = ApriGrigliaSu(sorgente, QStringLiteral("Maschera di dettaglio Grid"));
        QCOMPARE(g->sorgente(), sorgente);
        QCOMPARE(g->modello->rowCount(), 8);
        QVERIFY(!g->tipoTabella());
        const QString prima = g->didascalia();
        g->cmdFilter_Click();
        g->cmdSort_Click();
        g->cmdRefresh_Click();
        g->intestazioneCliccata(1, false);
        // Filter, sort, reload and header click each give one information message saying the
        // action is not available, and none of them changes the source or the caption.
        QCOMPARE(m_messaggi->messaggi.size(), 4);
        for (const Messaggio &m : m_messaggi->messaggi) {
            QVERIFY(m.testo.contains(QStringLiteral("non è disponibile")));
            QCOMPARE(m.icona, int(vbInformation));
        }
        QCOMPARE(g->sorgente(), sorgente);
        QCOMPARE(g->didascalia(), prima);
        // the search works on the set it shows
        m_risposte = {QStringLiteral("NERI")};
        QVERIFY(scegli(g, &frmDataGrid::cmdSearch_Click, voceCerca(Cognome)));
        // Searching moves the recordset handed to the grid itself: NERI is IW2FFF.
        QCOMPARE(rs->text(QStringLiteral("NOMINATIVO")), QStringLiteral("IW2FFF"));
    }

    void stampaEAnteprimaPassanoPerLaTabella()
    {
        QList<int> destinazioni;
        // Replaces the report hook to record the destination of each call and check that it
        // receives a valid source.
        aperturaFinestre().StampaReport = [&](std::shared_ptr<SorgenteDati> s, const QString &, int d) {
            QVERIFY(s && s->valida());
            destinazioni << d;
        };
        frmDataGrid *g = griglia();
        g->cmdStampa->click();
        g->cmdAnteprima->click();
        // Print passes destination 1 and preview passes 0, in click order.
        QCOMPARE(destinazioni, (QList<int>{1, 0}));
    }

    // ---- the detail windows on the grid ---------------------------------------------------------

    void doppioClicApreIlDettaglioSullaStessaSorgente()
    {
        frmDataGrid *g = griglia();
        AttivitaDettaglio = QStringLiteral("Aggiorna");
        // Row 5 in callsign order is IW2FFF; the click selects it before the double click opens
        // the detail.
        const QPoint cella = g->grdDataGrid->visualRect(g->modello->index(5, 1)).center();
        QTest::mouseClick(g->grdDataGrid->viewport(), Qt::LeftButton, {}, cella);
        QTest::mouseDClick(g->grdDataGrid->viewport(), Qt::LeftButton, {}, cella);
        QCOMPARE(finestreDettaglio().size(), 1);
        frmDettaglio *d = finestreDettaglio().first();
        QCOMPARE(d->windowTitle(), QStringLiteral("Maschera di dettaglio"));
        QCOMPARE(d->attivita(), QStringLiteral("Aggiorna"));
        // The detail shares the grid's source object, which is how moves in either window reach
        // the other.
        QCOMPARE(d->sorgente(), g->sorgente());
        QCOMPARE(d->txtFields[CampoNominativo]->text(), QStringLiteral("IW2FFF"));
        // the grid moves, the detail follows; the detail moves, the grid follows
        g->grdDataGrid->setCurrentIndex(g->modello->index(1, 0));
        QCOMPARE(d->txtFields[CampoNominativo]->text(), QStringLiteral("IK0BBB"));
        // Moving the detail to the next record moves the grid from row 1 to row 2, and the counter
        // to 3/8.
        QVERIFY(d->muovi(frmDettaglio::Movimento::Successivo));
        QCOMPARE(g->grdDataGrid->currentIndex().row(), 2);
        QCOMPARE(g->lblInfoRec->text(), QStringLiteral("Record N° 3/8"));
        // an update of one field, saved and seen in the grid
        QTest::keyClick(d->txtFields[CampoTel], Qt::Key_End);
        QTest::keyClicks(d->txtFields[CampoTel], QStringLiteral("06 1234"));
        d->cmdUpdate_Click();
        QVERIFY(m_messaggi->messaggi.isEmpty());
        // Column 8 is TEL; the saved value is shown in the grid and stored in the archive.
        QCOMPARE(g->modello->data(g->modello->index(2, 8)).toString(), QStringLiteral("06 1234"));
        QCOMPARE(dbArchivio().valore(QStringLiteral("SELECT TEL FROM VELMORIN WHERE NOMINATIVO = 'IK0CCC'")).toString(),
                 QStringLiteral("06 1234"));
        // Puts the archive row back, since all tests share it.
        dbArchivio().esegui(QStringLiteral("UPDATE VELMORIN SET TEL = NULL WHERE NOMINATIVO = 'IK0CCC'"));
    }

    void ilDettaglioSopravviveAllOrdineEAllaChiusuraDellaGriglia()
    {
        frmDataGrid *g = griglia();
        AttivitaDettaglio = QStringLiteral("Aggiorna");
        g->grdDataGrid->setCurrentIndex(g->modello->index(3, 0));
        g->grdDataGrid_DblClick();
        // QPointer tells whether the window has been deleted.
        QPointer<frmDettaglio> d = finestreDettaglio().first();
        const std::shared_ptr<SorgenteDati> vecchia = d->sorgente();
        QCOMPARE(d->txtFields[CampoNominativo]->text(), QStringLiteral("IK1EEE"));
        // the grid moves on to a sorted result; the detail keeps its own
        QVERIFY(scegli(g, &frmDataGrid::cmdSort_Click, Discendente));
        // Sorting gives the grid a new source; the detail keeps the old one, which stays valid.
        QVERIFY(g->sorgente() != vecchia);
        QVERIFY(vecchia->valida());
        // The detail still walks its own callsign order, so the next record after IK1EEE is
        // IK8GGG.
        QVERIFY(d->muovi(frmDettaglio::Movimento::Successivo));
        QCOMPARE(d->txtFields[CampoNominativo]->text(), QStringLiteral("IK8GGG"));
        QTest::keyClicks(d->txtFields[CampoNome], QStringLiteral("X"));
        QVERIFY(d->modificato());
        // the grid goes: the detail keeps working and saves
        QPointer<frmDataGrid> pg(g);
        g->cmdClose_Click();
        // Closing schedules the grid's deletion; delivering deferred deletes makes it happen now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!pg);
        QVERIFY(d);
        // Moving away saves the pending change to IK8GGG with no message, as the name ANNAX read
        // back shows.
        QVERIFY(d->muovi(frmDettaglio::Movimento::Precedente));
        QCOMPARE(d->txtFields[CampoNominativo]->text(), QStringLiteral("IK1EEE"));
        QCOMPARE(dbArchivio().valore(QStringLiteral("SELECT NOME FROM VELMORIN WHERE NOMINATIVO = 'IK8GGG'")).toString(),
                 QStringLiteral("ANNAX"));
        QVERIFY(m_messaggi->messaggi.isEmpty());
        // Puts the name back for the shared archive.
        dbArchivio().esegui(QStringLiteral("UPDATE VELMORIN SET NOME = 'ANNA' WHERE NOMINATIVO = 'IK8GGG'"));
    }

    void eliminareLUnicaRigaLasciaLaGrigliaVuotaEUsabile()
    {
        // A row of its own, so deleting it does not touch the eight shared rows.
        test::InserisciRiga({"IQ4UNO", "PROVVISORIO", "", "", "", "ROMA", "RM", "", "", "", "", ""});
        frmDataGrid *g = griglia(base(QStringLiteral(" WHERE COGNOME = ?"), {QStringLiteral("PROVVISORIO")}));
        QCOMPARE(righe(g), 1);
        AttivitaDettaglio = QStringLiteral("Elimina");
        g->grdDataGrid->setCurrentIndex(g->modello->index(0, 0));
        g->grdDataGrid_DblClick();
        QCOMPARE(finestreDettaglio().size(), 1);
        QPointer<frmDettaglio> d = finestreDettaglio().first();
        d->cmdDelete_Click();
        // Posted events are delivered first, then deferred deletes, after which the detail window
        // is gone.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!d);
        QCOMPARE(g->modello->rowCount(), 0);
        // The grid ends with no rows and shows the empty-set text.
        QCOMPARE(g->lblInfoRec->text(), QStringLiteral("Inserisci un nuovo record"));
        QCOMPARE(test::ContaRighe(QStringLiteral("NOMINATIVO = 'IQ4UNO'")), 0);
        // the empty grid: no detail, a search that finds nothing, a filter, a sort, a reload
        g->grdDataGrid_DblClick();
        QVERIFY(finestreDettaglio().isEmpty());
        m_risposte = {QStringLiteral("ROSSI")};
        QVERIFY(scegli(g, &frmDataGrid::cmdSearch_Click, voceCerca(Cognome)));
        QCOMPARE(m_messaggi->ultimoTesto(), QStringLiteral("COGNOME 'ROSSI' Non in elenco!"));
        m_risposte = {QStringLiteral("ROMA")};
        QVERIFY(scegli(g, &frmDataGrid::cmdFilter_Click, voceFiltro(Citta)));
        QVERIFY(scegli(g, &frmDataGrid::cmdSort_Click, Discendente));
        g->cmdRefresh_Click();
        // Filter, sort and reload on the empty grid raise no message: the only one is the failed
        // search.
        QCOMPARE(g->modello->rowCount(), 0);
        QCOMPARE(m_messaggi->messaggi.size(), 1);
    }

    void unaRigaEliminataAltroveNonRompeLaGriglia()
    {
        frmDataGrid *g = griglia();
        // Added after the grid opened, so it appears only after the reload: nine rows.
        test::InserisciRiga({"IQ9ZZZ", "TEMPORANEO", "", "", "", "", "", "", "", "", "", ""});
        g->cmdRefresh_Click();
        QCOMPARE(righe(g), 9);
        g->grdDataGrid->setCurrentIndex(g->modello->index(5, 0));
        // IQ9ZZZ sorts after IK8GGG, at row 5.
        QCOMPARE(g->modello->data(g->modello->index(5, 0)).toString(), QStringLiteral("IQ9ZZZ"));
        // The current row is deleted through the archive, outside the grid.
        dbArchivio().esegui(QStringLiteral("DELETE FROM VELMORIN WHERE NOMINATIVO = 'IQ9ZZZ'"));
        // Delivering posted events lets the grid take in the change: eight rows, none of them
        // IQ9ZZZ, and the counter shows the empty-set text.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(g->modello->rowCount(), 8);
        for (int r = 0; r < g->modello->rowCount(); ++r)
            QVERIFY(g->modello->data(g->modello->index(r, 0)).toString() != QStringLiteral("IQ9ZZZ"));
        QCOMPARE(g->lblInfoRec->text(), QStringLiteral("Inserisci un nuovo record"));
    }
};

// Creates the application and runs the private slots in declaration order; the moc include is
// needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestGriglia)
#include "test_griglia.moc"
