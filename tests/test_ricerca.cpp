// Search by field and category lists, the advanced search's query, the lists of the question
// dialog, where a search sends its result, and the search commands of velmorin-tool.
#include <QProcess>
#include <QtTest>

#include "archive/Recordset.h"
#include "mainwindow/ModelloMenu.h"
#include "mainwindow/gui/Collegamenti.h"
#include "records/gui/AperturaRecord.h"
#include "search/Ricerca.h"
#include "search/gui/Selezione.h"
#include "search/gui/XInput.h"
#include "startup/Modulo1.h"
#include "support/Supporto.h"

using namespace vel;
using namespace vel::gui;

namespace {

// Base query text shared by every expected SQL string below; each expected string is this text
// followed by the WHERE clause a search adds.
const QString B = QueryBaseCallbook;

// What a search opened.
struct Aperture {
    // One grid the search asked to open, recorded by the ApriGriglia hook in place of a real
    // window: the query it would show and its description.
    struct Griglia {
        QueryParametrica query;
        QString descrizione;
    };
    // One detail window the search asked to open: caption, activity, the callsign of the data
    // source's current row and its record count, all read when the hook runs.
    struct Dettaglio {
        QString didascalia, attivita, nominativo;
        int righe = 0;
    };
    // Cleared in init, so each test sees only what its own searches opened.
    QList<Griglia> griglie;
    QList<Dettaglio> dettagli;
};

// A few rows of our own: the counts of every search below are known.
struct Riga {
    // A nullptr field is stored as Null through v(), so the Null-driven searches (empty CAP,
    // e-mail, previous callsign) have known rows to find.
    const char *nominativo, *cognome, *nome, *cap, *citta, *pr, *precedente, *email;
};
// Eleven rows chosen so that each count below can be traced by hand: only I4KKK has no CAP, only
// I0AAA and IW1CCC have an e-mail, only IK0BBB and IW1CCC have a previous callsign, and the I3
// rows hold quotes, SQL text, % and _ as surnames.
const Riga Righe[] = {
    {"I0AAA", "ROSSI", "MARIO", "00100", "ROMA", "RM", nullptr, "mario@tin.it"},
    {"IK0BBB", "ROSSI", "ANNA", "00100", "ROMA", "RM", "DECEDUTO", nullptr},
    {"IW1CCC", "D'ANGELO", "LUCA", "10100", "TORINO", "TO", "I1XYZ", "luca@libero.it"},
    {"IZ2DDD", "BIANCHI", "GIULIA", "20100", "MILANO", "MI", nullptr, nullptr},
    {"T77EEE", "ROSSINI", "PAOLO", "47890", "SAN MARINO", "SM", nullptr, nullptr},
    {"I3FFF", "' OR '1'='1", "X", "30100", "VENEZIA", "VE", nullptr, nullptr},
    {"I3GGG", "X' OR 1=1 --", "X", "30100", "VENEZIA", "VE", nullptr, nullptr},
    {"I3HHH", "%", "X", "30100", "VENEZIA", "VE", nullptr, nullptr},
    {"I3III", "_PIPPO", "X", "30100", "VENEZIA", "VE", nullptr, nullptr},
    {"I3JJJ", "APIPPO", "X", "30100", "VENEZIA", "VE", nullptr, nullptr},
    {"I4KKK", "VERDI", "ANNA", nullptr, "BOLOGNA", "BO", nullptr, nullptr},
};

// Maps nullptr to an empty QVariant and anything else to a UTF-8 string, so a missing field is
// bound as Null rather than as an empty string.
QVariant v(const char *s) { return s ? QVariant(QString::fromUtf8(s)) : QVariant(); }

// Inserts every row of Righe with bound parameters, so apostrophes, SQL text and wildcards reach
// the table exactly as written. It runs once, in initTestCase, so the rows are shared by all tests
// and any test that changes them puts them back.
void riempi()
{
    for (const Riga &r : Righe)
        dbArchivio().esegui(QStringLiteral("INSERT INTO VELMORIN (NOMINATIVO, COGNOME, NOME, CAP, CITTA, PR, "
                                           "PRECEDENTE, EMAIL) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                            {v(r.nominativo), v(r.cognome), v(r.nome), v(r.cap), v(r.citta), v(r.pr),
                             v(r.precedente), v(r.email)});
}

// The callsigns a query finds, sorted.
QStringList nominativi(const QueryParametrica &q)
{
    // Callsigns come from column 0 of the base query, which is NOMINATIVO, as the tool's output
    // check at the end of the file also shows.
    QStringList out;
    // ConOrdine adds ORDER BY NOMINATIVO, so the list comes out sorted by the database and can be
    // compared to a sorted QStringList.
    EsitoSelezione e = ApriSelezione(dbArchivio(), ConOrdine(q, QStringLiteral("NOMINATIVO")));
    for (; !e.rs->eof(); e.rs->moveNext())
        out << e.rs->text(0);
    return out;
}

// Builds the full array of advanced-search rows from (row, criterion) pairs, leaving every
// unlisted row default, that is empty. For example {{1, {"ROSSI"}}, {4, {"ROM*", "OR"}}} fills
// COGNOME and CITTA, joining CITTA with OR. at() throws std::out_of_range on an index outside the
// array.
std::array<CriterioAvanzato, RigheRicercaAvanzata> criteri(std::initializer_list<std::pair<int, CriterioAvanzato>> righe)
{
    std::array<CriterioAvanzato, RigheRicercaAvanzata> c;
    for (const auto &[i, crit] : righe)
        c.at(static_cast<size_t>(i)) = crit;
    return c;
}

} // namespace

// Runs the search functions against a small archive of its own, with window opening and the
// question dialog replaced by hooks that record what was asked and opened.
class TestRicerca : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ArchivioProva> m_archivio;
    // Recreated in init so each test collects only its own messages.
    std::unique_ptr<test::RegistroMessaggi> m_messaggi;
    // Filled by the ApriGriglia and ApriDettaglio hooks installed in initTestCase.
    Aperture m_aperte;
    // Every question the search asks, in order, recorded by rispostaInputDiProva.
    QList<Domanda> m_domande;
    QStringList m_risposte;   // answers of the next questions

