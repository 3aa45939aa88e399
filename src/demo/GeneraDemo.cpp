/*
 * Fills the VELMORIN table with fictitious records whose callsigns never repeat. NominativiDemo
 * turns each call area into ordered levels of weighted prefix blocks, each block handing out every
 * callsign of its prefix and letter count once, in a seed-dependent shuffled order, after existing
 * callsigns are excluded. InserisciRecordDemo then draws a town, a callsign of its area and the
 * other fields for each row, all in one transaction.
 */
#include "demo/GeneraDemo.h"

#include <QHash>
#include <unordered_set>
#include <vector>

#include "archive/Archivio.h"
#include "archive/Database.h"
#include "archive/Recordset.h"
#include "demo/DatiDemo.h"
#include "geo/Geo.h"

namespace vel {

// ---- callsigns ------------------------------------------------------------------------------------

namespace {

// Scrambles a 64-bit value so inputs differing in one bit give unrelated outputs; being a pure
// function, the same seed always yields the same keys and permutations.
quint64 mescola(quint64 x)
{
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// Every callsign of one prefix with a fixed number of letters after it, given out in a shuffled
// order: draw n is a keyed permutation (a four-round Feistel network on the smallest even bit
// width that holds the block, walking the cycle back into range) of n.
struct Blocco {
    QString prefisso;
    int lettere = 0;
    quint32 dimensione = 0;   // 26^lettere
    // Counts excluded indices too, since nuovo advances past them, so esaurito means every index
    // was visited, not that every callsign was handed out.
    quint32 dati = 0;         // draws done
    quint64 chiave = 0;
    // Smallest m with 4^m ≥ dimensione: 2 letters give 676 → 5 (1024 values), 3 give 17576 → 8, 4
    // give 456976 → 10.
    int mezzo = 0;            // bits of each half of the network

    bool esaurito() const { return dati >= dimensione; }

    // Requires i < dimensione. The rounds form a bijection on 2·mezzo bits whatever f is, so
    // re-applying them to an out-of-range value must come back into range (i's own cycle returns
    // to i), and distinct i give distinct results. With 2 letters, 348 of the 1024 values fall
    // outside and cost another pass.
    quint32 permuta(quint32 i) const
    {
        const quint32 maschera = (1u << mezzo) - 1;
        quint32 x = i;
        do {
            quint32 sinistra = x >> mezzo;
            quint32 destra = x & maschera;
            for (quint64 giro = 0; giro < 4; ++giro) {
                // giro sits in bits 40 and up, above any destra value, so the four rounds use
                // different functions; f is cut to mezzo bits so each half keeps its width.
                const quint32 f = static_cast<quint32>(mescola(chiave ^ (giro << 40) ^ destra)) & maschera;
                const quint32 t = sinistra ^ f;
                sinistra = destra;
                destra = t;
            }
            x = (sinistra << mezzo) | destra;
        } while (x >= dimensione);
        return x;
    }

    // Writes indice in base 26, last letter least significant: with prefix IK2 and 3 letters, 27
    // gives IK2ABB and 0 gives IK2AAA.
    QString nominativo(quint32 indice) const
    {
        QString s = prefisso;
        s.resize(prefisso.size() + lettere);
        for (int i = lettere - 1; i >= 0; --i) {
            s[prefisso.size() + i] = QChar(u'A' + indice % 26);
            indice /= 26;
        }
        return s;
    }
};

struct Scelta {
    int blocco;
    int peso;
};
using Livello = std::vector<Scelta>;   // the prefixes drawn together, by weight

struct Area {
    QString nome;
    std::vector<Livello> livelli;      // the next one is used once the previous is exhausted
};

} // namespace

struct NominativiDemo::Dati {
    std::vector<Blocco> blocchi;
    QHash<QString, int> indiceBlocco;  // "IK2/3" -> block
    std::vector<Area> aree;
    std::unordered_set<quint64> esclusi; // block << 32 | index
    // Callsigns neither drawn nor excluded, summed over distinct blocks only, so a block shared by
    // several areas counts once.
    qint64 disponibili = 0;
    unsigned seme = 0;

