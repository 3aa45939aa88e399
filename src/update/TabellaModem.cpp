/*
 * Loads a modem.dbf table into memory for lookups by callsign. apri opens it through apriDbf,
 * which rejects sizes and record counts the file or an update cannot have. It then finds where the
 * wanted columns lie in the raw record, copies the raw bytes of every non-deleted row into m_dati
 * and remembers the first row of each callsign in m_primaRiga. valore and riga decode fields on
 * demand with the table's code page. CercaEmail and primaDelNominativo go through the m_primaRiga
 * index under the key built by chiave. apri must run before these readers; contaRighe works on its
 * own.
 */
#include "update/TabellaModem.h"

#include <QFileInfo>
#include <algorithm>
#include <memory>
#include <shapefil.h>

#include "platform/CodificaTesti.h"
#include "update/FileAggiornamento.h"

namespace vel {
namespace {

// Dbf closes the table on every path out of a function, including throws.
struct ChiudiDbf {
    void operator()(DBFInfo *h) const { DBFClose(h); }
};
using Dbf = std::unique_ptr<DBFInfo, ChiudiDbf>;

// The library's own error reports would go to standard error: the caller tells the user.
void nessunMessaggio(const char *) {}

// Opens the table and checks its size and the record count its header states against the
// file's real size and the limits: a count the file cannot hold, or an update cannot have, is
// refused before anything is read or reserved.
Dbf apriDbf(const QString &percorso)
{
    const QString nome = QFileInfo(percorso).fileName();
    const qint64 lunghezza = QFileInfo(percorso).size();
    // The size limit is checked before the library opens the file.
    if (lunghezza > LimiteFileAggiornamento)
        throw ErroreAggiornamento(QStringLiteral("La tabella %1 è troppo grande per un aggiornamento (%2 MB, al massimo %3 MB).")
                                      .arg(nome)
                                      .arg(lunghezza / (1024 * 1024))
                                      .arg(LimiteFileAggiornamento / (1024 * 1024)));
    SAHooks hooks;
    SASetupDefaultHooks(&hooks);
    hooks.Error = nessunMessaggio;
    Dbf h(DBFOpenLL(QFile::encodeName(percorso).constData(), "rb", &hooks));
    if (!h)
        throw ErroreAggiornamento(QStringLiteral("Impossibile leggere %1 come tabella dBASE.").arg(nome));
    // The bytes after the header must hold every declared row. With a header of 417 bytes, records
    // of 200 bytes and a file of 1,417 bytes, dati is 1,000, so a header declaring 6 rows is
    // refused and 5 rows are accepted.
    const qint64 dati = lunghezza - h->nHeaderLength;
    const qint64 righe = DBFGetRecordCount(h.get());
    // nRecordLength is tested first so the division never runs with zero.
    if (h->nRecordLength <= 0 || dati < 0 || righe < 0 || righe > dati / h->nRecordLength)
        throw ErroreAggiornamento(QStringLiteral("La tabella %1 è danneggiata: l'intestazione dichiara %2 righe, "
                                                 "il file ne può contenere %3.")
                                      .arg(nome)
                                      .arg(righe)
                                      .arg(h->nRecordLength > 0 ? std::max<qint64>(dati, 0) / h->nRecordLength : 0));
    if (righe > TabellaModem::LimiteRighe)
        throw ErroreAggiornamento(QStringLiteral("La tabella %1 dichiara %2 righe: un aggiornamento ne ha al massimo %3.")
                                      .arg(nome)
                                      .arg(righe)
                                      .arg(TabellaModem::LimiteRighe));
    return h;
}

const char *leggiRiga(DBFInfo *h, int r, const QString &percorso)
{
    // Rows are numbered from 0 here, but the message counts from 1.
    const char *tupla = DBFReadTuple(h, r);
    if (!tupla)
        throw ErroreAggiornamento(QStringLiteral("Impossibile leggere la riga %1 di %2.").arg(r + 1).arg(QFileInfo(percorso).fileName()));
    return tupla;
}

// Trailing blanks and NULs are dropped here before senzaSpazi is applied.
QByteArray senzaSpaziNul(QByteArray b)
{
    // Some writers pad with NUL bytes instead of blanks.
    while (!b.isEmpty() && (b.back() == ' ' || b.back() == '\0'))
        b.chop(1);
    return senzaSpazi(b);
}

} // namespace

const QStringList &TabellaModem::colonne()
{
    // A05 is not in the list, so from A06 onward a position here is one less than the column's
    // number. The positions are the colonna indices used by valore, riga, PosNominativo and
    // PosEmail.
    static const QStringList c = {
        QStringLiteral("A01"), QStringLiteral("A02"), QStringLiteral("A03"), QStringLiteral("A04"),
        QStringLiteral("A06"), QStringLiteral("A07"), QStringLiteral("A08"), QStringLiteral("A09"),
        QStringLiteral("A10"), QStringLiteral("A11"), QStringLiteral("A12"), QStringLiteral("A13")};
    return c;
}

int TabellaModem::contaRighe(const QString &percorso)
{
    Dbf h = apriDbf(percorso);
    const int n = DBFGetRecordCount(h.get());
    int vive = 0;
    for (int i = 0; i < n; ++i)
        if (leggiRiga(h.get(), i, percorso)[0] != '*')
            ++vive;
    return vive;
}

void TabellaModem::apri(const QString &percorso)
{
    // Earlier state is cleared first, so a failure inside apri leaves m_dati and m_primaRiga
    // empty.
    m_dati.clear();
    m_lunghezzaRiga = 0;
    m_offset.clear();
    m_larghezza.clear();
    m_primaRiga.clear();
    Dbf h = apriDbf(percorso);
    const QString nomeFile = QFileInfo(percorso).fileName();

    // Field offsets inside the raw record (byte 0 is the deletion flag).
    const int nCampi = DBFGetFieldCount(h.get());
    QVector<int> offset(nCampi), larghezza(nCampi);
    QHash<QString, int> indice;
    // Offsets start at 1 because byte 0 of each record is the deletion flag.
    int o = 1;
    for (int i = 0; i < nCampi; ++i) {
        char nome[XBASE_FLDNAME_LEN_READ + 1] = {};
        int w = 0, dec = 0;
        DBFGetFieldInfo(h.get(), i, nome, &w, &dec);
        offset[i] = o;
        larghezza[i] = w;
        o += w;
        // Names are trimmed and upper-cased, so "a12 " matches A12. If a name appears twice,
        // insert keeps the later field.
        indice.insert(QString::fromLatin1(nome).trimmed().toUpper(), i);
    }
    // The field widths plus the flag byte must add up to the record length: fields of 6 and 15
    // bytes need a record length of 22.
    if (o != h->nRecordLength)
        throw ErroreAggiornamento(QStringLiteral("La tabella %1 è danneggiata.").arg(nomeFile));

    const QStringList &col = colonne();
    QVector<int> offsetColonna(col.size(), -1), larghezzaColonna(col.size(), 0);
    // A column missing from the table keeps offset -1, and valore then returns an empty string for
    // it.
    for (int c = 0; c < col.size(); ++c) {
        const int i = indice.value(col.at(c), -1);
        if (i >= 0) {
            offsetColonna[c] = offset[i];
            larghezzaColonna[c] = larghezza[i];
        }
    }
    if (offsetColonna[PosNominativo] < 0 || offsetColonna[PosEmail] < 0)
        throw ErroreAggiornamento(QStringLiteral("La tabella %1 non ha le colonne A01 e A12.").arg(nomeFile));

    const int lunghezza = h->nRecordLength;
    const int n = DBFGetRecordCount(h.get());
    // the count was checked against the file's size: this is at most the file
    QByteArray dati;
    // The row count was checked against the file size, so this reservation is at most about the
    // size of the file.
    dati.reserve(qsizetype(n) * lunghezza);
    m_lunghezzaRiga = lunghezza;
    m_offset = offsetColonna;
    m_larghezza = larghezzaColonna;
    m_decodifica = DecodificatoreCodePage(QString::fromLatin1(DBFGetCodePage(h.get())));
    QHash<QString, int> prime;
    for (int r = 0; r < n; ++r) {
        const char *tupla = leggiRiga(h.get(), r, percorso);
        if (tupla[0] == '*')
            continue;
        // Indices count only the rows that were kept, so deleted records leave no gaps in m_dati.
        const int riga = static_cast<int>(dati.size() / lunghezza);
        dati.append(tupla, lunghezza);
        const QString k = chiave(m_decodifica(senzaSpaziNul(QByteArray(tupla + m_offset[PosNominativo], m_larghezza[PosNominativo]))));
        // Only the first row of a callsign enters the index. Later duplicates can be reached only
        // through valore or riga.
        if (!prime.contains(k))
            prime.insert(k, riga);
    }
    m_dati = std::move(dati);
    m_primaRiga = std::move(prime);
}

QString TabellaModem::valore(int i, int colonna) const
{
    // An unknown column or a row out of range gives an empty string rather than an error.
    const int o = m_offset.value(colonna, -1);
    if (o < 0 || i < 0 || i >= righe())
        return QString();
    const char *riga = m_dati.constData() + qsizetype(i) * m_lunghezzaRiga;
    return m_decodifica(senzaSpaziNul(QByteArray(riga + o, m_larghezza.at(colonna))));
}

QStringList TabellaModem::riga(int i) const
{
    QStringList out;
    const int n = static_cast<int>(colonne().size());
    out.reserve(n);
    for (int c = 0; c < n; ++c)
        out.append(valore(i, c));
    return out;
}

QString TabellaModem::CercaEmail(const QString &nominativo) const
{
    // The lookup follows chiave, so "ik2abc" finds the row stored as IK2ABC and returns the e-mail
    // of that callsign's first row.
    const auto it = m_primaRiga.constFind(chiave(nominativo));
    return it == m_primaRiga.cend() ? QString() : valore(it.value(), PosEmail);
}

bool TabellaModem::primaDelNominativo(int i) const
{
    // True only for the row recorded in m_primaRiga; a row whose callsign appeared earlier gives
    // false.
    return m_primaRiga.value(chiave(valore(i, PosNominativo)), -1) == i;
}

// Only ASCII a to z are upper-cased. Accented letters and blanks are left as they are.
QString TabellaModem::chiave(const QString &nominativo)
{
    QString k = nominativo;
    for (QChar &c : k)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return k;
}

} // namespace vel
