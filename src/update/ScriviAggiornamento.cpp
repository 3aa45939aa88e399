/*
 * Turns a CSV list of stations into the two files of an update folder. CreaAggiornamento checks
 * the month, reads the CSV with LeggiCsvAggiornamento, checks every value with VerificaVoci and
 * requires at least one e-mail address before creating the folder and writing anything.
 * ScriviFileAggiornamento then builds the velm file byte by byte, scrambling five fields with keys
 * from ChiaviPerRecord and CodificaCampo, and ScriviModem has the dBASE library build modem.dbf in
 * a temporary draft. The campi template maps each Colonna number to its VoceAggiornamento member,
 * so parsing, checking and both writers all share one column order.
 */
#include "update/ScriviAggiornamento.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <memory>
#include <shapefil.h>

#include "startup/Modulo1.h"
#include "platform/CodificaTesti.h"

namespace vel {
namespace {

// Must equal the number of Colonna values, the length of the campi array and of NomeColonna;
// chiudiRecord refuses any record with a different count.
constexpr int NumeroColonneCsv = 12;

// Declared here because ScriviModem calls it before its definition in the second anonymous
// namespace.
void scriviTabellaModem(const QString &bozza, const QString &percorso, const QVector<VoceAggiornamento> &voci);

// These numbers index campi, NomeColonna and larghezza. ScriviFileAggiornamento also indexes
// formato::Larghezza and NomeCampo with them, so the first NumeroCampi values must follow the velm
// file's field order.
enum Colonna { Cognome, Nome, Nominativo, Indirizzo, Cap, Citta, Pr, Precedente, Tel, Qra, Bbs, Email };

// The values of a station in CSV column order (QString * or const QString *).
template <typename Voce>
auto campi(Voce &v)
{
    // Given a const VoceAggiornamento, the pointers are const QString *, so one template serves
    // both overloads of campo. The order must match Colonna.
    return std::array{&v.cognome, &v.nome, &v.nominativo, &v.indirizzo, &v.cap, &v.citta,
                      &v.pr, &v.precedente, &v.tel, &v.qra, &v.bbs, &v.email};
}
QString *campo(VoceAggiornamento &v, int c) { return campi(v)[c]; }
const QString &campo(const VoceAggiornamento &v, int c) { return *campi(v)[c]; }

const char *const NomeColonna[NumeroColonneCsv] = {"cognome", "nome", "nominativo", "indirizzo", "CAP", "città",
                                                   "provincia", "nominativo precedente", "telefono", "locator",
                                                   "BBS", "e-mail"};
// Width of each CSV column in the files; the e-mail goes to modem.dbf only.
constexpr int LarghezzaEmail = 50;
// The e-mail width equals the A12 column in ColonneModem; every other column is limited to its
// width in the velm file.
int larghezza(int c) { return c == Email ? LarghezzaEmail : formato::Larghezza[c]; }
// The fields ScriviFileAggiornamento scrambles; VerificaVoci lets only ASCII into them.
bool cifrato(int c) { return c == Cognome || c == Nome || c == Nominativo || c == Tel || c == Qra; }

// Strips only the ' ' character, unlike QString::trimmed. For example, "  IK2ABC " becomes
// "IK2ABC", but a tab stays and VerificaVoci then refuses it as a control character.
QString senzaSpaziTesto(const QString &s)
{
    qsizetype i = 0, f = s.size();
    while (f > 0 && s.at(f - 1) == QLatin1Char(' '))
        --f;
    while (i < f && s.at(i) == QLatin1Char(' '))
        ++i;
    return s.mid(i, f - i);
}

// modem.dbf columns and widths.
struct ColonnaModem {
    const char *nome;
    int larghezza;
    int sorgente;   // CSV column, -1: left empty
};
// These widths are not the velm widths: Cognome is 15 here. That is why scriviTabellaModem checks
// lengths again. A13 has no source and is written empty.
constexpr ColonnaModem ColonneModem[] = {
    {"A01", 6, Nominativo}, {"A02", 15, Cognome},  {"A03", 15, Nome},      {"A04", 24, Indirizzo},
    {"A05", 5, Cap},        {"A06", 20, Citta},    {"A07", 2, Pr},         {"A08", 6, Precedente},
    {"A09", 11, Tel},       {"A10", 6, Qra},       {"A11", 6, Bbs},        {"A12", LarghezzaEmail, Email},
    {"A13", 10, -1},
};

} // namespace

QVector<VoceAggiornamento> LeggiCsvAggiornamento(const QString &percorso)
{
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly))
        throw ErroreAggiornamento(QStringLiteral("Impossibile aprire %1: %2").arg(percorso, f.errorString()));
    // Stateless decoding of the whole file at once: hasError reports any invalid sequence,
    // including one cut short at the end.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString testo = utf8.decode(f.readAll());
    if (utf8.hasError())
        throw ErroreAggiornamento(QStringLiteral("%1 non è un testo UTF-8.").arg(percorso));

    QVector<VoceAggiornamento> voci;
    QStringList campi;
    QString corrente;
    bool virgolette = false;   // inside a quoted value
    bool eraVirgolettato = false;
    int riga = 1;              // current line
    int rigaRecord = 1;        // line where the current record started
    // The first non-empty record is the header. It is checked for 12 columns and then dropped.
    bool intestazione = true;

    // Closes the pending value and the record. A line with nothing on it gives one empty field and
    // is skipped without consuming the header. Values are trimmed with senzaSpaziTesto only after
    // the column count is checked.
    const auto chiudiRecord = [&] {
        campi.append(corrente);
        corrente.clear();
        eraVirgolettato = false;
        const bool vuoto = campi.size() == 1 && campi.first().isEmpty();
        if (!vuoto) {
            if (campi.size() != NumeroColonneCsv)
                throw ErroreAggiornamento(QStringLiteral("Riga %1: %2 colonne invece di %3.")
                                              .arg(rigaRecord).arg(campi.size()).arg(NumeroColonneCsv));
            if (!intestazione) {
                VoceAggiornamento v;
                v.riga = rigaRecord;
                for (int c = 0; c < NumeroColonneCsv; ++c)
                    *campo(v, c) = senzaSpaziTesto(campi.at(c));
                voci.append(std::move(v));
            }
            intestazione = false;
        }
        campi.clear();
    };

    const qsizetype n = testo.size();
    // A leading U+FEFF byte order mark is skipped so it does not become part of the first header
    // name.
    qsizetype i = (n > 0 && testo.at(0) == QChar(0xFEFF)) ? 1 : 0;
    for (; i < n; ++i) {
        const QChar ch = testo.at(i);
        if (virgolette) {
            if (ch == QLatin1Char('"')) {
                // Inside quotes, a doubled quote stands for one quote: "a""b" gives a"b.
                if (i + 1 < n && testo.at(i + 1) == QLatin1Char('"')) {
                    corrente.append(ch);
                    ++i;
                } else {
                    virgolette = false;
                }
            } else {
                // Newlines inside a quoted value still advance riga, so later messages name the
                // right line; rigaRecord keeps the record's first line.
                if (ch == QLatin1Char('\n'))
                    ++riga;
                corrente.append(ch);
            }
            continue;
        }
        if (ch == QLatin1Char('"')) {
            // A quote may open only an empty value that has not been quoted yet. For example, x"y
            // and a second quoted segment such as "a""" after the close are both refused.
            if (!corrente.isEmpty() || eraVirgolettato)
                throw ErroreAggiornamento(QStringLiteral("Riga %1: virgolette in mezzo a un valore.").arg(riga));
            virgolette = true;
            eraVirgolettato = true;
        } else if (ch == QLatin1Char(',')) {
            campi.append(corrente);
            corrente.clear();
            eraVirgolettato = false;
        } else if (ch == QLatin1Char('\r') && i + 1 < n && testo.at(i + 1) == QLatin1Char('\n')) {
            continue;   // the \n closes the record
        } else if (ch == QLatin1Char('\n') || ch == QLatin1Char('\r')) {
            chiudiRecord();
            ++riga;
            rigaRecord = riga;
        } else {
            // Anything after a closing quote is refused, even a blank: "a" ,b fails.
            if (eraVirgolettato)
                throw ErroreAggiornamento(QStringLiteral("Riga %1: testo dopo un valore tra virgolette.").arg(riga));
            corrente.append(ch);
        }
    }
    if (virgolette)
        throw ErroreAggiornamento(QStringLiteral("Riga %1: virgolette non chiuse.").arg(rigaRecord));
    // Closes a last record that has no final newline. When the file ends with a newline,
    // everything is empty and no extra record is made.
    if (!corrente.isEmpty() || !campi.isEmpty() || eraVirgolettato)
        chiudiRecord();
    return voci;
}

