#include "update/TabellaModem.h"

#include <QFileInfo>
#include <algorithm>
#include <memory>
#include <shapefil.h>

#include "platform/CodificaTesti.h"
#include "update/FileAggiornamento.h"

namespace vel {
namespace {

struct ChiudiDbf {
    void operator()(DBFInfo *h) const { DBFClose(h); }
};
using Dbf = std::unique_ptr<DBFInfo, ChiudiDbf>;

// The library's own error reports would go to standard error: the caller tells the user.
void nessunMessaggio(const char *) {}

// Opens the table and checks the record count its header states against the file's size: a
// count the file cannot hold is refused before anything is read or reserved.
Dbf apriDbf(const QString &percorso)
{
    const QString nome = QFileInfo(percorso).fileName();
    SAHooks hooks;
    SASetupDefaultHooks(&hooks);
    hooks.Error = nessunMessaggio;
    Dbf h(DBFOpenLL(QFile::encodeName(percorso).constData(), "rb", &hooks));
    if (!h)
        throw ErroreAggiornamento(QStringLiteral("Impossibile leggere %1 come tabella dBASE.").arg(nome));
    const qint64 dati = QFileInfo(percorso).size() - h->nHeaderLength;
    const qint64 righe = DBFGetRecordCount(h.get());
    if (h->nRecordLength <= 0 || dati < 0 || righe < 0 || righe > dati / h->nRecordLength)
        throw ErroreAggiornamento(QStringLiteral("La tabella %1 è danneggiata: l'intestazione dichiara %2 righe, "
                                                 "il file ne può contenere %3.")
                                      .arg(nome)
                                      .arg(righe)
                                      .arg(h->nRecordLength > 0 ? std::max<qint64>(dati, 0) / h->nRecordLength : 0));
    return h;
}

const char *leggiRiga(DBFInfo *h, int r, const QString &percorso)
{
    const char *tupla = DBFReadTuple(h, r);
    if (!tupla)
        throw ErroreAggiornamento(QStringLiteral("Impossibile leggere la riga %1 di %2.").arg(r + 1).arg(QFileInfo(percorso).fileName()));
    return tupla;
}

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
    m_righe.clear();
    m_primaRiga.clear();
    Dbf h = apriDbf(percorso);
    const QString nomeFile = QFileInfo(percorso).fileName();

    // Field offsets inside the raw record (byte 0 is the deletion flag).
    const int nCampi = DBFGetFieldCount(h.get());
    QVector<int> offset(nCampi), larghezza(nCampi);
    QHash<QString, int> indice;
    int o = 1;
    for (int i = 0; i < nCampi; ++i) {
        char nome[XBASE_FLDNAME_LEN_READ + 1] = {};
        int w = 0, dec = 0;
        DBFGetFieldInfo(h.get(), i, nome, &w, &dec);
        offset[i] = o;
        larghezza[i] = w;
        o += w;
        indice.insert(QString::fromLatin1(nome).trimmed().toUpper(), i);
    }
    if (o != h->nRecordLength)
        throw ErroreAggiornamento(QStringLiteral("La tabella %1 è danneggiata.").arg(nomeFile));

    const QStringList &col = colonne();
    QVector<int> campo(col.size(), -1);
    for (int c = 0; c < col.size(); ++c)
        campo[c] = indice.value(col.at(c), -1);
    if (campo[PosNominativo] < 0 || campo[PosEmail] < 0)
        throw ErroreAggiornamento(QStringLiteral("La tabella %1 non ha le colonne A01 e A12.").arg(nomeFile));

    const DecodificatoreCodePage decodifica(QString::fromLatin1(DBFGetCodePage(h.get())));
    const int n = DBFGetRecordCount(h.get());
    m_righe.reserve(n);
    for (int r = 0; r < n; ++r) {
        const char *tupla = leggiRiga(h.get(), r, percorso);
        if (tupla[0] == '*')
            continue;
        QStringList riga;
        riga.reserve(col.size());
        for (int c = 0; c < col.size(); ++c) {
            const int i = campo[c];
            riga.append(i < 0 ? QString() : decodifica(senzaSpaziNul(QByteArray(tupla + offset[i], larghezza[i]))));
        }
        const QString k = chiave(riga.at(PosNominativo));
        if (!m_primaRiga.contains(k))
            m_primaRiga.insert(k, static_cast<int>(m_righe.size()));
        m_righe.append(std::move(riga));
    }
}

QString TabellaModem::CercaEmail(const QString &nominativo) const
{
    const auto it = m_primaRiga.constFind(chiave(nominativo));
    return it == m_primaRiga.cend() ? QString() : m_righe.at(it.value()).at(PosEmail);
}

bool TabellaModem::primaDelNominativo(int i) const
{
    return m_primaRiga.value(chiave(m_righe.at(i).at(PosNominativo)), -1) == i;
}

QString TabellaModem::chiave(const QString &nominativo)
{
    QString k = nominativo;
    for (QChar &c : k)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return k;
}

} // namespace vel
