// The Jet dialect of the statements: its translation to SQLite's, run against a real archive.
#include <QtTest>

#include "archive/Database.h"
#include "archive/JetSql.h"
#include "archive/Recordset.h"
#include "platform/Testo.h"
#include "startup/Modulo1.h"
#include "support/Supporto.h"

using namespace vel;

namespace {

// Adds one VELMORIN row through bound parameters. PRECEDENTE defaults to a null QVariant, so it
// stays Null unless a caller passes it. Passing QVariant() as cognome stores a Null surname, which
// modelliJet_data uses.
void inserisci(const QString &call, const QVariant &cognome, const QVariant &precedente = QVariant())
{
    dbArchivio().esegui(QStringLiteral("INSERT INTO VELMORIN (NOMINATIVO, COGNOME, PRECEDENTE) VALUES (?, ?, ?)"),
                        {call, cognome, precedente});
}

// Adds one QSO row. Data and Ora are passed as texts shaped like "13/12/2026" and "21:05:00", the
// same zero-padded form that the #...# literals translate to in dataOra. Comparisons against
// translated literals therefore work on the text.
void qso(const QString &call, const QString &data, const QString &ora)
{
    dbArchivio().esegui(QStringLiteral("INSERT INTO NominInQSO (NOMINATIVO, [Data], [Ora]) VALUES (?, ?, ?)"),
                        {call, data, ora});
}

// The first column of every row, sorted.
QStringList colonna(const QString &sql, const QVariantList &par = {}, Dialetto dialetto = Dialetto::Jet)
{
    // Walks the recordset from its first row until eof and collects each row's column 0 as text.
    // It opens the statement in the dialect given, Jet unless told otherwise. Sorting makes the
    // result independent of row order, since the queries passed here carry no ORDER BY.
    QStringList out;
    auto rs = dbArchivio().apriRecordset(sql, par, dialetto);
    for (; !rs->eof(); rs->moveNext())
        out << rs->text(0);
    out.sort();
    return out;
}

// Doubles each apostrophe so the text can sit inside a single-quoted literal: "d'ang*" becomes
// "d''ang*". The parameter is taken by value, so replace changes only the copy.
QString raddoppia(QString s) { return s.replace(QLatin1Char('\''), QLatin1String("''")); }

// Every row a find reaches, first then next, by its first column.
QStringList trovati(Recordset &rs, const QString &criterio)
{
    // findFirst places the recordset on the first row meeting the criterion. Each findNext moves
    // on from the current row, and noMatch ends the loop once a find reaches nothing.
    QStringList out;
    for (rs.findFirst(criterio); !rs.noMatch(); rs.findNext(criterio))
        out << rs.text(0);
    out.sort();
    return out;
}

} // namespace

// Each _data slot fills a table with QTest::newRow, and the slot of the same name without _data
// runs once per row, reading the columns with QFETCH.
class TestJetSql : public QObject {
    Q_OBJECT

    // the archive of modelliJet's rows, made once for all of them
    std::unique_ptr<test::ArchivioProva> m_archivioModelli;

private slots:
    // QTest calls init before every data row of every test. m_archivioModelli, built once in
    // modelliJet_data, therefore survives across all of modelliJet's rows. Every other test drops
    // it first, so it is never alive while a test uses its own ArchivioProva.
    void init()
    {
        if (qstrcmp(QTest::currentTestFunction(), "modelliJet") != 0)
            m_archivioModelli.reset();
    }
    // Frees the shared archive when modelliJet was the last test to keep it.
    void cleanupTestCase() { m_archivioModelli.reset(); }

    // Expected LIKE text for each Jet pattern. * becomes %, ? becomes _, and a literal %, _ or
    // backslash is prefixed with a backslash; "100%*" gives "100\%%". A bracketed wildcard becomes
    // the plain character. Only the accented letter is upper-cased ("forlì*" gives "forlÌ%"),
    // while ASCII letters keep their case. A null result means the pattern needs # or a character
    // list, which have no LIKE form.
    void modelloLike_data()
    {
        QTest::addColumn<QString>("utente");
        QTest::addColumn<QString>("like");
        QTest::newRow("asterisco") << "ROSS*" << "ROSS%";
        QTest::newRow("punto interrogativo") << "IK?ABC" << "IK_ABC";
        QTest::newRow("percento letterale") << "100%*" << "100\\%%";
        QTest::newRow("sottolineato letterale") << "A_B" << "A\\_B";
        QTest::newRow("barra letterale") << "A\\B*" << "A\\\\B%";
        QTest::newRow("jolly tra parentesi") << "[*][?]x" << "*?x";
        QTest::newRow("lettere accentate piegate") << "forlì*" << "forlÌ%";
        QTest::newRow("cifra: non e' un LIKE") << "I#*" << QString();
        QTest::newRow("lista: non e' un LIKE") << "[a-c]*" << QString();
    }
    void modelloLike()
    {
        QFETCH(QString, utente);
        QFETCH(QString, like);
        QCOMPARE(jet::modelloLike(utente), like);
        // QCOMPARE treats a null QString and an empty one as equal, so nullness is checked
        // separately. "No LIKE form" must stay distinct from an empty pattern.
        QCOMPARE(jet::modelloLike(utente).isNull(), like.isNull());
    }