// Each value must convert to Windows-1252. No converted byte may be below 0x20 or equal to 0x7F,
// and the scrambled fields may hold only bytes up to 0x7F. Because the code page uses one byte per
// character, the byte count checked against larghezza is the character count.
void VerificaVoci(const QVector<VoceAggiornamento> &voci, QStringList *avvisi)
{
    for (const VoceAggiornamento &v : voci) {
        for (int c = 0; c < NumeroColonneCsv; ++c) {
            const QString &valore = campo(v, c);
            const auto byte = inWindows1252(valore);
            if (!byte)
                throw ErroreAggiornamento(QStringLiteral("Riga %1: il campo %2 contiene caratteri non ammessi (\"%3\").")
                                              .arg(v.riga).arg(QString::fromUtf8(NomeColonna[c]), valore));
            for (const char b : *byte) {
                const auto u = static_cast<unsigned char>(b);
                if (u < 0x20 || u == 0x7F)
                    throw ErroreAggiornamento(QStringLiteral("Riga %1: il campo %2 contiene un carattere di controllo.")
                                                  .arg(v.riga).arg(QString::fromUtf8(NomeColonna[c])));
                if (cifrato(c) && u > 0x7F)
                    throw ErroreAggiornamento(
                        QStringLiteral("Riga %1: il campo %2 ammette solo caratteri ASCII (\"%3\").")
                            .arg(v.riga).arg(QString::fromUtf8(NomeColonna[c]), valore));
            }
            if (byte->size() > larghezza(c))
                throw ErroreAggiornamento(QStringLiteral("Riga %1: il campo %2 supera i %3 caratteri (\"%4\").")
                                              .arg(v.riga).arg(QString::fromUtf8(NomeColonna[c])).arg(larghezza(c)).arg(valore));
        }
        // Checked after trimming, so a callsign made only of blanks counts as missing.
        if (v.nominativo.isEmpty())
            throw ErroreAggiornamento(QStringLiteral("Riga %1: nominativo mancante.").arg(v.riga));
        // Only a warning: the name is still written in full, but the reader decodes just its first
        // LunghezzaNomeCifrato characters.
        if (avvisi && v.nome.size() > formato::LunghezzaNomeCifrato)
            avvisi->append(QStringLiteral("Riga %1: del nome \"%2\" saranno letti solo i primi %3 caratteri.")
                               .arg(v.riga).arg(v.nome).arg(formato::LunghezzaNomeCifrato));
    }
}