    // Returns the block for a prefix and letter count, creating it on first request. Areas sharing
    // a digit share its blocks (I0 and IS0 both get the I0 blocks), so a callsign drawn for one is
    // gone for the other. The key depends on the seed and on creation order, which the constructor
    // fixes.
    int blocco(const QString &prefisso, int lettere)
    {
        const QString chiave = prefisso + QLatin1Char('/') + QString::number(lettere);
        const auto it = indiceBlocco.constFind(chiave);
        if (it != indiceBlocco.cend())
            return it.value();
        Blocco b;
        b.prefisso = prefisso;
        b.lettere = lettere;
        b.dimensione = 1;
        for (int i = 0; i < lettere; ++i)
            b.dimensione *= 26;
        while ((quint64(1) << (2 * b.mezzo)) < b.dimensione)
            ++b.mezzo;
        const int indice = static_cast<int>(blocchi.size());
        b.chiave = mescola(quint64(seme) * 0x100000001B3ull + quint64(indice) + 1);
        disponibili += b.dimensione;
        blocchi.push_back(b);
        indiceBlocco.insert(chiave, indice);
        return indice;
    }

    Livello livello(std::initializer_list<std::tuple<QString, int, int>> voci)
    {
        Livello l;
        for (const auto &[prefisso, lettere, peso] : voci)
            l.push_back({blocco(prefisso, lettere), peso});
        return l;
    }

    // The prefixes of a call area digit: the usual ones, then the rarer ones, then I + 4 letters.
    std::vector<Livello> cifra(QChar c)
    {
        const QString d(c);
        std::vector<Livello> v;
        // Weights are relative within the level: here they total 110, so IK plus the digit with 3
        // letters is picked 35 times in 110 while its blocks last.
        v.push_back(livello({{QStringLiteral("I") + d, 2, 5},
                             {QStringLiteral("I") + d, 3, 10},
                             {QStringLiteral("IK") + d, 3, 35},
                             {QStringLiteral("IZ") + d, 3, 30},
                             {QStringLiteral("IW") + d, 3, 30}}));
        Livello rari = livello({{QStringLiteral("IU") + d, 3, 40},
                                {QStringLiteral("IQ") + d, 3, 10},
                                {QStringLiteral("IK") + d, 2, 10},
                                {QStringLiteral("IZ") + d, 2, 10},
                                {QStringLiteral("IW") + d, 2, 10},
                                {QStringLiteral("IU") + d, 2, 10}});
        if (c == u'3') {
            const Livello trentino = livello({{QStringLiteral("IN3"), 3, 20}, {QStringLiteral("IN3"), 2, 5}});
            rari.insert(rari.end(), trentino.begin(), trentino.end());
        }
        v.push_back(rari);
        v.push_back(livello({{QStringLiteral("I") + d, 4, 1}}));
        return v;
    }

    void aggiungiArea(const QString &nome, std::vector<Livello> propri, QChar c)
    {
        Area a;
        a.nome = nome;
        a.livelli = std::move(propri);
        for (Livello &l : cifra(c))
            a.livelli.push_back(std::move(l));
        aree.push_back(std::move(a));
    }