    // The patterns run against real rows: wildcards work, %, _ and apostrophes are plain text.
    void ricercaLike_data()
    {
        // Six surnames are searched with confronto's default form. A value becomes a pattern only
        // when it holds *, as the "ROSS?" row shows: it matches nothing because it is compared
        // whole.
        QTest::addColumn<QString>("valore");
        QTest::addColumn<QStringList>("attesi");
        QTest::newRow("prefisso") << "ROSS*" << QStringList{"I0AAA", "I0AAB"};
        QTest::newRow("minuscole") << "ross*" << QStringList{"I0AAA", "I0AAB"};
        QTest::newRow("un carattere") << "RO?S*" << QStringList{"I0AAA", "I0AAB"};
        QTest::newRow("punto interrogativo senza asterisco") << "ROSS?" << QStringList{};
        // "50%*" must not reach "50 E LODE": the % is plain text, and only the * is a wildcard.
        QTest::newRow("percento non jolly") << "50%*" << QStringList{"I0AAE"};
        QTest::newRow("sottolineato non jolly") << "A_B*" << QStringList{"I0AAF"};
        QTest::newRow("apostrofo") << "D'ANG*" << QStringList{"I0AAC"};
        QTest::newRow("uguale con apostrofo") << "D'ANGELO" << QStringList{"I0AAC"};
        QTest::newRow("uguale senza maiuscole") << "d'angelo" << QStringList{"I0AAC"};
        // "*" reaches all six rows.
        QTest::newRow("tutto") << "*" << QStringList{"I0AAA", "I0AAB", "I0AAC", "I0AAD", "I0AAE", "I0AAF"};
    }
    void ricercaLike()
    {
        QFETCH(QString, valore);
        QFETCH(QStringList, attesi);
        // Each data row gets a fresh ArchivioProva, filled with the same six rows.
        test::ArchivioProva a;
        inserisci("I0AAA", "ROSSI");
        inserisci("I0AAB", "ROSSO");
        inserisci("I0AAC", "D'ANGELO");
        inserisci("I0AAD", "50 E LODE");
        inserisci("I0AAE", "50% SCONTO");
        inserisci("I0AAF", "A_B");
        QVariantList par;
        // confronto returns condition text and appends the values it binds to par. par starts
        // empty, so the placeholders and values line up.
        const QString cond = jet::confronto(QStringLiteral("COGNOME"), valore, par);
        QCOMPARE(colonna(QStringLiteral("SELECT NOMINATIVO FROM VELMORIN WHERE ") + cond, par), attesi);
        // the same search as a find on a recordset
        auto rs = dbArchivio().apriRecordset(QStringLiteral("SELECT * FROM VELMORIN ORDER BY NOMINATIVO"));
        // The third argument says whether the value is a pattern, computed with haJolly as a
        // caller would. The recordset is ordered by NOMINATIVO, and attesi is sorted ascending, so
        // the first match must equal attesi.first().
        rs->findFirst(QStringLiteral("COGNOME"), valore, jet::haJolly(valore));
        QCOMPARE(rs->noMatch(), attesi.isEmpty());
        if (!attesi.isEmpty())
            QCOMPARE(rs->text(QStringLiteral("NOMINATIVO")), attesi.first());
    }

    // One table of Like patterns, four ways: a Like literal in a statement, confronto's bound
    // comparison, a find on a dynaset (asks the engine) and a find on a snapshot (in memory).
    void modelliJet_data()
    {
        // Built in the data slot, which runs once before all rows. The twelve surnames cover the
        // escapes: "A\\B" is A, backslash, B, and "[X]*" holds literal brackets and an asterisk.
        // 'A' + i yields the callsigns I0AAA to I0AAL.
        m_archivioModelli = std::make_unique<test::ArchivioProva>();
        const char *cognomi[] = {"ROSSI", "ROSSO", "D'ANGELO", "50 E LODE", "50% SCONTO", "A_B",
                                 "AXB",   "I1ABC", "FORLÌ",    "A\\B",      "[X]*",       "NICOLÒ"};
        for (int i = 0; i < 12; ++i)
            inserisci(QStringLiteral("I0AA") + QChar('A' + i), QString::fromUtf8(cognomi[i]));
        // The Null surname must be missed by every pattern, including "*", whose row lists only
        // the twelve others.
        inserisci(QStringLiteral("I0ZZZ"), QVariant());   // Null never matches

        QTest::addColumn<QString>("modello");
        QTest::addColumn<QStringList>("attesi");
        QTest::newRow("prefisso") << "ROSS*" << QStringList{"I0AAA", "I0AAB"};
        QTest::newRow("minuscole") << "ross*" << QStringList{"I0AAA", "I0AAB"};
        // Without a wildcard the whole value must match, so "ROSS" reaches neither ROSSI nor
        // ROSSO.
        QTest::newRow("senza jolly: tutto il valore") << "ROSS" << QStringList{};
        QTest::newRow("un carattere") << "ROSS?" << QStringList{"I0AAA", "I0AAB"};
        QTest::newRow("sottolineato letterale") << "A_B" << QStringList{"I0AAF"};
        // ? takes exactly one character, so it covers _, X and the backslash of A\B alike.
        QTest::newRow("punto interrogativo") << "A?B" << QStringList{"I0AAF", "I0AAG", "I0AAJ"};
        QTest::newRow("percento letterale") << "50%*" << QStringList{"I0AAE"};
        QTest::newRow("barra letterale") << "A\\B" << QStringList{"I0AAJ"};
        QTest::newRow("apostrofo") << "d'ang*" << QStringList{"I0AAC"};
        QTest::newRow("cifra") << "I#*" << QStringList{"I0AAH"};
        // # is one digit, so "#*" reaches only the two surnames starting with 5.
        QTest::newRow("cifra iniziale") << "#*" << QStringList{"I0AAD", "I0AAE"};
        QTest::newRow("intervallo") << "[A-C]?B" << QStringList{"I0AAF", "I0AAG", "I0AAJ"};
        // Ranges ignore case: [a-c] matches the upper-case A of A_B, AXB and A\B.
        QTest::newRow("intervallo minuscolo") << "[a-c]*" << QStringList{"I0AAF", "I0AAG", "I0AAJ"};
        // [!A-Z] excludes letters, so the first character must be a digit or the [ of "[X]*".
        QTest::newRow("lista negata") << "[!A-Z]*" << QStringList{"I0AAD", "I0AAE", "I0AAK"};
        QTest::newRow("lista di lettere") << "ROSS[IO]" << QStringList{"I0AAA", "I0AAB"};
        // "[[]" is a literal [, then X, then a plain ], then * for the rest, which matches only
        // "[X]*".
        QTest::newRow("parentesi letterale") << "[[]X]*" << QStringList{"I0AAK"};
        QTest::newRow("asterisco letterale") << "*[*]" << QStringList{"I0AAK"};
        QTest::newRow("accentate minuscole") << "forlì" << QStringList{"I0AAI"};
        // The accented Ì counts as one character for ?.
        QTest::newRow("accentata a un carattere") << "FORL?" << QStringList{"I0AAI"};
        QTest::newRow("lista di accentate") << "nicol[òó]" << QStringList{"I0AAL"};
        // An empty pattern matches no row, not even the Null one.
        QTest::newRow("vuoto") << "" << QStringList{};
        QTest::newRow("tutto") << "*" << QStringList{"I0AAA", "I0AAB", "I0AAC", "I0AAD", "I0AAE", "I0AAF",
                                                    "I0AAG", "I0AAH", "I0AAI", "I0AAJ", "I0AAK", "I0AAL"};
    }
    void modelliJet()
    {
        QFETCH(QString, modello);
        QFETCH(QStringList, attesi);
        // The pattern goes into a Jet Like literal with its apostrophes doubled, as a user's
        // criterion would.
        const QString criterio = QStringLiteral("COGNOME Like '") + raddoppia(modello) + QLatin1Char('\'');
        QCOMPARE(colonna(QStringLiteral("SELECT NOMINATIVO FROM VELMORIN WHERE ") + criterio), attesi);
        QVariantList par;
        // The fourth argument forces pattern treatment even without *. This is why "ROSS?" matches
        // here but not in ricercaLike.
        const QString cond = jet::confronto(QStringLiteral("COGNOME"), modello, par, true);
        QCOMPARE(colonna(QStringLiteral("SELECT NOMINATIVO FROM VELMORIN WHERE ") + cond, par), attesi);
        // A plain single-table select must be updatable, so this find takes the dynaset path.
        auto dynaset = dbArchivio().apriRecordset(QStringLiteral("SELECT NOMINATIVO, COGNOME FROM VELMORIN"));
        QVERIFY(dynaset->isUpdatable());
        QCOMPARE(trovati(*dynaset, criterio), attesi);
        // Grouping by both columns keeps the same rows, because each callsign appears once, but
        // makes the recordset read-only. The find then takes the snapshot path.
        auto snapshot = dbArchivio().apriRecordset(
            QStringLiteral("SELECT NOMINATIVO, COGNOME FROM VELMORIN GROUP BY NOMINATIVO, COGNOME"));
        QVERIFY(!snapshot->isUpdatable());
        QCOMPARE(trovati(*snapshot, criterio), attesi);
    }