// Writes a dBASE III table by hand: a 32-byte header, then one 32-byte descriptor per field, then
// the terminator. Each record is a blank deletion flag followed by the fields, each padded with
// blanks to its width, and FineFile closes the file. Values that do not convert to Windows-1252
// become empty here, which is why VerificaVoci must have passed.
void ScriviFileAggiornamento(const QString &percorso, const QVector<VoceAggiornamento> &voci,
                             const ChiaviAggiornamento &chiavi, const QDate &dataFile)
{
    using namespace formato;
    QByteArray out;
    out.reserve(LunghezzaIntestazione + static_cast<qsizetype>(voci.size()) * LunghezzaRecord + 1);

    // Header: version, date, record count, header and record lengths, language driver.
    QByteArray h(32, '\0');
    h[0] = 0x03;
    // The year is stored as an offset from 1900: 2005 is stored as 105.
    h[1] = static_cast<char>(dataFile.year() - 1900);
    h[2] = static_cast<char>(dataFile.month());
    h[3] = static_cast<char>(dataFile.day());
    // The record count is stored little-endian in bytes 4 to 7: 300 records give 2C 01 00 00.
    const auto n = static_cast<quint32>(voci.size());
    for (int b = 0; b < 4; ++b)
        h[4 + b] = static_cast<char>((n >> (8 * b)) & 0xFF);
    h[8] = static_cast<char>(LunghezzaIntestazione & 0xFF);
    h[9] = static_cast<char>(LunghezzaIntestazione >> 8);
    h[10] = static_cast<char>(LunghezzaRecord & 0xFF);
    h[11] = static_cast<char>(LunghezzaRecord >> 8);
    h[29] = 0x57;   // Windows-1252
    out.append(h);
    for (int c = 0; c < NumeroCampi; ++c) {
        QByteArray d(32, '\0');
        const QByteArray nome(NomeCampo[c]);
        d.replace(0, nome.size(), nome);
        d[11] = 'C';
        d[16] = static_cast<char>(Larghezza[c]);
        out.append(d);
    }
    // The header length counts this 0x0D and the following NUL. The assert checks that the field
    // count and LunghezzaIntestazione agree.
    out.append('\r');   // end of the field descriptors
    out.append('\0');
    Q_ASSERT(out.size() == LunghezzaIntestazione);

    for (const VoceAggiornamento &v : voci) {
        QByteArray valori[NumeroCampi];
        for (int c = 0; c < NumeroCampi; ++c)
            valori[c] = inWindows1252(campo(v, c)).value_or(QByteArray());
        // The per-record keys come from the unscrambled callsign and postcode, so both must be
        // read before any field is overwritten.
        const QByteArray nominativo = valori[Nominativo];
        const ChiaviRecord k = ChiaviPerRecord(chiavi, nominativo, valori[Cap]);
        // Only the callsign is padded to its full width before scrambling, and it uses
        // chiavi.chiave5 rather than a per-record key. The other four fields are scrambled at
        // their own length.
        valori[Nominativo] = CodificaCampo(nominativo.leftJustified(Larghezza[Nominativo], ' '), chiavi.chiave5);
        valori[Cognome] = CodificaCampo(valori[Cognome], k.cognome);
        valori[Nome] = CodificaCampo(valori[Nome], k.nome);
        valori[Tel] = CodificaCampo(valori[Tel], k.telefono);
        valori[Qra] = CodificaCampo(valori[Qra], k.locator);

        out.append(' ');
        for (int c = 0; c < NumeroCampi; ++c) {
            // Checked on the scrambled bytes, just before padding.
            if (valori[c].size() > Larghezza[c])
                throw ErroreAggiornamento(QStringLiteral("Riga %1: il campo %2 è troppo lungo.")
                                              .arg(v.riga).arg(QString::fromUtf8(NomeColonna[c])));
            out.append(valori[c].leftJustified(Larghezza[c], ' '));
        }
    }
    out.append(FineFile);

    // QSaveFile replaces percorso only on a successful commit, so a failed write leaves any
    // earlier file untouched.
    QSaveFile f(percorso);
    if (!f.open(QIODevice::WriteOnly) || f.write(out) != out.size() || !f.commit())
        throw ErroreAggiornamento(QStringLiteral("Impossibile scrivere %1: %2").arg(percorso, f.errorString()));
}

