/*
 * Holds the fixed data every new archive is filled with: Italian provinces by code, female first
 * names, and the stored statistics with their SQL. Each function returns a reference to a
 * function-local static vector. The vector is built on the first call, once even with concurrent
 * callers, and is never rebuilt, so the reference stays valid for the whole run. The strings are
 * literals, so the vectors hold pointers that never dangle. statisticheVersione2() is built from
 * the other two statistics tables: the current texts, with the earlier form put back wherever a
 * statistic has one.
 */
#include "archive/DatiArchivio.h"

namespace vel::dati {

// Pairs of a two-letter code and an upper-case name, sorted by code; some names hold an
// apostrophe, so any use inside SQL text must quote it.
const std::vector<Provincia> &province()
{
    // Initialized on first use only; later calls skip the initializer and share the same vector.
    static const std::vector<Provincia> p = {
        {"AG", "AGRIGENTO"}, {"AL", "ALESSANDRIA"}, {"AN", "ANCONA"}, {"AO", "AOSTA"}, {"AP", "ASCOLI PICENO"},
        {"AQ", "L'AQUILA"}, {"AR", "AREZZO"}, {"AT", "ASTI"}, {"AV", "AVELLINO"}, {"BA", "BARI"},
        {"BG", "BERGAMO"}, {"BI", "BIELLA"}, {"BL", "BELLUNO"}, {"BN", "BENEVENTO"}, {"BO", "BOLOGNA"},
        {"BR", "BRINDISI"}, {"BS", "BRESCIA"}, {"BT", "BARLETTA-ANDRIA-TRANI"}, {"BZ", "BOLZANO"},
        {"CA", "CAGLIARI"}, {"CB", "CAMPOBASSO"}, {"CE", "CASERTA"}, {"CH", "CHIETI"},
        {"CI", "SULCIS IGLESIENTE"}, {"CL", "CALTANISSETTA"}, {"CN", "CUNEO"}, {"CO", "COMO"},
        {"CR", "CREMONA"}, {"CS", "COSENZA"}, {"CT", "CATANIA"}, {"CZ", "CATANZARO"}, {"EN", "ENNA"},
        {"FC", "FORLI'-CESENA"}, {"FE", "FERRARA"}, {"FG", "FOGGIA"}, {"FI", "FIRENZE"}, {"FM", "FERMO"},
        {"FR", "FROSINONE"}, {"GE", "GENOVA"}, {"GO", "GORIZIA"}, {"GR", "GROSSETO"}, {"IM", "IMPERIA"},
        {"IS", "ISERNIA"}, {"KR", "CROTONE"}, {"LC", "LECCO"}, {"LE", "LECCE"}, {"LI", "LIVORNO"},
        {"LO", "LODI"}, {"LT", "LATINA"}, {"LU", "LUCCA"}, {"MB", "MONZA E DELLA BRIANZA"},
        {"MC", "MACERATA"}, {"ME", "MESSINA"}, {"MI", "MILANO"}, {"MN", "MANTOVA"}, {"MO", "MODENA"},
        {"MS", "MASSA-CARRARA"}, {"MT", "MATERA"}, {"NA", "NAPOLI"}, {"NO", "NOVARA"}, {"NU", "NUORO"},
        {"OG", "OGLIASTRA"}, {"OR", "ORISTANO"}, {"OT", "GALLURA NORD-EST SARDEGNA"}, {"PA", "PALERMO"},
        {"PC", "PIACENZA"}, {"PD", "PADOVA"}, {"PE", "PESCARA"}, {"PG", "PERUGIA"}, {"PI", "PISA"},
        {"PN", "PORDENONE"}, {"PO", "PRATO"}, {"PR", "PARMA"}, {"PT", "PISTOIA"}, {"PU", "PESARO E URBINO"},
        {"PV", "PAVIA"}, {"PZ", "POTENZA"}, {"RA", "RAVENNA"}, {"RC", "REGGIO CALABRIA"},
        {"RE", "REGGIO EMILIA"}, {"RG", "RAGUSA"}, {"RI", "RIETI"}, {"RM", "ROMA"}, {"RN", "RIMINI"},
        {"RO", "ROVIGO"}, {"SA", "SALERNO"}, {"SI", "SIENA"}, {"SM", "REPUBBLICA DI SAN MARINO"},
        {"SO", "SONDRIO"}, {"SP", "LA SPEZIA"}, {"SR", "SIRACUSA"}, {"SS", "SASSARI"}, {"SU", "SUD SARDEGNA"},
        {"SV", "SAVONA"}, {"TA", "TARANTO"}, {"TE", "TERAMO"}, {"TN", "TRENTO"}, {"TO", "TORINO"},
        {"TP", "TRAPANI"}, {"TR", "TERNI"}, {"TS", "TRIESTE"}, {"TV", "TREVISO"}, {"UD", "UDINE"},
        {"VA", "VARESE"}, {"VB", "VERBANO-CUSIO-OSSOLA"}, {"VC", "VERCELLI"}, {"VE", "VENEZIA"},
        {"VI", "VICENZA"}, {"VR", "VERONA"}, {"VS", "MEDIO CAMPIDANO"}, {"VT", "VITERBO"}, {"VV", "VIBO VALENTIA"},
    };
    return p;
}

// Upper-case names in alphabetical order, with no duplicates in the list as written.
const std::vector<const char *> &nomiFemminili()
{
    static const std::vector<const char *> n = {
        "ADA", "ADELE", "ADRIANA", "AGATA", "AGNESE", "ALBA", "ALBERTA", "ALESSANDRA", "ALESSIA", "ALICE",
        "AMALIA", "ANGELA", "ANGELICA", "ANNA", "ANNALISA", "ANNAMARIA", "ANTONELLA", "ANTONIA", "ARIANNA",
        "ASSUNTA", "AURORA", "BARBARA", "BEATRICE", "BENEDETTA", "BIANCA", "BRUNA", "CAMILLA", "CARLA",
        "CARMELA", "CAROLINA", "CATERINA", "CECILIA", "CELESTE", "CHIARA", "CINZIA", "CLARA", "CLAUDIA",
        "CONCETTA", "COSTANZA", "CRISTINA", "DANIELA", "DEBORA", "DELIA", "DENISE", "DIANA", "DONATELLA",
        "DORA", "ELENA", "ELEONORA", "ELISA", "ELISABETTA", "ELSA", "EMANUELA", "EMMA", "ERICA", "ERMINIA",
        "ESTER", "EVA", "FABIOLA", "FEDERICA", "FERNANDA", "FILOMENA", "FIORELLA", "FLAVIA", "FRANCESCA",
        "GABRIELLA", "GAIA", "GEMMA", "GIADA", "GIANNA", "GINA", "GIORGIA", "GIOVANNA", "GIULIA", "GIULIANA",
        "GIUSEPPINA", "GLORIA", "GRAZIA", "GRAZIELLA", "IDA", "ILARIA", "IMMACOLATA", "INES", "IRENE", "IRMA",
        "ISABELLA", "IVANA", "LARA", "LAURA", "LETIZIA", "LIA", "LIDIA", "LILIANA", "LINA", "LOREDANA",
        "LORENA", "LORENZA", "LUCIA", "LUCIANA", "LUDOVICA", "LUISA", "MADDALENA", "MANUELA", "MARA",
        "MARCELLA", "MARGHERITA", "MARIA", "MARIANGELA", "MARIANNA", "MARILENA", "MARINA", "MARISA", "MARTA",
        "MARTINA", "MATILDE", "MELISSA", "MICHELA", "MILENA", "MIRELLA", "MONICA", "NADIA", "NATALIA",
        "NICOLETTA", "NOEMI", "NORMA", "OLGA", "ORNELLA", "PAMELA", "PAOLA", "PATRIZIA", "PIERA", "PINA",
        "RACHELE", "RAFFAELLA", "REBECCA", "RENATA", "RITA", "ROBERTA", "ROSA", "ROSALBA", "ROSANNA",
        "ROSARIA", "ROSSANA", "SABRINA", "SANDRA", "SARA", "SERENA", "SILVANA", "SILVIA", "SIMONA", "SOFIA",
        "STEFANIA", "SUSANNA", "TERESA", "TIZIANA", "VALENTINA", "VALERIA", "VANESSA", "VERONICA", "VINCENZA",
        "VIOLA", "VIRGINIA", "VITTORIA", "VIVIANA", "ZAIRA",
    };
    return n;
}

// Entries below 100 are main statistics whose query yields one row of two columns. Entries from
// 100 on return a table of any shape.
const std::vector<Statistica> &statistiche()
{
    // Main statistics: first column the figure, second the count that the window divides by
    // the archive total. Particular statistics: any table.
    // The callsign prefixes are ranges of the callsign index (compared without case: 'I{'
    // follows every callsign starting with IZ; two prefixes are two counts added, not an OR,
    // which would gather the row ids first); "> ''" is a non-empty text, read from the column's
    // index.
    static const std::vector<Statistica> s = {
        {1, "Licenze ordinarie (IK, IZ)",
         "SELECT N, N FROM (SELECT (SELECT Count(*) FROM VELMORIN WHERE NOMINATIVO >= 'IK' AND NOMINATIVO < 'IL') "
         "+ (SELECT Count(*) FROM VELMORIN WHERE NOMINATIVO >= 'IZ' AND NOMINATIVO < 'I{') AS N)"},
        {2, "Licenze speciali (IW)", "SELECT Count(*), Count(*) FROM VELMORIN WHERE NOMINATIVO >= 'IW' AND NOMINATIVO < 'IX'"},
        {3, "Nominativi storici (I + cifra)",
         "SELECT Count(*), Count(*) FROM VELMORIN WHERE NOMINATIVO >= 'I0' AND NOMINATIVO < 'I:'"},
        {4, "OM della Sardegna (IS0)",
         "SELECT Count(*), Count(*) FROM VELMORIN WHERE NOMINATIVO >= 'IS0' AND NOMINATIVO < 'IS1'"},
        {5, "OM della Sicilia (IT9)",
         "SELECT Count(*), Count(*) FROM VELMORIN WHERE NOMINATIVO >= 'IT9' AND NOMINATIVO < 'IT:'"},
        {6, "OM della Repubblica di San Marino",
         "SELECT Count(*), Count(*) FROM VELMORIN WHERE NOMINATIVO >= 'T' AND NOMINATIVO < 'U'"},
        {7, "OM con indirizzo e-mail", "SELECT Count(*), Count(*) FROM VELMORIN WHERE EMAIL > ''"},
        {8, "OM con BBS packet", "SELECT Count(*), Count(*) FROM VELMORIN WHERE BBS > ''"},
        {9, "OM con casella postale", "SELECT Count(*), Count(*) FROM VELMORIN WHERE INDIRIZZO LIKE '%C.P.%'"},
        {10, "OM con locator", "SELECT Count(*), Count(*) FROM VELMORIN WHERE QRA > ''"},
        {11, "YL (operatrici)",
         "SELECT Count(*), Count(*) FROM VELMORIN WHERE NOME IN (SELECT Nome FROM TNomiPropriFemminili)"},
        {12, "OM che hanno cambiato nominativo",
         "SELECT Count(*), Count(*) FROM VELMORIN WHERE PRECEDENTE > '' "
         "AND substr(PRECEDENTE, 1, 3) <> 'SCA' AND substr(PRECEDENTE, 1, 4) <> 'DECE' "
         "AND substr(PRECEDENTE, 1, 3) <> 'REV' AND substr(PRECEDENTE, 1, 4) <> 'SOSP'"},
        {13, "OM silenti (deceduti)",
         "SELECT Count(*), Count(*) FROM VELMORIN WHERE PRECEDENTE >= 'DECE' AND PRECEDENTE < 'DECF'"},
        {100, "OM per provincia",
         "SELECT V.PR AS Provincia, PROVINCE.CITTA AS Nome, V.OM AS OM FROM "
         "(SELECT PR, Count(*) AS OM FROM VELMORIN GROUP BY PR) AS V "
         "LEFT JOIN PROVINCE ON PROVINCE.PR = V.PR ORDER BY V.OM DESC, V.PR"},
        {101, "OM per campo di locator",
         "SELECT substr(QRA, 1, 2) AS Campo, Count(*) AS OM FROM VELMORIN WHERE QRA > '' "
         "GROUP BY substr(QRA, 1, 2) COLLATE NOCASE ORDER BY Count(*) DESC"},
        {102, "OM per quadrato di locator",
         "SELECT substr(QRA, 1, 4) AS Quadrato, Count(*) AS OM FROM VELMORIN WHERE length(QRA) >= 4 "
         "GROUP BY substr(QRA, 1, 4) COLLATE NOCASE ORDER BY Count(*) DESC LIMIT 100"},
        {103, "Cognomi piu' diffusi",
         "SELECT COGNOME AS Cognome, Count(*) AS OM FROM VELMORIN WHERE COGNOME > '' "
         "GROUP BY COGNOME ORDER BY Count(*) DESC, COGNOME LIMIT 50"},
        {104, "Nomi piu' diffusi",
         "SELECT NOME AS Nome, Count(*) AS OM FROM VELMORIN WHERE NOME > '' "
         "GROUP BY NOME ORDER BY Count(*) DESC, NOME LIMIT 50"},
        {105, "Citta' con piu' OM",
         "SELECT CITTA AS Citta, PR AS Provincia, Count(*) AS OM FROM VELMORIN WHERE CITTA > '' "
         "GROUP BY CITTA, PR ORDER BY Count(*) DESC, CITTA LIMIT 50"},
        {106, "OM per prefisso",
         "SELECT CASE WHEN NOMINATIVO GLOB 'I[0-9]*' THEN substr(NOMINATIVO, 1, 2) "
         "WHEN NOMINATIVO GLOB 'T*' THEN 'T7' ELSE substr(NOMINATIVO, 1, 3) END AS Prefisso, Count(*) AS OM "
         "FROM VELMORIN GROUP BY 1 ORDER BY Count(*) DESC"},
        {107, "BBS packet piu' usati",
         "SELECT BBS AS BBS, Count(*) AS OM FROM VELMORIN WHERE BBS > '' "
         "GROUP BY BBS ORDER BY Count(*) DESC, BBS"},
    };
    // Numbers 100-107 differ in grouping: 100 counts per PR in a subquery before the LEFT JOIN, so
    // a code missing from PROVINCE still gives a row with Nome Null. Number 106 groups by its
    // first result column: 'I5ABC' gives 'I5', 'T77X' gives 'T7', 'IK2XYZ' gives 'IK2'. Numbers
    // 102 to 105 cut the result with LIMIT.
    return s;
}

// Keyed by numSeq; 9, 11 and 106 have no earlier form, so their text is never replaced. The
// earlier texts use LIKE 'IK%' or IS NOT NULL AND <> '' where the current ones use index ranges
// and > ''. Both give the same rows, since Null > '' is not true and '' > '' is false.
const std::vector<FormaPrecedente> &formePrecedentiStatistiche()
{
    // Built once like the other tables; the numSeq values here must match those in statistiche()
    // to have any effect.
    static const std::vector<FormaPrecedente> f = {
        {1, "SELECT Count(*), Count(*) FROM VELMORIN WHERE NOMINATIVO LIKE 'IK%' OR NOMINATIVO LIKE 'IZ%'"},
        {2, "SELECT Count(*), Count(*) FROM VELMORIN WHERE NOMINATIVO LIKE 'IW%'"},
        {3, "SELECT Count(*), Count(*) FROM VELMORIN WHERE NOMINATIVO GLOB 'I[0-9]*'"},
        {4, "SELECT Count(*), Count(*) FROM VELMORIN WHERE NOMINATIVO LIKE 'IS0%'"},
        {5, "SELECT Count(*), Count(*) FROM VELMORIN WHERE NOMINATIVO LIKE 'IT9%'"},
        {6, "SELECT Count(*), Count(*) FROM VELMORIN WHERE NOMINATIVO LIKE 'T%'"},
        {7, "SELECT Count(*), Count(*) FROM VELMORIN WHERE EMAIL IS NOT NULL AND EMAIL <> ''"},
        {8, "SELECT Count(*), Count(*) FROM VELMORIN WHERE BBS IS NOT NULL AND BBS <> ''"},
        {10, "SELECT Count(*), Count(*) FROM VELMORIN WHERE QRA IS NOT NULL AND QRA <> ''"},
        {12, "SELECT Count(*), Count(*) FROM VELMORIN WHERE PRECEDENTE IS NOT NULL AND PRECEDENTE <> '' "
             "AND substr(PRECEDENTE, 1, 3) <> 'SCA' AND substr(PRECEDENTE, 1, 4) <> 'DECE' "
             "AND substr(PRECEDENTE, 1, 3) <> 'REV' AND substr(PRECEDENTE, 1, 4) <> 'SOSP'"},
        {13, "SELECT Count(*), Count(*) FROM VELMORIN WHERE PRECEDENTE LIKE 'DECE%'"},
        {100, "SELECT VELMORIN.PR AS Provincia, PROVINCE.CITTA AS Nome, Count(*) AS OM FROM VELMORIN "
              "LEFT JOIN PROVINCE ON PROVINCE.PR = VELMORIN.PR GROUP BY VELMORIN.PR ORDER BY Count(*) DESC, VELMORIN.PR"},
        {101, "SELECT upper(substr(QRA, 1, 2)) AS Campo, Count(*) AS OM FROM VELMORIN WHERE QRA IS NOT NULL AND QRA <> '' "
              "GROUP BY upper(substr(QRA, 1, 2)) ORDER BY Count(*) DESC"},
        {102, "SELECT upper(substr(QRA, 1, 4)) AS Quadrato, Count(*) AS OM FROM VELMORIN WHERE length(QRA) >= 4 "
              "GROUP BY upper(substr(QRA, 1, 4)) ORDER BY Count(*) DESC LIMIT 100"},
        {103, "SELECT COGNOME AS Cognome, Count(*) AS OM FROM VELMORIN WHERE COGNOME IS NOT NULL AND COGNOME <> '' "
              "GROUP BY COGNOME ORDER BY Count(*) DESC, COGNOME LIMIT 50"},
        {104, "SELECT NOME AS Nome, Count(*) AS OM FROM VELMORIN WHERE NOME IS NOT NULL AND NOME <> '' "
              "GROUP BY NOME ORDER BY Count(*) DESC, NOME LIMIT 50"},
        {105, "SELECT CITTA AS Citta, PR AS Provincia, Count(*) AS OM FROM VELMORIN WHERE CITTA IS NOT NULL AND CITTA <> '' "
              "GROUP BY CITTA, PR ORDER BY Count(*) DESC, CITTA LIMIT 50"},
        {107, "SELECT BBS AS BBS, Count(*) AS OM FROM VELMORIN WHERE BBS IS NOT NULL AND BBS <> '' "
              "GROUP BY BBS ORDER BY Count(*) DESC, BBS"},
    };
    return f;
}

// Gives the statistics as archives of schema 2 hold them: the current list with the earlier text
// swapped in wherever one exists.
const std::vector<Statistica> &statisticheVersione2()
{
    // An immediately invoked lambda lets the static be built by a loop and still be const.
    static const std::vector<Statistica> s = [] {
        // A copy, so the vector that statistiche() returns keeps the current texts.
        std::vector<Statistica> v = statistiche();
        // Every earlier form is compared with every entry. A numSeq with no entry changes nothing,
        // and a repeated numSeq would be replaced in each entry. For example, numSeq 7 gets back
        // its IS NOT NULL AND <> '' text, while 9 keeps its LIKE text.
        for (const FormaPrecedente &f : formePrecedentiStatistiche())
            for (Statistica &x : v)
                if (x.numSeq == f.numSeq)
                    x.sql = f.sql;
        // Only sql changes; numSeq, descrizione and the order follow statistiche().
        return v;
    }();
    return s;
}

} // namespace vel::dati