    // A prefix pattern keeps the column's index: the pattern stays a LIKE without ESCAPE.
    void prefissoUsaIndice()
    {
        test::ArchivioProva a;
        // Runs SQLite's EXPLAIN QUERY PLAN, whose fourth column (index 3) is the detail text of
        // each step. All steps are joined into one text so that contains can search the whole
        // plan.
        auto piano = [](const QString &sql, const QVariantList &par = {}) {
            auto rs = dbArchivio().apriRecordset(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, par);
            QStringList righe;
            for (; !rs->eof(); rs->moveNext())
                righe << rs->text(3);
            return righe.join(QLatin1Char('\n'));
        };
        // The literal 'IK0*' translates to a LIKE without ESCAPE, and the plan must name
        // VELMORIN_NOMINATIVO. The second check asks the same of confronto's bound form.
        QVERIFY(piano(QStringLiteral("SELECT NOMINATIVO FROM VELMORIN WHERE NOMINATIVO Like 'IK0*'"))
                    .contains(QLatin1String("INDEX VELMORIN_NOMINATIVO")));
        QVariantList par;
        const QString cond = jet::confronto(QStringLiteral("NOMINATIVO"), QStringLiteral("IK0*"), par);
        QVERIFY(piano(QStringLiteral("SELECT NOMINATIVO FROM VELMORIN WHERE ") + cond, par)
                    .contains(QLatin1String("INDEX VELMORIN_NOMINATIVO")));
    }