void ScriviModem(const QString &percorso, const QVector<VoceAggiornamento> &voci)
{
    const QFileInfo info(percorso);
    // Deletes a .cpg file named after the target, for example modem.cpg beside modem.dbf. Files
    // the library leaves beside the draft are removed with cartellaBozza when it goes out of
    // scope.
    QFile::remove(info.dir().filePath(info.completeBaseName() + QStringLiteral(".cpg")));
    // The table is made in a draft and put in place of the file only when complete.
    QTemporaryDir cartellaBozza;
    if (!cartellaBozza.isValid())
        throw ErroreAggiornamento(QStringLiteral("Impossibile creare %1.").arg(percorso));
    const QString bozza = cartellaBozza.filePath(QStringLiteral("modem.dbf"));
    // Returns only after the library handle is closed, so the draft is complete before it is read
    // back.
    scriviTabellaModem(bozza, percorso, voci);
    QFile scritta(bozza);
    // The finished draft is copied through QSaveFile, so percorso is replaced only when the whole
    // table has been written.
    QSaveFile f(percorso);
    if (!scritta.open(QIODevice::ReadOnly))
        throw ErroreAggiornamento(QStringLiteral("Impossibile scrivere %1: %2").arg(percorso, scritta.errorString()));
    const QByteArray dati = scritta.readAll();
    if (!f.open(QIODevice::WriteOnly) || f.write(dati) != dati.size() || !f.commit())
        throw ErroreAggiornamento(QStringLiteral("Impossibile scrivere %1: %2").arg(percorso, f.errorString()));
}