    Livello proprio(const QString &prefisso)
    {
        return livello({{prefisso, 2, 30}, {prefisso, 3, 70}});
    }
};

// Area order is fixed here: I0 to I8 at indices 0 to 8, then IT9, IS0, IV3 and T7; no area is
// named I9, so digit 9's blocks are reachable only through IT9.
NominativiDemo::NominativiDemo(unsigned seme) : d(std::make_unique<Dati>())
{
    d->seme = seme;
    for (char c = '0'; c <= '8'; ++c)
        d->aggiungiArea(QStringLiteral("I") + QLatin1Char(c), {}, QLatin1Char(c));
    d->aggiungiArea(QStringLiteral("IT9"), {d->proprio(QStringLiteral("IT9"))}, u'9');
    d->aggiungiArea(QStringLiteral("IS0"), {d->proprio(QStringLiteral("IS0")), d->proprio(QStringLiteral("IM0"))}, u'0');
    d->aggiungiArea(QStringLiteral("IV3"), {d->proprio(QStringLiteral("IV3"))}, u'3');
    // San Marino: T7, any digit
    Area t7;
    t7.nome = QStringLiteral("T7");
    Livello l;
    // T7 has one level and no digit fallbacks, so it is exhausted after 10 × (676 + 17576) =
    // 182520 callsigns.
    for (char c = '0'; c <= '9'; ++c) {
        const QString p = QStringLiteral("T7") + QLatin1Char(c);
        l.push_back({d->blocco(p, 2), 5});
        l.push_back({d->blocco(p, 3), 5});
    }
    t7.livelli.push_back(std::move(l));
    d->aree.push_back(std::move(t7));
}

NominativiDemo::~NominativiDemo() = default;

qint64 NominativiDemo::disponibili() const { return d->disponibili; }

// Maps a callsign back to its block and index, e.g. " ik2abb" → key IK2/3, index 27. Calls whose
// prefix and letter count match no block, or whose suffix holds anything but A to Z, are ignored;
// a repeated callsign lowers disponibili once.
void NominativiDemo::escludi(const QString &nominativo)
{
    const QString call = nominativo.trimmed().toUpper();
    qsizetype cifra = call.size() - 1;
    while (cifra >= 0 && !call.at(cifra).isDigit())
        --cifra;
    if (cifra < 0)
        return;
    const int lettere = static_cast<int>(call.size() - cifra - 1);
    const auto it = d->indiceBlocco.constFind(call.left(cifra + 1) + QLatin1Char('/') + QString::number(lettere));
    if (it == d->indiceBlocco.cend())
        return;
    quint32 indice = 0;
    for (qsizetype i = cifra + 1; i < call.size(); ++i) {
        const char16_t u = call.at(i).unicode();
        if (u < u'A' || u > u'Z')
            return;
        indice = indice * 26 + (u - u'A');
    }
    if (d->esclusi.insert((quint64(it.value()) << 32) | indice).second)
        --d->disponibili;
}

int NominativiDemo::area(const char *prefissoCall) const
{
    const QLatin1StringView nome(prefissoCall);
    for (size_t i = 0; i < d->aree.size(); ++i)
        if (d->aree[i].nome == nome)
            return static_cast<int>(i);
    return -1;
}

bool NominativiDemo::esaurita(int area) const
{
    for (const Livello &l : d->aree.at(area).livelli)
        for (const Scelta &s : l)
            if (!d->blocchi[s.blocco].esaurito())
                return false;
    return true;
}

// Levels are tried in order. Within one, a block is chosen by weight among those not exhausted and
// its next permuted index is taken, skipping excluded ones; if that exhausts the block the weights
// are recomputed. An empty string comes back only after every level is exhausted.
QString NominativiDemo::nuovo(int area, std::mt19937 &gen)
{
    for (const Livello &l : d->aree.at(area).livelli) {
        for (;;) {
            unsigned totale = 0;
            for (const Scelta &s : l)
                if (!d->blocchi[s.blocco].esaurito())
                    totale += static_cast<unsigned>(s.peso);
            if (totale == 0)
                break;
            // Example: weights 5, 10, 35 with r = 20: 20 ≥ 5 → 15, 15 ≥ 10 → 5, 5 < 35 → third
            // block. Exhausted blocks are left out of both totale and the walk, so r always lands
            // on one.
            unsigned r = gen() % totale;
            const Scelta *scelta = nullptr;
            for (const Scelta &s : l) {
                if (d->blocchi[s.blocco].esaurito())
                    continue;
                scelta = &s;
                if (r < static_cast<unsigned>(s.peso))
                    break;
                r -= static_cast<unsigned>(s.peso);
            }
            Blocco &b = d->blocchi[scelta->blocco];
            while (!b.esaurito()) {
                const quint32 indice = b.permuta(b.dati++);
                if (!d->esclusi.empty() && d->esclusi.count((quint64(scelta->blocco) << 32) | indice))
                    continue;   // taken already: counted when it was excluded
                --d->disponibili;
                return b.nominativo(indice);
            }
        }
    }
    return QString();
}

qint64 MassimoRecordDemo()
{
    // Computed once; the count depends only on which blocks the constructor makes, not on the
    // seed, so seed 0 gives the same figure as any other.
    static const qint64 massimo = NominativiDemo(0).disponibili();
    return massimo;
}

// ---- records --------------------------------------------------------------------------------------

void CreaArchivioDemo(const QString &percorso, const QString &chiave, int recordDemo)
{
    if (recordDemo > MassimoRecordDemo())
        throw DbError(ErrDuplicato, QStringLiteral("Impossibile creare %1 record dimostrativi: i nominativi fittizi "
                                                   "distinti sono al massimo %2.")
                                        .arg(recordDemo)
                                        .arg(MassimoRecordDemo()));
    CreaArchivio(percorso, chiave, [recordDemo](Database &db) {
        if (recordDemo > 0)
            InserisciRecordDemo(db, recordDemo);
    });
}

void InserisciRecordDemo(Database &db, int quanti, unsigned seme)
{
    // Every callsign already in the table is excluded so new rows never repeat one; esistenti
    // counts those rows for the index decision below.
    NominativiDemo nominativi(seme);
    qint64 esistenti = 0;
    {
        auto rs = db.apriRecordset(QStringLiteral("SELECT NOMINATIVO FROM VELMORIN"));
        for (; !rs->eof(); rs->moveNext(), ++esistenti)
            nominativi.escludi(rs->text(0));
    }
    // disponibili is the whole supply minus the existing calls that fall in a block; calls outside
    // every block do not reduce it.
    if (quanti > nominativi.disponibili())
        throw DbError(ErrDuplicato, QStringLiteral("Impossibile aggiungere %1 record dimostrativi: restano %2 "
                                                   "nominativi fittizi liberi.")
                                        .arg(quanti)
                                        .arg(nominativi.disponibili()));

    // Same seed as the callsign permutation. Every field below draws from gen in a fixed order, so
    // adding or moving one draw changes all later rows.
    std::mt19937 gen(seme);
    auto scegli = [&](int n) { return static_cast<int>(gen() % static_cast<unsigned>(n)); };
    auto percento = [&](int p) { return scegli(100) < p; };
    auto lettere = [&](int n) {
        QString s;
        for (int i = 0; i < n; ++i)
            s += QChar(u'A' + scegli(26));
        return s;
    };
    auto testi = [](const std::vector<const char *> &v) {
        std::vector<QString> t;
        t.reserve(v.size());
        for (const char *s : v)
            t.push_back(QString::fromUtf8(s));
        return t;
    };
    const auto &comuni = dati::comuni();
    const std::vector<QString> cognomi = testi(dati::cognomi());
    const std::vector<QString> femminili = testi(dati::nomiFemminili());
    const std::vector<QString> maschili = testi(dati::nomiMaschili());
    const std::vector<QString> vie = testi(dati::vie());
    struct Citta {
        const dati::Comune *comune;
        int area;
        QString nome, cap, pr, cifra, prefissoTel;
    };
    std::vector<Citta> citta;
    // Resolved once before any insert, so an unknown area throws here. cifra is the last character
    // of the area name: IT9 → 9, T7 → 7.
    for (const auto &c : comuni) {
        const int area = nominativi.area(c.prefissoCall);
        if (area < 0)
            throw DbError(ErrCriterio, QStringLiteral("Area di nominativo sconosciuta: %1").arg(QLatin1String(c.prefissoCall)));
        const QString prefisso = QString::fromLatin1(c.prefissoCall);
        citta.push_back({&c, area, QString::fromUtf8(c.nome), QString::fromLatin1(c.cap), QString::fromLatin1(c.pr),
                         prefisso.right(1), QString::fromLatin1(c.prefissoTel)});
    }
    static const char *const stati[] = {"DECED.", "SCAD.", "REVOC.", "SOSP."};

    Transazione t(db);
    // Rows that at least double the table go in much faster without its indexes, which are then
    // built again in one sorted pass each (inside the same transaction).
    QStringList indici;
    // With 1000 rows already present, adding 1000 drops the indexes and adding 999 keeps them. sql
    // IS NOT NULL leaves out the indexes SQLite creates itself for constraints, which cannot be
    // dropped by name.
    if (quanti > 0 && quanti >= esistenti) {
        auto rs = db.apriRecordset(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index' "
                                                  "AND tbl_name = 'VELMORIN' AND sql IS NOT NULL"),
                                   {}, Dialetto::SQLite);
        QStringList nomi;
        for (; !rs->eof(); rs->moveNext()) {
            nomi << rs->text(0);
            indici << rs->text(1);
        }
        rs.reset();
        for (QString nome : nomi)
            db.esegui(QStringLiteral("DROP INDEX \"%1\"").arg(nome.replace(QLatin1Char('"'), QStringLiteral("\"\""))),
                      {}, Dialetto::SQLite);
    }
    // Prepared once for all rows; each row resets it, binds the twelve values in column order and
    // steps it.
    Statement st = db.prepara(QStringLiteral(
        "INSERT INTO VELMORIN (NOMINATIVO, COGNOME, NOME, INDIRIZZO, CAP, CITTA, PR, PRECEDENTE, TEL, QRA, BBS, EMAIL) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    const QVariant nullo;
    auto vuoto = [&]() { return percento(50) ? nullo : QVariant(QString()); };
    for (int i = 0; i < quanti; ++i) {
        // a town whose call area still has callsigns (all have, short of a huge count)
        const Citta *c;
        do
            c = &citta[scegli(static_cast<int>(citta.size()))];
        while (nominativi.esaurita(c->area));
        const QString call = nominativi.nuovo(c->area, gen);
        const bool yl = percento(8);
        const QString &cognome = cognomi[scegli(static_cast<int>(cognomi.size()))];
        const QString &nome = yl ? femminili[scegli(static_cast<int>(femminili.size()))]
                                 : maschili[scegli(static_cast<int>(maschili.size()))];
        QVariant indirizzo;
        // 6% get a P.O. box numbered 1 to 999. Of the rest, 2% are empty (about 1.9% overall).
        // Otherwise a street with a number from 1 to 150.
        if (percento(6))
            indirizzo = QStringLiteral("C.P. %1").arg(1 + scegli(999));
        else if (percento(2))
            indirizzo = vuoto();
        else
            indirizzo = QString(vie[scegli(static_cast<int>(vie.size()))] + QLatin1Char(' ') + QString::number(1 + scegli(150)));
        QVariant precedente = vuoto();
        // 0 to 9 (10%) give an IW callsign of the town's digit, 10 to 12 (3%) a status text,
        // otherwise empty.
        const int r = scegli(100);
        if (r < 10)
            precedente = QString(QStringLiteral("IW") + c->cifra + lettere(3));   // an earlier callsign of the same operator
        else if (r < 13)
            precedente = QString::fromLatin1(stati[scegli(4)]);
        QVariant tel = percento(20) ? vuoto()
                                    : QVariant(QString(c->prefissoTel + QLatin1Char(' ') + QString::number(100000 + scegli(8999999))));
        // scegli(2001) − 1000 spans −1000 to 1000, so each coordinate moves up to 0.1 degree;
        // ROMA's 41.90 lands between 41.80 and 42.00.
        const double lat = c->comune->lat + (scegli(2001) - 1000) / 10000.0;
        const double lon = c->comune->lon + (scegli(2001) - 1000) / 10000.0;
        QVariant qra = percento(10) ? vuoto() : QVariant(LocatorFromCoord(lat, lon));
        QVariant bbs = percento(15) ? QVariant(QString(QStringLiteral("I") + c->cifra + lettere(3))) : vuoto();
        QVariant email = percento(25) ? QVariant(QString(call.toLower() + QStringLiteral("@esempio.it"))) : vuoto();
        st.azzera();
        st.lega({call, cognome, nome, indirizzo, c->cap, c->nome, c->pr, precedente, tel, qra, bbs, email});
        st.passo();
    }
    if (!indici.isEmpty()) {
        // the sorts may use a second core
        const QVariant thread = db.valore(QStringLiteral("PRAGMA threads"), {}, Dialetto::SQLite);
        db.esegui(QStringLiteral("PRAGMA threads = 2"), {}, Dialetto::SQLite);
        for (const QString &indice : std::as_const(indici))
            db.esegui(indice, {}, Dialetto::SQLite);
        db.esegui(QStringLiteral("PRAGMA threads = %1").arg(thread.toInt()), {}, Dialetto::SQLite);
    }
    t.conferma();
}

} // namespace vel