    // Each row maps a Jet statement to the exact SQLite text expected, so any change in spacing or
    // parentheses shows up here.
    void dialettoJet_data()
    {
        QTest::addColumn<QString>("jet");
        QTest::addColumn<QString>("sqlite");
        // "DELETE *" loses its asterisk, and ! between two names becomes a dot.
        QTest::newRow("delete *") << "DELETE * FROM MODEM;" << "DELETE FROM MODEM;";
        QTest::newRow("colonne stessa riga") << "WHERE (VELMORIN.NOMINATIVO=[VELMORIN]![PRECEDENTE])"
                                            << "WHERE (VELMORIN.NOMINATIVO=[VELMORIN].[PRECEDENTE])";
        // Text-valued functions such as Left$ and cstr gain COLLATE NOCASE, so comparisons with
        // their results ignore case, as in Jet.
        QTest::newRow("left$") << "WHERE Left$(NOMINATIVO, 2) = 'IK'" << "WHERE substr(NOMINATIVO, 1, 2) COLLATE NOCASE = 'IK'";
        QTest::newRow("cstr") << "SELECT cstr(Ora) FROM X" << "SELECT CAST(Ora AS TEXT) COLLATE NOCASE FROM X";
        QTest::newRow("ora") << "WHERE Ora = #12:30:00#" << "WHERE Ora = '12:30:00'";
        QTest::newRow("like letterale") << "WHERE A Like 'IK*'" << "WHERE A LIKE 'IK%'";
        // An ESCAPE clause is added only when the pattern holds a literal % or _ that needs a
        // backslash. A plain * pattern stays a LIKE without it.
        QTest::newRow("like con percento") << "WHERE A Like '5%*'" << "WHERE A LIKE '5\\%%' ESCAPE '\\'";
        QTest::newRow("percento e' un carattere") << "WHERE A LIKE 'IK%'" << "WHERE A LIKE 'IK\\%' ESCAPE '\\'";
        QTest::newRow("like senza jolly") << "WHERE A Like 'A_B'" << "WHERE A LIKE 'A\\_B' ESCAPE '\\'";
        // Patterns that need # or character lists, or that are computed, go to velmorin_like,
        // which takes the pattern first and the value second. Not Like becomes NOT before the
        // call.
        QTest::newRow("like cifra") << "WHERE A Like 'I#*'" << "WHERE velmorin_like('I#*', A)";
        QTest::newRow("not like lista") << "WHERE A.B Not Like '[!a-z]*' AND C = 1"
                                        << "WHERE NOT velmorin_like('[!a-z]*', A.B) AND C = 1";
        QTest::newRow("like su concatenazione") << "WHERE A & B Like '#*'" << "WHERE velmorin_like('#*', (ifnull(A, '') || ifnull(B, '')) COLLATE NOCASE)";
        QTest::newRow("like su funzione") << "WHERE (Left$(A, 3) Like '[IK]#?')"
                                          << "WHERE (velmorin_like('[IK]#?', substr(A, 1, 3) COLLATE NOCASE))";
        QTest::newRow("like con modello calcolato") << "WHERE A Like B & '*'" << "WHERE velmorin_like((ifnull(B, '') || '*') COLLATE NOCASE, A)";
        // Statements already holding LIKE ? ESCAPE, as confronto writes them, pass unchanged.
        QTest::newRow("like di confronto()") << "WHERE A LIKE ? ESCAPE '\\' OR A LIKE ?" << "WHERE A LIKE ? ESCAPE '\\' OR A LIKE ?";
        QTest::newRow("asterisco tra parentesi") << "WHERE A Like '[*]'" << "WHERE A LIKE '*'";
        QTest::newRow("asterisco in testo") << "WHERE A = '*'" << "WHERE A = '*'";
        QTest::newRow("apostrofi raddoppiati") << "WHERE A = 'D''ANGELO'" << "WHERE A = 'D''ANGELO'";
        QTest::newRow("virgolette") << "WHERE A = \"D'A\"\"X\"" << "WHERE A = 'D''A\"X'";
        // & becomes || with each non-literal operand wrapped in ifnull(..., ''), so Null joins as
        // empty text. The whole expression gets NOCASE.
        QTest::newRow("concatenazione") << "SELECT A & 'x'" << "SELECT (ifnull(A, '') || 'x') COLLATE NOCASE";
        // & binds looser than + and tighter than =: 'N' & 1 + 1 wraps the sum, while A & B = 'xy'
        // wraps only the concatenation.
        QTest::newRow("concatenazione dopo la somma") << "SELECT 'N' & 1 + 1 AS X" << "SELECT ('N' || ifnull(1 + 1, '')) COLLATE NOCASE AS X";
        QTest::newRow("concatenazione prima del confronto") << "WHERE A & B = 'xy' OR C"
                                                            << "WHERE (ifnull(A, '') || ifnull(B, '')) COLLATE NOCASE = 'xy' OR C";
        QTest::newRow("concatenazione negli argomenti") << "SELECT Left$(A & B, 2), C"
                                                        << "SELECT substr((ifnull(A, '') || ifnull(B, '')) COLLATE NOCASE, 1, 2) COLLATE NOCASE, C";
        // A RIGHT JOIN becomes a LEFT JOIN with its two sides swapped. When the select list is *,
        // it expands to left.*, right.*, using aliases when present, so the columns keep Jet's
        // order.
        QTest::newRow("right join") << "FROM VELMORIN RIGHT JOIN NominInQSO ON VELMORIN.NOMINATIVO = NominInQSO.NOMINATIVO"
                                    << "FROM NominInQSO LEFT JOIN VELMORIN ON VELMORIN.NOMINATIVO = NominInQSO.NOMINATIVO";
        QTest::newRow("right join: asterisco") << "SELECT * FROM A RIGHT OUTER JOIN B ON A.K = B.K WHERE B.X = 1"
                                               << "SELECT A.*, B.* FROM B LEFT JOIN A ON A.K = B.K WHERE B.X = 1";
        QTest::newRow("right join con alias") << "SELECT DISTINCT * FROM A AS x RIGHT JOIN B y ON x.K = y.K"
                                              << "SELECT DISTINCT x.*, y.* FROM B y LEFT JOIN A AS x ON x.K = y.K";
        QTest::newRow("right join dopo join tra parentesi")
            << "SELECT * FROM (A INNER JOIN B ON A.K = B.K) RIGHT JOIN C ON B.K = C.K"
            << "SELECT A.*, B.*, C.* FROM C LEFT JOIN (A INNER JOIN B ON A.K = B.K) ON B.K = C.K";
        QTest::newRow("right join dentro parentesi")
            << "SELECT * FROM C LEFT JOIN (A RIGHT JOIN B ON A.K = B.K) ON B.K = C.K"
            << "SELECT C.*, A.*, B.* FROM C LEFT JOIN (B LEFT JOIN A ON A.K = B.K) ON B.K = C.K";
        // A chain nests: each swap puts the joins already built on the right, in parentheses.
        QTest::newRow("right join in catena") << "FROM A RIGHT JOIN B ON A.K = B.K RIGHT JOIN C ON B.K = C.K"
                                              << "FROM C LEFT JOIN (B LEFT JOIN A ON A.K = B.K) ON B.K = C.K";
        QTest::newRow("right join di un join") << "FROM A RIGHT JOIN (B INNER JOIN C ON B.K = C.K) ON A.K = B.K"
                                               << "FROM (B INNER JOIN C ON B.K = C.K) LEFT JOIN A ON A.K = B.K";
        // Words inside a quoted text are never rewritten.
        QTest::newRow("right join in un testo") << "SELECT 'FROM A RIGHT JOIN B ON' FROM T"
                                                << "SELECT 'FROM A RIGHT JOIN B ON' FROM T";
        QTest::newRow("right join in una subquery")
            << "SELECT X FROM T WHERE K IN (SELECT A.K FROM A RIGHT JOIN B ON A.K = B.K)"
            << "SELECT X FROM T WHERE K IN (SELECT A.K FROM B LEFT JOIN A ON A.K = B.K)";
        // Right$(A, n) starts at length - n + 1, raised to 1 at least. For "IK0AAB" and n = 2 the
        // start is 5, giving "AB". When n exceeds the length the start becomes 1, giving the whole
        // text.
        QTest::newRow("right$") << "SELECT Right$(A, 2)" << "SELECT substr(A, max(length(A) - (2) + 1, 1)) COLLATE NOCASE";
        QTest::newRow("nomi tra parentesi") << "SELECT [N#], [A&B], [D'X], [T]![C] FROM [T] WHERE [N#] = 1"
                                            << "SELECT [N#], [A&B], [D'X], [T].[C] FROM [T] WHERE [N#] = 1";
        // On one table DISTINCTROW is simply dropped, since every record is already one row.
        QTest::newRow("distinctrow su una tabella") << "SELECT DISTINCTROW COGNOME FROM VELMORIN"
                                                    << "SELECT COGNOME FROM VELMORIN";
        // When every selected column comes from one table of a join, DISTINCTROW becomes GROUP BY
        // that table's rowid. It is placed before ORDER BY, so the records repeated by the join
        // collapse.
        QTest::newRow("distinctrow con le colonne di una tabella del join")
            << "SELECT DISTINCTROW A.X, Left$(A.Y, 1) FROM A INNER JOIN B ON A.K = B.K WHERE B.Z = 1 ORDER BY A.X;"
            << "SELECT A.X, substr(A.Y, 1, 1) COLLATE NOCASE FROM A INNER JOIN B ON A.K = B.K WHERE B.Z = 1 GROUP BY A.rowid "
               "ORDER BY A.X;";
        // With columns from every table, or columns with no table named, DISTINCTROW is dropped.
        QTest::newRow("distinctrow con le colonne di tutte le tabelle")
            << "SELECT DISTINCTROW A.X, B.Y FROM A INNER JOIN B ON A.K = B.K"
            << "SELECT A.X, B.Y FROM A INNER JOIN B ON A.K = B.K";
        QTest::newRow("distinctrow con colonne senza tabella")
            << "SELECT DISTINCTROW X FROM A INNER JOIN B ON A.K = B.K" << "SELECT X FROM A INNER JOIN B ON A.K = B.K";
        // Texts compared with a column through =, <>, In, Between or Like have their accented
        // letters upper-cased. This matches the archive's upper-case spelling.
        QTest::newRow("testo confrontato piegato") << "WHERE CITTA = 'forlì' OR 'città' <> CITTA"
                                                   << "WHERE CITTA = 'forlÌ' OR 'cittÀ' <> CITTA";
        QTest::newRow("testo in una lista piegato") << "WHERE CITTA In ('forlì', 'città') AND X Not In ('è')"
                                                    << "WHERE CITTA In ('forlÌ', 'cittÀ') AND X Not In ('È')";
        QTest::newRow("testo tra estremi piegato") << "WHERE CITTA Between 'à' And 'ù' AND B = 1"
                                                   << "WHERE CITTA Between 'À' And 'Ù' AND B = 1";
        QTest::newRow("like piegato") << "WHERE CITTA Like 'forlì*'" << "WHERE CITTA LIKE 'forlÌ%'";
        QTest::newRow("concatenazione confrontata piegata") << "WHERE CITTA = 'forlì' & X"
                                                            << "WHERE CITTA = ('forlÌ' || ifnull(X, '')) COLLATE NOCASE";
        // Inserted values, select-list texts and SET assignments keep their spelling. Only the
        // WHERE of an UPDATE is folded.
        QTest::newRow("valori inseriti non piegati") << "INSERT INTO T (A, B) VALUES ('forlì', 'è')"
                                                     << "INSERT INTO T (A, B) VALUES ('forlì', 'è')";
        QTest::newRow("testi della lista non piegati") << "SELECT 'città' AS X, UCase$('nicolò') FROM T"
                                                       << "SELECT 'città' AS X, upper('nicolò') FROM T";
        QTest::newRow("assegnazioni non piegate") << "UPDATE T SET A = 'città', B = 'è' WHERE C = 'città'"
                                                  << "UPDATE T SET A = 'città', B = 'è' WHERE C = 'cittÀ'";
        // True becomes 1 and False becomes 0, with any letter case.
        QTest::newRow("vero e falso") << "WHERE A = True OR B = false" << "WHERE A = 1 OR B = 0";
    }
    void dialettoJet()
    {
        QFETCH(QString, jet);
        QFETCH(QString, sqlite);
        // The comparison is exact, character by character.
        QCOMPARE(jet::versoSqlite(jet), sqlite);
    }