namespace {

// The rows of modem.dbf into a new dBASE file at `bozza` (messages name `percorso`).
void scriviTabellaModem(const QString &bozza, const QString &percorso, const QVector<VoceAggiornamento> &voci)
{
    struct Chiudi {
        void operator()(DBFInfo *h) const { DBFClose(h); }
    };
    // The LDID/87 code page sets language driver 87, that is 0x57, the same Windows-1252 byte the
    // velm header gets. The unique_ptr closes the table on every exit, including throws.
    std::unique_ptr<DBFInfo, Chiudi> h(DBFCreateEx(QFile::encodeName(bozza).constData(), "LDID/87"));
    if (!h)
        throw ErroreAggiornamento(QStringLiteral("Impossibile creare %1.").arg(percorso));
    for (const ColonnaModem &c : ColonneModem)
        if (DBFAddField(h.get(), c.nome, FTString, c.larghezza, 0) < 0)
            throw ErroreAggiornamento(QStringLiteral("Impossibile creare %1.").arg(percorso));
    // r counts only the rows written, so stations without an e-mail leave no gaps. Each write goes
    // to the next row index.
    int r = 0;
    for (const VoceAggiornamento &v : voci) {
        if (v.email.isEmpty())
            continue;
        int i = 0;
        for (const ColonnaModem &c : ColonneModem) {
            const QByteArray valore = c.sorgente < 0 ? QByteArray() : inWindows1252(campo(v, c.sorgente)).value_or(QByteArray());
            // The A13 value is always empty, so this error is never raised for a column without a
            // source.
            if (valore.size() > c.larghezza)
                throw ErroreAggiornamento(QStringLiteral("Riga %1: il campo %2 è troppo lungo per modem.dbf.")
                                              .arg(v.riga).arg(QString::fromUtf8(NomeColonna[c.sorgente])));
            if (!DBFWriteStringAttribute(h.get(), r, i, valore.constData()))
                throw ErroreAggiornamento(QStringLiteral("Impossibile scrivere %1.").arg(percorso));
            ++i;
        }
        ++r;
    }
}

} // namespace

void CreaAggiornamento(const QString &csv, const QString &mmaa, const QString &cartella,
                       const ChiaviAggiornamento &chiavi, QStringList *avvisi)
{
    // mmaa must be exactly four characters that DataDaMMAA turns into a valid date, for example
    // "0501".
    if (mmaa.size() != 4 || !DataDaMMAA(mmaa).isValid())
        throw ErroreAggiornamento(QStringLiteral("Mese non valido: %1 (atteso MMAA, per esempio 0501).").arg(mmaa));
    const QVector<VoceAggiornamento> voci = LeggiCsvAggiornamento(csv);
    if (voci.isEmpty())
        throw ErroreAggiornamento(QStringLiteral("%1 non contiene alcun OM.").arg(csv));
    // Every check runs before the folder is created, so a bad CSV or missing e-mail addresses
    // leave nothing on disk.
    VerificaVoci(voci, avvisi);
    // The import refuses an empty modem.dbf (it would blank every e-mail address): an update
    // without a single e-mail address could never be applied.
    if (std::none_of(voci.cbegin(), voci.cend(), [](const VoceAggiornamento &v) { return !v.email.isEmpty(); }))
        throw ErroreAggiornamento(QStringLiteral("Nessun OM ha un indirizzo e-mail: modem.dbf sarebbe vuoto e l'aggiornamento "
                                                 "non potrebbe essere applicato."));
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(cartella))
        throw ErroreAggiornamento(QStringLiteral("Impossibile creare la cartella %1.").arg(cartella));
    const QDir dir(cartella);
    ScriviFileAggiornamento(dir.filePath(QStringLiteral("velm") + mmaa + QStringLiteral(".dbf")), voci, chiavi);
    ScriviModem(dir.filePath(QStringLiteral("modem.dbf")), voci);
}

} // namespace vel