private slots:
    // Creates the archive, fills it once, and installs the hooks. They stay in place for every
    // test until cleanupTestCase, except where laProvinciaRispondeIlCodice swaps the answerer for
    // a while.
    void initTestCase()
    {
        m_archivio = std::make_unique<test::ArchivioProva>(0);
        riempi();
        // Grids are only recorded, so a test can check the query and description a multi-row
        // search would show.
        aperturaFinestre().ApriGriglia = [this](const QueryParametrica &q, const QString &d) {
            m_aperte.griglie.append({q, d});
        };
        // Reads the callsign and the record count when the detail is opened, while the source
        // still stands on its first row.
        aperturaFinestre().ApriDettaglio = [this](std::shared_ptr<SorgenteDati> s, const QString &didascalia,
                                                  const QString &attivita) {
            m_aperte.dettagli.append({didascalia, attivita, s->rs()->text(QStringLiteral("NOMINATIVO")),
                                      s->rs()->recordCount()});
        };
        // Answers each question from the m_risposte queue, front first.
        rispostaInputDiProva = [this](const Domanda &d) {
            m_domande.append(d);
            // An empty queue answers AnnullaRichiesta, so a test that queues nothing exercises the
            // cancelled path.
            return m_risposte.isEmpty() ? AnnullaRichiesta : m_risposte.takeFirst();
        };
    }
    // Puts the default hooks back before the archive is released, so nothing left over points at
    // this test object.
    void cleanupTestCase()
    {
        rispostaInputDiProva = nullptr;
        // Restores every opening hook at once by assigning the default set.
        aperturaFinestre() = aperturaPredefinita();
        m_archivio.reset();
    }
    // Resets the per-test state, so answers, questions and openings never leak from one test into
    // the next.
    void init()
    {
        m_messaggi.reset();   // the old one gives back its handler first
        m_messaggi = std::make_unique<test::RegistroMessaggi>();
        m_aperte = {};
        m_domande.clear();
        m_risposte.clear();
        // Some tests set Aggiorna or Elimina; resetting here keeps the default activity for the
        // others.
        AttivitaDettaglio = QStringLiteral("Visualizza");
    }

    // ---- the rows and the queries they build ----------------------------------------------

    void righeDeiCampi()
    {
        // One row per searchable field, and the index into this vector is the index CercaPer and
        // RicercaPerCampo take for field searches.
        const QVector<RigaCampo> &r = RigheCampi();
        QCOMPARE(r.size(), 11);
        // Maximum lengths in the same order as the columns below: 6 for callsign-like fields, 5
        // for CAP, 2 for PR, 50 otherwise.
        const int maxChar[] = {6, 50, 50, 5, 50, 2, 50, 6, 6, 6, 50};
        const char *colonne[] = {"NOMINATIVO", "COGNOME", "NOME", "CAP", "CITTA", "PR",
                                 "INDIRIZZO", "QRA", "PRECEDENTE", "BBS", "EMAIL"};
        for (int i = 0; i < r.size(); ++i) {
            QCOMPARE(r.at(i).maxChar, maxChar[i]);
            QCOMPARE(r.at(i).colonna, QString::fromLatin1(colonne[i]));
            // IndiceCampo takes the lowercased column name and still returns the row's index, so
            // the lookup does not depend on case.
            QCOMPARE(IndiceCampo(r.at(i).colonna.toLower()), i);
            // prompt: first line, carriage return, example line
            QCOMPARE(r.at(i).messaggio().count(QLatin1Char('\r')), 1);
            // Each prompt is built from a first line starting with "Inserisci ", then a carriage
            // return, then the example line.
            QVERIFY(r.at(i).messaggio().startsWith(QStringLiteral("Inserisci ")));
            QVERIFY(r.at(i).esempio.startsWith(QStringLiteral("(Es. : ")));
            // the rows that speak of the check box offer a list; so does the CAP
            if (r.at(i).esempio.contains(QStringLiteral("quadratino")))
                QVERIFY(!r.at(i).queryLista.isEmpty());
        }
        // Row 4 is CITTA, whose title speaks of "località" rather than the column name.
        QCOMPARE(r.at(4).titolo, QStringLiteral("Ricerca per località"));
        // PRECEDENTE (row 8) reuses the NOMINATIVO example, since both hold a callsign.
        QCOMPARE(r.at(8).esempio, r.at(0).esempio);
        // CAP (row 3) offers a list even though its example does not mention the check box.
        QVERIFY(!r.at(3).queryLista.isEmpty());
        // A column with no row gives -1, the value the tool reports as an unknown field.
        QCOMPARE(IndiceCampo(QStringLiteral("TEL")), -1);
        // Exactly one category row for each index from PrimaCategoria to UltimaCategoria, both
        // included.
        QCOMPARE(RigheCategorie().size(), UltimaCategoria - PrimaCategoria + 1);
    }

    // Each row gives the index, the answer typed, the SQL as a user would read it, the
    // description, and the values actually bound.
    void queryEDescrizione_data()
    {
        QTest::addColumn<int>("indice");
        QTest::addColumn<QString>("risposta");
        QTest::addColumn<QString>("sql");          // as a user reads it, values written in
        QTest::addColumn<QString>("descrizione");
        QTest::addColumn<QVariantList>("valori");  // the bound values
        // Prepends the base query B to the condition, so each row only has to state its WHERE
        // clause.
        auto campo = [](const char *nome, int i, const char *risposta, const char *cond, const char *descr,
                        QVariantList valori) {
            QTest::newRow(nome) << i << QString::fromUtf8(risposta) << B + QString::fromUtf8(cond)
                                << QString::fromUtf8(descr) << valori;
        };
        // Without * the search compares with =, and the readable text writes the bound value
        // inline between quotes.
        campo("nominativo", 0, "I0QQQ", " WHERE (VELMORIN.NOMINATIVO = 'I0QQQ');", "Nominativo = I0QQQ",
              {QStringLiteral("I0QQQ")});
        campo("cognome", 1, "Rossi", " WHERE (VELMORIN.COGNOME = 'Rossi');", "Cognome = Rossi",
              {QStringLiteral("Rossi")});
        // A trailing * becomes % in the LIKE pattern and in the bound value, while the description
        // keeps the * the user typed.
        campo("cognome parziale", 1, "Ros*", " WHERE (VELMORIN.COGNOME LIKE 'Ros%');", "Cognome = Ros*",
              {QStringLiteral("Ros%")});
        // Only the readable text doubles the apostrophe; the bound value keeps the single one,
        // since it is passed as a parameter.
        campo("apostrofo", 1, "D'ANGELO", " WHERE (VELMORIN.COGNOME = 'D''ANGELO');", "Cognome = D'ANGELO",
              {QStringLiteral("D'ANGELO")});
        campo("nome", 2, "Erme*", " WHERE (VELMORIN.NOME LIKE 'Erme%');", "Nome = Erme*", {QStringLiteral("Erme%")});
        // An empty answer searches for Null with "is null", binds nothing, and is described as
        // "nulla".
        campo("CAP vuoto", 3, "", " WHERE (VELMORIN.CAP is null);", "CAP = nulla", {});
        campo("località", 4, "*emilia", " WHERE (VELMORIN.CITTA LIKE '%emilia');", "Località = *emilia",
              {QStringLiteral("%emilia")});
        campo("provincia", 5, "RM", " WHERE (VELMORIN.PR = 'RM');", "Provincia = RM", {QStringLiteral("RM")});
        campo("indirizzo", 6, "*Tuscolana*", " WHERE (VELMORIN.INDIRIZZO LIKE '%Tuscolana%');",
              "Indirizzo = *Tuscolana*", {QStringLiteral("%Tuscolana%")});
        campo("locator", 7, "JN6*", " WHERE (VELMORIN.QRA LIKE 'JN6%');", "Locator = JN6*", {QStringLiteral("JN6%")});
        campo("precedente", 8, "I0QQQ", " WHERE (VELMORIN.PRECEDENTE = 'I0QQQ');", "NOMINATIVO precedente = I0QQQ",
              {QStringLiteral("I0QQQ")});
        campo("BBS", 9, "IK0*", " WHERE (VELMORIN.BBS LIKE 'IK0%');", "BBS = IK0*", {QStringLiteral("IK0%")});
        campo("e-mail", 10, "*@tin.it", " WHERE (VELMORIN.EMAIL LIKE '%@tin.it');", "E-MAIL = *@tin.it",
              {QStringLiteral("%@tin.it")});
        // the user's % and _ are literal characters of a pattern
        campo("percento in un modello", 1, "50%*", " WHERE (VELMORIN.COGNOME LIKE '50\\%%' ESCAPE '\\');",
              "Cognome = 50%*", {QStringLiteral("50\\%%")});
        // Category rows take no answer; their expected SQL is B plus the category's own condition,
        // with its label as the description and no bound values.
        for (int i = PrimaCategoria; i <= UltimaCategoria; ++i) {
            const RigaCategoria &c = RigheCategorie().at(i - PrimaCategoria);
            QTest::newRow(qPrintable(c.etichetta)) << i << QString() << B + c.condizione << c.etichetta << QVariantList();
        }
    }
    // Checks the built query, description and bound values for every row of the data, then runs
    // the query on the archive so that malformed SQL also fails the test.
    void queryEDescrizione()
    {
        QFETCH(int, indice);
        QFETCH(QString, risposta);
        QFETCH(QString, sql);
        QFETCH(QString, descrizione);
        QFETCH(QVariantList, valori);
        // Indexes below PrimaCategoria are fields and take the answer; the rest are categories.
        const Ricerca r = indice < PrimaCategoria ? RicercaPerCampo(indice, risposta) : RicercaPerCategoria(indice);
        // testoLeggibile shows the query with the bound values written in, which is what the sql
        // column holds.
        QCOMPARE(r.query.testoLeggibile(), sql);
        QCOMPARE(r.descrizione, descrizione);
        QCOMPARE(r.query.parametri, valori);
        // every query runs on the archive
        ApriSelezione(dbArchivio(), r.query);
    }

    // Runs every tested category on the known rows and expects exactly these callsigns, in
    // callsign order.
    void categorieTrovanoLeLoroRighe_data()
    {
        QTest::addColumn<int>("indice");
        QTest::addColumn<QStringList>("trovati");
        // Every callsign, sorted the way nominativi returns them.
        const QStringList tutti = [] {
            QStringList t;
            for (const Riga &r : Righe)
                t << QString::fromUtf8(r.nominativo);
            t.sort();
            return t;
        }();
        // Index 12, the general list, finds all eleven rows.
        QTest::newRow("Elenco generale") << 12 << tutti;
        // The ordinary licence category finds every row except IW1CCC, the one the special
        // category (16) finds.
        QStringList nonIW = tutti;
        nonIW.removeAll(QStringLiteral("IW1CCC"));
        QTest::newRow("licenza ordinaria") << 13 << nonIW;
        QTest::newRow("IK") << 14 << QStringList{QStringLiteral("IK0BBB")};
        QTest::newRow("IZ") << 15 << QStringList{QStringLiteral("IZ2DDD")};
        QTest::newRow("speciale") << 16 << QStringList{QStringLiteral("IW1CCC")};
        QTest::newRow("S. Marino") << 17 << QStringList{QStringLiteral("T77EEE")};
        // IW1CCC is a row whose PRECEDENTE holds another callsign (I1XYZ); IK0BBB's holds DECEDUTO
        // instead.
        QTest::newRow("cambiato nominativo") << 19 << QStringList{QStringLiteral("IW1CCC")};
        // I0AAA and IW1CCC are exactly the two rows with an e-mail.
        QTest::newRow("modem") << 20 << QStringList{QStringLiteral("I0AAA"), QStringLiteral("IW1CCC")};
        // IK0BBB is the only row whose PRECEDENTE is DECEDUTO.
        QTest::newRow("deceduti") << 22 << QStringList{QStringLiteral("IK0BBB")};
        // Three rows: IK0BBB and I4KKK are both named ANNA, and IZ2DDD is GIULIA.
        QTest::newRow("YL") << 23 << QStringList{QStringLiteral("I4KKK"), QStringLiteral("IK0BBB"), QStringLiteral("IZ2DDD")};
    }
    void categorieTrovanoLeLoroRighe()
    {
        QFETCH(int, indice);
        QFETCH(QStringList, trovati);
        QCOMPARE(nominativi(RicercaPerCategoria(indice).query), trovati);
    }

    // Values that hold SQL or wildcards find only what they literally say.
    void valoriLetterali_data()
    {
        QTest::addColumn<QString>("valore");
        QTest::addColumn<QStringList>("trovati");
        QTest::newRow("' OR '1'='1") << QStringLiteral("' OR '1'='1") << QStringList{QStringLiteral("I3FFF")};
        QTest::newRow("x' OR 1=1 --") << QStringLiteral("x' OR 1=1 --") << QStringList{QStringLiteral("I3GGG")};
        // "%" without * is compared with =, so only the row whose surname is "%" matches.
        QTest::newRow("%") << QStringLiteral("%") << QStringList{QStringLiteral("I3HHH")};
        // The _ is taken literally: I3III ("_PIPPO") is found but not I3JJJ ("APIPPO"), which a
        // wildcard _ would also have matched.
        QTest::newRow("_*") << QStringLiteral("_*") << QStringList{QStringLiteral("I3III")};
        // A lowercase value still finds D'ANGELO, so the archive's comparison ignores case here.
        QTest::newRow("d'angelo") << QStringLiteral("d'angelo") << QStringList{QStringLiteral("IW1CCC")};
    }
    // Runs each value through both the field search and the advanced search and expects the same
    // single row from both.
    void valoriLetterali()
    {
        QFETCH(QString, valore);
        QFETCH(QStringList, trovati);
        // Field index 1 is COGNOME.
        QCOMPARE(nominativi(RicercaPerCampo(1, valore).query), trovati);
        // the advanced search compares with LIKE: the same rows
        QCOMPARE(nominativi(RicercaAvanzata(criteri({{1, {valore}}}))->query), trovati);
    }

    // ---- advanced search ----------------------------------------------------------------

    void ricercaAvanzata_data()
    {
        QTest::addColumn<int>("caso");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("descrizione");
        QTest::addColumn<QStringList>("trovati");
        // The advanced search always compares with LIKE, even without *, and its readable text
        // ends with a space instead of a semicolon.
        QTest::newRow("solo nominativo") << 0 << B + QStringLiteral(" WHERE (VELMORIN.NOMINATIVO LIKE 'I0AAA') ")
                                         << QStringLiteral("NOMINATIVO = I0AAA") << QStringList{QStringLiteral("I0AAA")};
        // The connector of the first filled row is dropped, since nothing comes before it.
        QTest::newRow("solo e-mail, il suo OR ignorato")
            << 1 << B + QStringLiteral(" WHERE (VELMORIN.EMAIL LIKE 'luca@libero.it') ")
            << QStringLiteral("EMAIL = luca@libero.it") << QStringList{QStringLiteral("IW1CCC")};
        // The connector belongs to the later row: row 6 (EMAIL) carries OR, joining it to row 0.
        QTest::newRow("nominativo OR e-mail")
            << 2 << B + QStringLiteral(" WHERE (VELMORIN.NOMINATIVO LIKE 'I0AAA') OR (VELMORIN.EMAIL LIKE 'luca@libero.it') ")
            << QStringLiteral("NOMINATIVO = I0AAA OR EMAIL = luca@libero.it")
            << QStringList{QStringLiteral("I0AAA"), QStringLiteral("IW1CCC")};
        // ROSSI matches I0AAA and IK0BBB; ROM* matches the same two through CITTA ROMA, so the
        // union has two rows.
        QTest::newRow("ROSSI OR ROM*")
            << 3 << B + QStringLiteral(" WHERE (VELMORIN.COGNOME LIKE 'ROSSI') OR (VELMORIN.CITTA LIKE 'ROM%') ")
            << QStringLiteral("COGNOME = ROSSI OR CITTA = ROM*")
            << QStringList{QStringLiteral("I0AAA"), QStringLiteral("IK0BBB")};
        // Spaces are not trimmed: NOME is compared with two spaces, and no row has that value.
        QTest::newRow("spazi cercati come scritti")
            << 4 << B + QStringLiteral(" WHERE (VELMORIN.NOME LIKE '  ') ") << QStringLiteral("NOME =   ") << QStringList{};
        // AND before OR: ROSSI OR (ANNA AND BO)
        QTest::newRow("AND prima di OR")
            << 5
            << B + QStringLiteral(" WHERE (VELMORIN.COGNOME LIKE 'ROSSI') OR (VELMORIN.NOME LIKE 'ANNA') AND "
                                  "(VELMORIN.PR LIKE 'BO') ")
            << QStringLiteral("COGNOME = ROSSI OR NOME = ANNA AND PR = BO")
            << QStringList{QStringLiteral("I0AAA"), QStringLiteral("I4KKK"), QStringLiteral("IK0BBB")};
        // Without * the whole value must match, so ROSS does not find ROSSI or ROSSINI.
        QTest::newRow("senza * il valore intero")
            << 6 << B + QStringLiteral(" WHERE (VELMORIN.COGNOME LIKE 'ROSS') ") << QStringLiteral("COGNOME = ROSS")
            << QStringList{};
    }
    // Builds the criteria for the case, checks query, description and found rows together.
    void ricercaAvanzata()
    {
        QFETCH(int, caso);
        QFETCH(QString, sql);
        QFETCH(QString, descrizione);
        QFETCH(QStringList, trovati);
        // Default-constructed, that is all rows empty, before the switch fills it.
        std::array<CriterioAvanzato, RigheRicercaAvanzata> c;
        switch (caso) {
        case 0: c = criteri({{0, {QStringLiteral("I0AAA")}}}); break;
        // Row 6 of the advanced search is EMAIL.
        case 1: c = criteri({{6, {QStringLiteral("luca@libero.it"), QStringLiteral("OR")}}}); break;
        case 2: c = criteri({{0, {QStringLiteral("I0AAA")}}, {6, {QStringLiteral("luca@libero.it"), QStringLiteral("OR")}}}); break;
        case 3: c = criteri({{1, {QStringLiteral("ROSSI")}}, {4, {QStringLiteral("ROM*"), QStringLiteral("OR")}}}); break;
        case 4: c = criteri({{2, {QStringLiteral("  ")}}}); break;
        case 5:
            // ROSSI on COGNOME, ANNA joined by OR on NOME, BO joined by AND on PR: under SQL
            // precedence this reads ROSSI OR (ANNA AND BO), so I4KKK joins the two ROSSI rows.
            c = criteri({{1, {QStringLiteral("ROSSI")}}, {2, {QStringLiteral("ANNA"), QStringLiteral("OR")}},
                         {5, {QStringLiteral("BO"), QStringLiteral("AND")}}});
            break;
        case 6: c = criteri({{1, {QStringLiteral("ROSS")}}}); break;
        }
        // Empty when no row holds a value, as ricercaAvanzataSenzaCriteri checks.
        const std::optional<Ricerca> r = RicercaAvanzata(c);
        QVERIFY(r);
        QCOMPARE(r->query.testoLeggibile(), sql);
        QCOMPARE(r->descrizione, descrizione);
        // The rows are checked by running the query, not only by its text.
        QCOMPARE(nominativi(r->query), trovati);
    }

    // With every row empty there is nothing to search, so no Ricerca comes back.
    void ricercaAvanzataSenzaCriteri()
    {
        QVERIFY(!RicercaAvanzata({}));
        // IndiceAvanzato finds "citta" at row 4 regardless of case; QRA has a field search but no
        // advanced row, hence -1.
        QCOMPARE(IndiceAvanzato(QStringLiteral("citta")), 4);
        QCOMPARE(IndiceAvanzato(QStringLiteral("QRA")), -1);
    }

    // ---- lists of the question dialog ------------------------------------------------------

    void listeDelDialogo()
    {
        // one column: every town once, in order
        const std::optional<Matrice> citta = MatriceLista(dbArchivio(), RigheCampi().at(4).queryLista);
        // A Matrice holds one vector per column, so size() is the number of columns and at(0) the
        // first column's values.
        QVERIFY(citta);
        QCOMPARE(citta->size(), 1);
        QCOMPARE(citta->at(0).first().toString(), QStringLiteral("BOLOGNA"));
        // Six distinct towns in the rows (Bologna, Milano, Roma, San Marino, Torino, Venezia),
        // each once, with BOLOGNA first.
        QCOMPARE(citta->at(0).size(), 6);
        // two columns: province code and its name
        const std::optional<Matrice> province = MatriceLista(dbArchivio(), RigheCampi().at(5).queryLista);
        QVERIFY(province);
        QCOMPARE(province->size(), 2);
        // The code and its name sit at the same position in the two columns, so the name is read
        // at the index where RM was found.
        const qsizetype roma = province->at(0).indexOf(QVariant(QStringLiteral("RM")));
        QVERIFY(roma >= 0);
        // Compared uppercased, since only the name itself is checked, not its case.
        QCOMPARE(province->at(1).at(roma).toString().toUpper(), QStringLiteral("ROMA"));
        // e-mails: no Null among them
        const std::optional<Matrice> email = MatriceLista(dbArchivio(), RigheCampi().at(10).queryLista);
        QVERIFY(email);
        // Only I0AAA and IW1CCC have an e-mail, so Null rows are not listed.
        QCOMPARE(email->at(0).size(), 2);
        // CAP and town
        const std::optional<Matrice> cap = MatriceLista(dbArchivio(), RigheCampi().at(3).queryLista);
        QVERIFY(cap);
        // CAP list has two columns, CAP and town.
        QCOMPARE(cap->size(), 2);
        // I4KKK's Null CAP is the first entry of the list.
        QVERIFY(cap->at(0).first().isNull());   // the record without CAP
        // a list query without rows gives no list
        QVERIFY(!MatriceLista(dbArchivio(), QStringLiteral("SELECT CITTA FROM VELMORIN WHERE CITTA = 'NESSUNA';")));
    }

    // Copies a recordset column by column into a Matrice, from the first row whatever the current
    // position.
    void recordsetInMatrice()
    {
        auto rs = dbArchivio().apriRecordset(
            QStringLiteral("SELECT NOMINATIVO, PRECEDENTE FROM VELMORIN WHERE PR = 'RM' ORDER BY NOMINATIVO"));
        rs->moveLast();   // wherever it stands, every row from the first
        const Matrice m = RecordsetInMatrice(*rs);
        // Two selected columns, each holding the two RM rows in callsign order.
        QCOMPARE(m.size(), 2);
        QCOMPARE(m.at(0), (QVector<QVariant>{QStringLiteral("I0AAA"), QStringLiteral("IK0BBB")}));
        // I0AAA has no PRECEDENTE; its cell stays a null QVariant instead of becoming an empty
        // string.
        QVERIFY(m.at(1).at(0).isNull());
        QCOMPARE(m.at(1).at(1).toString(), QStringLiteral("DECEDUTO"));
        auto vuoto = dbArchivio().apriRecordset(QStringLiteral("SELECT NOMINATIVO FROM VELMORIN WHERE PR = 'XX'"));
        const Matrice nessuna = RecordsetInMatrice(*vuoto);
        // An empty recordset still gives one column per selected field, each with no values,
        // unlike MatriceLista, which gives no list at all.
        QCOMPARE(nessuna.size(), 1);
        QVERIFY(nessuna.at(0).isEmpty());
    }

    // ---- where a search goes ---------------------------------------------------------------

    void unaRigaApreIlDettaglio()
    {
        // The activity set here must reach the detail window unchanged.
        AttivitaDettaglio = QStringLiteral("Aggiorna");
        m_risposte << QStringLiteral("D'ANGELO");
        // Field 1 is COGNOME; the queued D'ANGELO is its answer.
        CercaPer(1);
        QCOMPARE(m_domande.size(), 1);
        QCOMPARE(m_domande.first().titolo, QStringLiteral("Ricerca per cognome"));
        // The question's maximum length comes from the COGNOME row of RigheCampi.
        QCOMPARE(m_domande.first().maxChar, 50);
        // COGNOME offers no list, so the question carries no values.
        QVERIFY(!m_domande.first().valori);
        QCOMPARE(m_aperte.dettagli.size(), 1);
        QCOMPARE(m_aperte.dettagli.first().didascalia, QStringLiteral("Maschera di dettaglio"));
        QCOMPARE(m_aperte.dettagli.first().attivita, QStringLiteral("Aggiorna"));
        QCOMPARE(m_aperte.dettagli.first().nominativo, QStringLiteral("IW1CCC"));
        // The detail window gets a data source of exactly one row.
        QCOMPARE(m_aperte.dettagli.first().righe, 1);
        QVERIFY(m_aperte.griglie.isEmpty());
        QVERIFY(m_messaggi->messaggi.isEmpty());
        // After a detail opening the selection recordset is left open, in contrast with the grid
        // case below.
        QVERIFY(rsSelezione && rsSelezione->isOpen());
    }

    // A pattern that matches several rows opens a grid with the query and description; then a
    // category and a one-row category take their own routes.
    void piuRigheApronoLaGriglia()
    {
        m_risposte << QStringLiteral("ROSS*");
        CercaPer(1);
        QCOMPARE(m_aperte.griglie.size(), 1);
        // ROSS* matches ROSSI twice and ROSSINI, hence a grid, with the * kept in the description.
        QCOMPARE(m_aperte.griglie.first().descrizione, QStringLiteral("Cognome = ROSS*"));
        QCOMPARE(m_aperte.griglie.first().query.testoLeggibile(),
                 B + QStringLiteral(" WHERE (VELMORIN.COGNOME LIKE 'ROSS%');"));
        QVERIFY(m_aperte.dettagli.isEmpty());
        QVERIFY(rsSelezione && !rsSelezione->isOpen());   // the grid took over

        // a category asks nothing
        m_aperte = {};
        // Category 12, the general list, finds all rows and so opens a grid.
        CercaPer(12);
        // m_domande is not cleared above, so still one question means the category asked none.
        QVERIFY(m_domande.size() == 1);
        QCOMPARE(m_aperte.griglie.size(), 1);
        QCOMPARE(m_aperte.griglie.first().descrizione, QStringLiteral("Elenco generale"));
        // one deceased: the detail window
        CercaPer(22);
        // m_aperte was reset before the category searches, so this is the single detail opened by
        // category 22.
        QCOMPARE(m_aperte.dettagli.size(), 1);
        QCOMPARE(m_aperte.dettagli.first().nominativo, QStringLiteral("IK0BBB"));
    }

    // Each row gives a search that finds nothing and the message it must show, with \r as the line
    // break.
    void nessunaRigaDaIlMessaggio_data()
    {
        QTest::addColumn<int>("indice");
        QTest::addColumn<QString>("risposta");
        QTest::addColumn<QString>("messaggio");
        // With the CAP filled in below, an empty CAP answer matches no row.
        QTest::newRow("CAP vuoto") << 3 << QString() << QStringLiteral("CAP = nulla\rnon in archivio!");
        QTest::newRow("nominativo sconosciuto") << 0 << QStringLiteral("I9ZZZ")
                                                << QStringLiteral("Nominativo = I9ZZZ\rnon in archivio!");
    }
    // Expects one information message and no window, with the selection recordset left open and
    // empty.
    void nessunaRigaDaIlMessaggio()
    {
        QFETCH(int, indice);
        QFETCH(QString, risposta);
        QFETCH(QString, messaggio);
        // the CAP search finds the record without CAP: without it, nothing
        dbArchivio().esegui(QStringLiteral("UPDATE VELMORIN SET CAP = '40100' WHERE NOMINATIVO = 'I4KKK'"));
        m_risposte << risposta;
        CercaPer(indice);
        QCOMPARE(m_messaggi->messaggi.size(), 1);
        QCOMPARE(m_messaggi->ultimoTesto(), messaggio);
        QCOMPARE(m_messaggi->messaggi.first().icona, vbInformation);
        QVERIFY(m_aperte.griglie.isEmpty() && m_aperte.dettagli.isEmpty());
        // After no match the selection recordset stays open with zero records.
        QVERIFY(rsSelezione && rsSelezione->isOpen() && rsSelezione->recordCount() == 0);
        // The Null CAP is put back, since the archive is shared and
        // ilCapVuotoTrovaIlRecordSenzaCap relies on it.
        dbArchivio().esegui(QStringLiteral("UPDATE VELMORIN SET CAP = NULL WHERE NOMINATIVO = 'I4KKK'"));
    }

    void ilCapVuotoTrovaIlRecordSenzaCap()
    {
        // An empty answer means "CAP is null", which only I4KKK satisfies.
        m_risposte << QString();
        CercaPer(3);
        QCOMPARE(m_aperte.dettagli.size(), 1);
        QCOMPARE(m_aperte.dettagli.first().nominativo, QStringLiteral("I4KKK"));
    }

    // A cancelled question must leave everything untouched: no message, no window, the same
    // selection recordset.
    void domandaAnnullata()
    {
        // Saved so the check below can show that cancelling did not replace the selection
        // recordset.
        const auto vecchio = rsSelezione;
        CercaPer(1);   // no answer queued: cancelled
        QCOMPARE(m_domande.size(), 1);
        QVERIFY(m_messaggi->messaggi.isEmpty());
        QVERIFY(m_aperte.griglie.isEmpty() && m_aperte.dettagli.isEmpty());
        QCOMPARE(rsSelezione, vecchio);
        // indexes without a row do nothing
        for (int i : {-1, 11, 24})
            CercaPer(i);
        // Indexes -1, 11 and 24 fall outside the fields (0 to 10) and the categories (12 to 23),
        // so no question was asked for them.
        QCOMPARE(m_domande.size(), 1);
        QVERIFY(m_aperte.griglie.isEmpty() && m_aperte.dettagli.isEmpty());
    }

    // Replaces the answerer for one search so that the answer is taken from the list the dialog
    // received.
    void laProvinciaRispondeIlCodice()
    {
        // the dialog gets the two-column list; the chosen row answers its code
        rispostaInputDiProva = [this](const Domanda &d) {
            m_domande.append(d);
            // Dereferences the list unchecked, since the province question is expected to carry
            // one.
            const Matrice &m = *d.valori;
            // Looks for TORINO among the names in column 1; if absent, the question is cancelled.
            const qsizetype riga = m.at(1).indexOf(QVariant(QStringLiteral("TORINO")));
            // Answers the code from column 0 at the same position, as the real dialog does for a
            // two-column list.
            return riga < 0 ? AnnullaRichiesta : m.at(0).at(riga).toString();
        };
        CercaPer(5);
        // Puts back the queue-based answerer from initTestCase for the tests that follow.
        rispostaInputDiProva = [this](const Domanda &d) {
            m_domande.append(d);
            return m_risposte.isEmpty() ? AnnullaRichiesta : m_risposte.takeFirst();
        };
        QCOMPARE(m_domande.size(), 1);
        QVERIFY(m_domande.first().valori);
        QCOMPARE(m_domande.first().valori->size(), 2);
        QCOMPARE(m_aperte.dettagli.size(), 1);
        // The code answered (TO) finds IW1CCC, the only row in Torino's province.
        QCOMPARE(m_aperte.dettagli.first().nominativo, QStringLiteral("IW1CCC"));
    }

    // A query naming a column that does not exist makes the database engine fail.
    void erroreDelMotoreSegnalato()
    {
        const std::optional<Instradamento> esito =
            ApriRicerca(Ricerca{QueryParametrica{B + QStringLiteral(" WHERE (NONESISTE = 1);"), {}}, QStringLiteral("x")});
        // On an engine error ApriRicerca returns no route and shows one critical message starting
        // with "Errore: ".
        QVERIFY(!esito);
        QCOMPARE(m_messaggi->messaggi.size(), 1);
        QVERIFY(m_messaggi->ultimoTesto().startsWith(QStringLiteral("Errore: ")));
        QCOMPARE(m_messaggi->messaggi.first().icona, vbCritical);
    }

    // Every item of "Ricerca Per" and of the two sub-menus of "Gestione dati" reaches the
    // search with its activity; the main window's table starts at the real search.
    void ogniVoceDeiMenu()
    {
        // A block of menu items to check: which menu, the first and last item positions (from 1),
        // the search index of the first item, and the expected activity.
        struct Caso {
            QString menu;
            int primo, ultimo, primoIndice;
            QString attivita;
        };
        // Items map to indexes by offset from the first item: for example MainSearchFor items 15
        // to 26 give 12 + (i − 15), so item 15 gives 12 and item 26 gives 23.
        const QList<Caso> casi = {
            {MainSearchFor, 3, 13, 0, QStringLiteral("Visualizza")}, {MainSearchFor, 15, 26, 12, QStringLiteral("Visualizza")},
            {GestDati, 4, 14, 0, QStringLiteral("Aggiorna")},        {GestDati, 16, 27, 12, QStringLiteral("Aggiorna")},
            {GestDati, 30, 40, 0, QStringLiteral("Elimina")},        {GestDati, 42, 53, 12, QStringLiteral("Elimina")},
        };
        for (const Caso &c : casi) {
            const ModelloMenu m = ModelloDi(c.menu, false);
            for (int i = c.primo; i <= c.ultimo; ++i) {
                // voci is indexed from 0, so item i is at i - 1; its caption is passed as the menu
                // would pass it.
                const AzioneMenu a = AzioneDi(c.menu, i, m.voci.at(i - 1).didascalia);
                QCOMPARE(a.tipo, TipoAzione::CercaPer);
                QCOMPARE(a.argomento, c.primoIndice + i - c.primo);
                QCOMPARE(a.attivita, c.attivita);
            }
        }
        // Item 1 of "Ricerca Per" opens the advanced search instead of a field search.
        QCOMPARE(AzioneDi(MainSearchFor, 1, ModelloDi(MainSearchFor, false).voci.at(0).didascalia).tipo,
                 TipoAzione::RicercaAvanzata);
        m_risposte << QStringLiteral("ROSSINI");
        // Goes through the real link table: a COGNOME question answered ROSSINI, without *, finds
        // only T77EEE.
        collegamentiPredefiniti().CercaPer(1);
        QCOMPARE(m_domande.size(), 1);
        QCOMPARE(m_aperte.dettagli.size(), 1);
        QCOMPARE(m_aperte.dettagli.first().nominativo, QStringLiteral("T77EEE"));
    }

    // ---- velmorin-tool ----------------------------------------------------------------------

    void comandiDelTool_data()
    {
        // Each row runs the tool once: arguments after the settings, expected exit status, the
        // callsign of each output line, and how standard error must start.
        QTest::addColumn<QStringList>("argomenti");
        QTest::addColumn<int>("stato");
        QTest::addColumn<QStringList>("righe");     // callsign of each output line
        QTest::addColumn<QString>("errore");        // start of the standard error
        // Results come in callsign order: the two ROSSI rows, then ROSSINI.
        QTest::newRow("cerca modello") << QStringList{QStringLiteral("cerca"), QStringLiteral("COGNOME"), QStringLiteral("ROSS*")} << 0
                                       << QStringList{QStringLiteral("I0AAA"), QStringLiteral("IK0BBB"), QStringLiteral("T77EEE")}
                                       << QString();
        QTest::newRow("cerca apostrofo") << QStringList{QStringLiteral("cerca"), QStringLiteral("cognome"), QStringLiteral("d'angelo")} << 0
                                         << QStringList{QStringLiteral("IW1CCC")} << QString();
        // An empty value on CAP searches for Null, as in the dialog.
        QTest::newRow("cerca vuoto") << QStringList{QStringLiteral("cerca"), QStringLiteral("CAP"), QString()} << 0
                                     << QStringList{QStringLiteral("I4KKK")} << QString();
        QTest::newRow("cerca iniezione") << QStringList{QStringLiteral("cerca"), QStringLiteral("COGNOME"), QStringLiteral("x' OR 1=1 --")} << 0
                                         << QStringList{QStringLiteral("I3GGG")} << QString();
        // Nothing found gives exit status 1 and the message on standard error, with \n where the
        // dialog uses \r.
        QTest::newRow("non trovato") << QStringList{QStringLiteral("cerca"), QStringLiteral("NOMINATIVO"), QStringLiteral("I9ZZZ")} << 1
                                     << QStringList{} << QStringLiteral("Nominativo = I9ZZZ\nnon in archivio!");
        // Argument errors give exit status 2.
        QTest::newRow("campo sconosciuto") << QStringList{QStringLiteral("cerca"), QStringLiteral("TEL"), QStringLiteral("1")} << 2
                                           << QStringList{} << QStringLiteral("Campo sconosciuto");
        // The value is checked against the field's maximum length, 2 for PR.
        QTest::newRow("troppo lungo") << QStringList{QStringLiteral("cerca"), QStringLiteral("PR"), QStringLiteral("ROM")} << 2
                                      << QStringList{} << QStringLiteral("PR accetta al massimo 2 caratteri.");
        QTest::newRow("categoria") << QStringList{QStringLiteral("categoria"), QStringLiteral("16")} << 0
                                   << QStringList{QStringLiteral("IW1CCC")} << QString();
        // 11 is the gap between fields and categories, outside 12 to 23.
        QTest::newRow("categoria fuori") << QStringList{QStringLiteral("categoria"), QStringLiteral("11")} << 2
                                         << QStringList{} << QStringLiteral("N va da 12 a 23");
        // ROSSI gives I0AAA and IK0BBB; TORINO adds IW1CCC.
        QTest::newRow("avanzata OR") << QStringList{QStringLiteral("avanzata"), QStringLiteral("COGNOME=ROSSI"), QStringLiteral("OR"),
                                                    QStringLiteral("CITTA=TORINO")}
                                     << 0 << QStringList{QStringLiteral("I0AAA"), QStringLiteral("IK0BBB"), QStringLiteral("IW1CCC")}
                                     << QString();
        QTest::newRow("avanzata AND") << QStringList{QStringLiteral("avanzata"), QStringLiteral("COGNOME=ROSSI"), QStringLiteral("AND"),
                                                     QStringLiteral("NOME=ANNA")}
                                      << 0 << QStringList{QStringLiteral("IK0BBB")} << QString();
        QTest::newRow("avanzata non trovata") << QStringList{QStringLiteral("avanzata"), QStringLiteral("CITTA=ROMA"), QStringLiteral("AND"),
                                                             QStringLiteral("PR=TO")}
                                              << 1 << QStringList{} << QStringLiteral("CITTA = ROMA AND PR = TO\nnon in archivio!");
        // Fields must follow the order of the advanced rows: CITTA (row 4) may not come before
        // COGNOME (row 1).
        QTest::newRow("avanzata fuori ordine") << QStringList{QStringLiteral("avanzata"), QStringLiteral("CITTA=ROMA"), QStringLiteral("OR"),
                                                              QStringLiteral("COGNOME=ROSSI")}
                                               << 2 << QStringList{} << QStringLiteral("I campi vanno");
        QTest::newRow("avanzata senza connettore") << QStringList{QStringLiteral("avanzata"), QStringLiteral("COGNOME=ROSSI"),
                                                                  QStringLiteral("CITTA=ROMA")}
                                                   << 2 << QStringList{} << QStringLiteral("Atteso AND o OR");
        // Only the command, with no archive and no field, prints the usage text.
        QTest::newRow("senza argomenti") << QStringList{QStringLiteral("cerca")} << 2 << QStringList{} << QStringLiteral("uso:");
    }
    // Runs the tool as a separate process on the test archive and checks its exit status, output
    // lines and standard error.
    void comandiDelTool()
    {
        QFETCH(QStringList, argomenti);
        QFETCH(int, stato);
        QFETCH(QStringList, righe);
        QFETCH(QString, errore);
        // The settings file comes first, before the command.
        QStringList a{QStringLiteral("--impostazioni"), PercorsoApp + QStringLiteral("velmorin.ini")};
        a << argomenti.first();
        // The archive path goes right after the command only when there are further arguments, so
        // the no-argument case passes the command alone.
        if (argomenti.size() > 1)
            a << m_archivio->percorso() << argomenti.mid(1);
        QProcess p;
        // The tool's path is a macro supplied by the build.
        p.start(QStringLiteral(VELMORIN_TOOL_PATH), a);
        // Fails if the tool has not ended within 60 seconds.
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), stato);
        const QString uscita = QString::fromUtf8(p.readAllStandardOutput());
        QStringList trovate;
        for (const QString &l : uscita.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QStringList colonne = l.split(QLatin1Char('\t'));
            // Every output line holds the twelve columns of the base query, separated by tabs, the
            // callsign first.
            QCOMPARE(colonne.size(), 12);
            trovate << colonne.first();
        }
        QCOMPARE(trovate, righe);
        // Only the start of standard error is compared, so the rest of the message may vary.
        if (!errore.isEmpty())
            QVERIFY2(QString::fromUtf8(p.readAllStandardError()).startsWith(errore), qPrintable(errore));
        // For the apostrophe case the whole line is compared, checking column order, the
        // apostrophe and Null columns printed empty.
        if (argomenti.size() == 3 && argomenti.at(2) == QLatin1String("d'angelo")) {
            // the twelve columns in the base query's order, Null empty
            QCOMPARE(uscita, QStringLiteral("IW1CCC\tD'ANGELO\tLUCA\t\t10100\tTORINO\tTO\tI1XYZ\t\t\t\tluca@libero.it\n"));
        }
    }
};

// Creates the application object and runs every private slot of TestRicerca.
QTEST_MAIN(TestRicerca)
#include "test_ricerca.moc"