    // #...# literals: Jet reads the month first; the archive stores zero-padded texts.
    void dataOra_data()
    {
        // Jet reads a/b/c as month/day/year unless the first number exceeds 12; "#5/12/2003#"
        // becomes 12/05/2003. Times are padded to hh:mm:ss. 12 AM becomes hour 00, and 12 PM stays
        // 12. A date and a time become one text separated by one space, and extra spaces inside
        // the #s are dropped.
        QTest::addColumn<QString>("letterale");
        QTest::addColumn<QString>("testo");
        QTest::newRow("ora") << "#21:05:00#" << "21:05:00";
        QTest::newRow("ora di una cifra") << "#9:00:00#" << "09:00:00";
        QTest::newRow("ore e minuti") << "#9:05#" << "09:05:00";
        QTest::newRow("pomeriggio") << "#9:00 PM#" << "21:00:00";
        QTest::newRow("mezzanotte") << "#12:30 am#" << "00:30:00";
        QTest::newRow("mezzogiorno") << "#12:00:01 PM#" << "12:00:01";
        QTest::newRow("solo ore pomeriggio") << "#7 PM#" << "19:00:00";
        QTest::newRow("mese prima") << "#5/12/2003#" << "12/05/2003";
        QTest::newRow("giorno oltre 12") << "#13/5/2003#" << "13/05/2003";
        QTest::newRow("trattini") << "#5-12-2003#" << "12/05/2003";
        QTest::newRow("anno prima") << "#2003-05-12#" << "12/05/2003";
        QTest::newRow("anno di due cifre") << "#5/12/03#" << "12/05/2003";
        QTest::newRow("anno di due cifre, secolo scorso") << "#5/12/98#" << "12/05/1998";
        QTest::newRow("nome del mese") << "#12-May-2003#" << "12/05/2003";
        QTest::newRow("nome del mese prima") << "#May 12, 2003#" << "12/05/2003";
        QTest::newRow("29 febbraio bisestile") << "#2/29/2004#" << "29/02/2004";
        QTest::newRow("data e ora") << "# 5/12/2003  9:05 PM #" << "12/05/2003 21:05:00";
    }
    void dataOra()
    {
        QFETCH(QString, letterale);
        QFETCH(QString, testo);
        // The literal becomes a single-quoted text in place.
        QCOMPARE(jet::versoSqlite(QStringLiteral("SELECT ") + letterale), QStringLiteral("SELECT '%1'").arg(testo));
    }

    void dataOraNonValide_data()
    {
        // Each literal must fail translation: an apostrophe, out-of-range hours or minutes, a day
        // the month lacks, a lone number, an empty literal or a missing closing #.
        QTest::addColumn<QString>("letterale");
        QTest::newRow("apostrofo") << "#a'b#";
        QTest::newRow("ora oltre 23") << "#25:00#";
        QTest::newRow("minuti oltre 59") << "#9:60#";
        QTest::newRow("pomeriggio oltre 12") << "#13:00 PM#";
        QTest::newRow("30 febbraio") << "#2/30/2003#";
        QTest::newRow("29 febbraio non bisestile") << "#2/29/2003#";
        QTest::newRow("solo un numero") << "#9#";
        QTest::newRow("vuoto") << "##";
        QTest::newRow("non chiuso") << "#12:30";
    }
    void dataOraNonValide()
    {
        QFETCH(QString, letterale);
        try {
            const QString sql = jet::versoSqlite(QStringLiteral("SELECT * FROM NominInQSO WHERE Ora > ") + letterale);
            // Reached only if no exception was thrown. The message shows the translated text.
            QFAIL(qPrintable(QStringLiteral("translated as ") + sql));
        } catch (const DbError &e) {
            // The error must carry ErrCriterio, and its description must quote the offending
            // literal.
            QCOMPARE(e.codice(), int(ErrCriterio));
            QVERIFY2(e.descrizione().contains(letterale), qPrintable(e.descrizione()));
        }
    }

    void istruzioniJetEseguite()
    {
        test::ArchivioProva a;
        // IK0AAA's PRECEDENTE is itself, so the ! comparison counts exactly one row.
        inserisci("IK0AAA", "X", "IK0AAA");
        inserisci("IK0AAB", "Y", "IW0ZZZ");
        auto rs = dbArchivio().apriRecordset(QStringLiteral(
            "SELECT Count(VELMORIN.NOMINATIVO) AS CountOfNOMINATIVO From Velmorin WHERE "
            "(((VELMORIN.NOMINATIVO)=[VELMORIN]![PRECEDENTE]));"));
        QCOMPARE(rs->value(0).toInt(), 1);
        // An aggregate recordset is read-only.
        QVERIFY(!rs->isUpdatable());
        dbArchivio().esegui(QStringLiteral("DELETE From Velmorin WHERE (VELMORIN.NOMINATIVO=[VELMORIN]![PRECEDENTE]);"));
        // The lower-case 'ik' still matches, because Left$ translates with COLLATE NOCASE.
        QCOMPARE(colonna(QStringLiteral("SELECT NOMINATIVO FROM VELMORIN WHERE Left$(NOMINATIVO, 2) = 'ik'")),
                 QStringList{"IK0AAB"});
        // #21:05:00# inside VALUES is stored as '21:05:00'.
        dbArchivio().esegui(QStringLiteral("INSERT INTO NominInQSO (NOMINATIVO, [Data], [Ora]) VALUES ('IK0AAB', '13/12/2026', #21:05:00#)"));
        dbArchivio().esegui(QStringLiteral("INSERT INTO NominInQSO (NOMINATIVO, [Data], [Ora]) VALUES ('I0ZZZ', '13/12/2026', #21:06:00#)"));
        // the QSO listing: a callsign without a callbook record still shows, with its time
        auto qso = dbArchivio().apriRecordset(QStringLiteral(
            "SELECT cstr(NominInQSO.Ora) AS Orario, NominInQSO.NOMINATIVO, VELMORIN.COGNOME FROM VELMORIN RIGHT JOIN "
            "NominInQSO ON VELMORIN.NOMINATIVO = NominInQSO.NOMINATIVO WHERE (NominInQSO.Data = '13/12/2026') AND "
            "(NominInQSO.Ora > #21:00:00#) ORDER BY 1;"));
        // Both QSOs after 21:00 appear. ORDER BY 1 sorts by the time text, so IK0AAB at 21:05:00
        // comes first with surname Y. I0ZZZ has no callbook row, so its COGNOME is Null.
        QCOMPARE(qso->recordCount(), 2);
        QCOMPARE(qso->text(0), QStringLiteral("21:05:00"));
        QCOMPARE(qso->text(2), QStringLiteral("Y"));
        qso->moveNext();
        QCOMPARE(qso->text(1), QStringLiteral("I0ZZZ"));
        QVERIFY(qso->value(2).isNull());
        // Only IK0AAB, six characters, remains. n = 0 starts past the end and gives "", n = 2
        // gives "AB", and n = 9 starts at 1 and gives the whole callsign.
        for (const auto &[n, atteso] : {std::pair{0, ""}, std::pair{2, "AB"}, std::pair{9, "IK0AAB"}})
            QCOMPARE(dbArchivio().valore(QStringLiteral("SELECT Right$(NOMINATIVO, %1) FROM VELMORIN").arg(n)).toString(),
                     QString::fromLatin1(atteso));
        dbArchivio().esegui(QStringLiteral("DELETE * FROM NominInQSO;"));
        // DELETE * must have emptied the table.
        QCOMPARE(dbArchivio().valore(QStringLiteral("SELECT count(*) FROM NominInQSO")).toInt(), 0);
    }

    // A right join keeps Jet's columns: the left table's first, whatever the form of the join.
    void rightJoinEseguito()
    {
        test::ArchivioProva a;
        // Insert with an explicit PR value, used by the third form's inner join to PROVINCE.
        dbArchivio().esegui(QStringLiteral("INSERT INTO VELMORIN (NOMINATIVO, COGNOME, PR) VALUES ('IK0AAA', 'ROSSI', 'RM')"));
        qso("IK0AAA", "13/12/2026", "21:05:00");
        qso("I0ZZZ", "13/12/2026", "21:06:00");
        const QStringList forme = {
            "SELECT * FROM VELMORIN RIGHT JOIN NominInQSO ON VELMORIN.NOMINATIVO = NominInQSO.NOMINATIVO",
            "SELECT * FROM VELMORIN AS v RIGHT JOIN NominInQSO q ON v.NOMINATIVO = q.NOMINATIVO",
            "SELECT * FROM (VELMORIN INNER JOIN PROVINCE ON VELMORIN.PR = PROVINCE.PR) RIGHT JOIN NominInQSO "
            "ON VELMORIN.NOMINATIVO = NominInQSO.NOMINATIVO",
        };
        for (const QString &sql : forme) {
            auto rs = dbArchivio().apriRecordset(sql);
            // the book's columns come after the callbook's: its callsign, then Data...
            int data = rs->fieldCount() - 1;
            while (data > 0 && rs->fieldName(data) != QStringLiteral("Data"))
                --data;
            QCOMPARE(rs->fieldName(1), QStringLiteral("COGNOME"));
            // More than twelve columns come before Data, so the callbook's columns must precede
            // the book's.
            QVERIFY(data > 12);
            // by NominInQSO's callsign: the callbook's surname, Null without a callbook record
            QMap<QString, QVariant> cognomi;
            for (; !rs->eof(); rs->moveNext())
                cognomi.insert(rs->text(data - 1), rs->value(1));
            QCOMPARE(cognomi.size(), 2);
            QCOMPARE(cognomi.value(QStringLiteral("IK0AAA")).toString(), QStringLiteral("ROSSI"));
            QVERIFY(cognomi.contains(QStringLiteral("I0ZZZ")) && cognomi.value(QStringLiteral("I0ZZZ")).isNull());
        }
        // the words inside a text are text
        QCOMPARE(dbArchivio().valore(QStringLiteral("SELECT 'FROM A RIGHT JOIN B ON'")).toString(),
                 QStringLiteral("FROM A RIGHT JOIN B ON"));
    }

    void dateEOreEseguite()
    {
        // Times are stored zero-padded, so text order follows time order: "08:30:00" < "09:00:00"
        // < "21:05:00".
        test::ArchivioProva a;
        qso("IK0AAA", "13/12/2026", "21:05:00");
        qso("IK0AAB", "05/01/2026", "08:30:00");
        QCOMPARE(colonna(QStringLiteral("SELECT NOMINATIVO FROM NominInQSO WHERE Ora > #9:00:00#")), QStringList{"IK0AAA"});
        // #9:00 PM# becomes '21:00:00', which only 08:30:00 is below.
        QCOMPARE(colonna(QStringLiteral("SELECT NOMINATIVO FROM NominInQSO WHERE Ora < #9:00 PM#")),
                 QStringList{"IK0AAB"});
        // #1/5/2026# is January 5, stored as '05/01/2026'.
        QCOMPARE(colonna(QStringLiteral("SELECT NOMINATIVO FROM NominInQSO WHERE [Data] = #1/5/2026#")),
                 QStringList{"IK0AAB"});
        // #12/13/26# becomes '13/12/2026' and #7:05# becomes '07:05:00'. The & with ' ' then
        // rebuilds "13/12/2026 07:05:00".
        dbArchivio().esegui(QStringLiteral("INSERT INTO NominInQSO (NOMINATIVO, [Data], [Ora]) VALUES ('IK0AAC', #12/13/26#, #7:05#)"));
        QCOMPARE(colonna(QStringLiteral("SELECT Data & ' ' & Ora FROM NominInQSO WHERE NOMINATIVO = 'IK0AAC'")),
                 QStringList{"13/12/2026 07:05:00"});
    }

    void concatenazioneEseguita()
    {
        test::ArchivioProva a;
        inserisci("IK0AAA", "ROSSI");
        Database &db = dbArchivio();
        // + and * run before &, giving N2 and N6x. Null and the unset NOME join as empty text.
        // COGNOME & NOME equals 'rossi' because the concatenation compares without case.
        QCOMPARE(db.valore(QStringLiteral("SELECT 'N' & 1 + 1")).toString(), QStringLiteral("N2"));
        QCOMPARE(db.valore(QStringLiteral("SELECT 'N' & 2 * 3 & 'x'")).toString(), QStringLiteral("N6x"));
        QCOMPARE(db.valore(QStringLiteral("SELECT 'N' & Null & 'x'")).toString(), QStringLiteral("Nx"));
        QCOMPARE(db.valore(QStringLiteral("SELECT COGNOME & '/' & NOME FROM VELMORIN")).toString(), QStringLiteral("ROSSI/"));
        QCOMPARE(db.valore(QStringLiteral("SELECT count(*) FROM VELMORIN WHERE COGNOME & NOME = 'rossi'")).toInt(), 1);
    }

    // DISTINCTROW drops repeated records, not repeated values.
    void distinctRowEseguito()
    {
        // Two records share the surname ROSSI. DISTINCTROW must keep both, and the recordset stays
        // updatable.
        test::ArchivioProva a;
        inserisci("IK0AAA", "ROSSI");
        inserisci("IK0AAB", "ROSSI");
        qso("IK0AAA", "13/12/2026", "21:05:00");
        qso("IK0AAA", "13/12/2026", "21:06:00");
        qso("IK0AAB", "13/12/2026", "21:07:00");
        auto una = dbArchivio().apriRecordset(QStringLiteral("SELECT DISTINCTROW COGNOME FROM VELMORIN"));
        QCOMPARE(una->recordCount(), 2);
        QVERIFY(una->isUpdatable());
        // The plain join yields three rows, since IK0AAA has two QSOs. Grouping by VELMORIN's
        // rowid leaves one row per record.
        auto join = dbArchivio().apriRecordset(QStringLiteral(
            "SELECT DISTINCTROW VELMORIN.COGNOME FROM VELMORIN INNER JOIN NominInQSO "
            "ON VELMORIN.NOMINATIVO = NominInQSO.NOMINATIVO ORDER BY VELMORIN.COGNOME;"));
        QCOMPARE(join->recordCount(), 2);   // one row per callbook record with a QSO
    }

    // The archive keeps accented letters in upper case; what is compared with it is folded.
    void lettereAccentate()
    {
        test::ArchivioProva a;
        // The archive stores the accented names in upper case. Every lower-case query below must
        // still reach this row.
        dbArchivio().esegui(QStringLiteral("INSERT INTO VELMORIN (NOMINATIVO, COGNOME, CITTA) VALUES ('IK0AAA', 'NICOLÒ', 'FORLÌ')"));
        const QStringList uno = {"IK0AAA"};
        QCOMPARE(colonna(QStringLiteral("SELECT NOMINATIVO FROM VELMORIN WHERE CITTA = 'forlì'")), uno);
        QCOMPARE(colonna(QStringLiteral("SELECT NOMINATIVO FROM VELMORIN WHERE CITTA Like 'forl*'")), uno);
        QCOMPARE(colonna(QStringLiteral("SELECT NOMINATIVO FROM VELMORIN WHERE CITTA In ('roma', 'forlì')")), uno);
        QCOMPARE(colonna(QStringLiteral("SELECT NOMINATIVO FROM VELMORIN WHERE COGNOME Like 'nicol[òó]'")), uno);
        // confronto must reach the row both as an equality and as a pattern.
        for (const bool like : {false, true}) {
            QVariantList par;
            const QString cond = jet::confronto(QStringLiteral("CITTA"), QStringLiteral("forlì"), par, like);
            QCOMPARE(colonna(QStringLiteral("SELECT NOMINATIVO FROM VELMORIN WHERE ") + cond, par), uno);
        }
        // Matching in memory folds accented letters the same way.
        QVERIFY(jet::corrispondeModello(QStringLiteral("FORLÌ"), QStringLiteral("forlì")));
        // upper and lower case of every letter, in either dialect
        QCOMPARE(dbArchivio().valore(QStringLiteral("SELECT UCase$('nicolò')")).toString(), QStringLiteral("NICOLÒ"));
        QCOMPARE(dbArchivio().valore(QStringLiteral("SELECT LCase$(COGNOME) FROM VELMORIN")).toString(), QStringLiteral("nicolò"));
        QCOMPARE(dbArchivio().valore(QStringLiteral("SELECT upper('forlì'), lower(NULL)"), {}, Dialetto::SQLite).toString(),
                 QStringLiteral("FORLÌ"));
        QVERIFY(dbArchivio().valore(QStringLiteral("SELECT lower(NULL)"), {}, Dialetto::SQLite).isNull());
        // ß is already lower case and comes back unchanged next to the folded Ì.
        QCOMPARE(vel::minuscolo(QStringLiteral("FORLÌ ß")), QStringLiteral("forlì ß"));
    }

    // Statements in SQLite's dialect run as written.
    void dialettoSqliteNonTradotto()
    {
        test::ArchivioProva a;
        inserisci("IK0AAA", "A_B");
        inserisci("IK0AAB", "AXB");
        const QString sql = QStringLiteral("SELECT NOMINATIVO FROM VELMORIN WHERE COGNOME LIKE 'A_B'");
        // Text in SQLite's dialect comes back from inSqlite exactly as given.
        QCOMPARE(Database::inSqlite(sql, Dialetto::SQLite), sql);
        // Run as SQLite, _ is a wildcard that matches both rows. Run as Jet, _ is literal and only
        // A_B matches.
        QCOMPARE(colonna(sql, {}, Dialetto::SQLite), (QStringList{"IK0AAA", "IK0AAB"}));
        QCOMPARE(colonna(sql), QStringList{"IK0AAA"});
    }

    // Digits outside ASCII (Arabic-Indic, full-width) are not numbers of the dialect: the
    // translation looped on them for ever, allocating until memory ran out.
    void cifreNonAscii_data()
    {
        QTest::addColumn<QString>("sql");
        // Each row puts a non-ASCII digit where a number could start, alone, after an ASCII digit
        // or after a ? placeholder.
        QTest::newRow("araba") << QStringLiteral("SELECT \u0661 FROM VELMORIN");
        QTest::newRow("dopo una cifra") << QStringLiteral("SELECT NOMINATIVO FROM VELMORIN WHERE CAP = 1\u0662");
        QTest::newRow("a larghezza piena") << QStringLiteral("SELECT NOMINATIVO FROM VELMORIN WHERE CAP = \uFF11");
        QTest::newRow("dopo ?") << QStringLiteral("SELECT NOMINATIVO FROM VELMORIN WHERE CAP = ?\u0661");
    }
    void cifreNonAscii()
    {
        QFETCH(QString, sql);
        test::ArchivioProva a;
        const QString tradotta = jet::versoSqlite(sql);
        // The translation must finish and grow the text by at most 20 characters. The message
        // shows its start.
        QVERIFY2(tradotta.size() <= sql.size() + 20, qPrintable(tradotta.left(200)));
        // The engine must refuse the statement with a DbError.
        QVERIFY_THROWS_EXCEPTION(DbError, dbArchivio().apriRecordset(sql));
    }

    // Parentheses nested deeper than any statement needs are an engine error, not a stack overflow.
    void annidamentoLimitato_data()
    {
        QTest::addColumn<QString>("sql");
        // Builds n openings, the text '1', then n closings; an empty closing leaves every opening
        // unclosed.
        const auto annidate = [](int n, const QString &apri, const QString &chiudi) -> QString {
            return QStringLiteral("SELECT NOMINATIVO FROM VELMORIN WHERE CAP = ") + apri.repeated(n) + QStringLiteral("'1'")
                + chiudi.repeated(n);
        };
        QTest::newRow("8000 parentesi") << annidate(8000, QStringLiteral("("), QStringLiteral(")"));
        QTest::newRow("8000 non chiuse") << annidate(8000, QStringLiteral("("), QString());
        QTest::newRow("8000 Left$") << annidate(8000, QStringLiteral("Left$("), QStringLiteral(", 5)"));
        QTest::newRow("8000 sottoquery") << annidate(8000, QStringLiteral("(SELECT "), QStringLiteral(")"));
        QString destre = QStringLiteral("SELECT * FROM VELMORIN AS T0");
        // A chain of 8000 right joins, each aliasing VELMORIN anew and joining on the previous
        // alias.
        for (int i = 1; i <= 8000; ++i)
            destre += QStringLiteral(" RIGHT JOIN VELMORIN AS T%1 ON T%1.NOMINATIVO = T%2.NOMINATIVO").arg(i).arg(i - 1);
        QTest::newRow("8000 RIGHT JOIN") << destre;
    }
    void annidamentoLimitato()
    {
        QFETCH(QString, sql);
        try {
            const QString tradotta = jet::versoSqlite(sql);
            QFAIL(qPrintable(QStringLiteral("translated: ") + tradotta.left(200)));
        } catch (const DbError &e) {
            // Every row must be refused with ErrTroppoComplessa before any text is returned.
            QCOMPARE(e.codice(), int(ErrTroppoComplessa));
        }
    }

    // A statement nested as deep as the bound allows still translates and runs.
    void annidamentoAmmesso()
    {
        test::ArchivioProva a;
        inserisci("IK0AAA", "X");
        // Fifty parentheses must pass, while 8000 are refused above, so the limit lies between
        // them.
        const int n = 50;
        const QString sql = QStringLiteral("SELECT NOMINATIVO FROM VELMORIN WHERE COGNOME = ") + QStringLiteral("(").repeated(n)
            + QStringLiteral("'x'") + QStringLiteral(")").repeated(n);
        // The lower-case 'x' reaches surname X through all fifty levels.
        QCOMPARE(colonna(sql), QStringList{"IK0AAA"});
        QString destre = QStringLiteral("SELECT T0.NOMINATIVO FROM VELMORIN AS T0");
        // Twenty chained right joins of the one-row table must still translate and return IK0AAA.
        for (int i = 1; i <= 20; ++i)
            destre += QStringLiteral(" RIGHT JOIN VELMORIN AS T%1 ON T%1.NOMINATIVO = T%2.NOMINATIVO").arg(i).arg(i - 1);
        QCOMPARE(colonna(destre), QStringList{"IK0AAA"});
    }
};

// Builds main without a GUI application. The moc include supplies Q_OBJECT's code for a class
// defined in this .cpp.
QTEST_GUILESS_MAIN(TestJetSql)
#include "test_jetsql.moc"
