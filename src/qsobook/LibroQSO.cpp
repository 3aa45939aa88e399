#include "qsobook/LibroQSO.h"

#include "archive/Archivio.h"
#include "archive/Database.h"
#include "archive/Recordset.h"
#include "platform/Formato.h"
#include "platform/Istante.h"
#include "platform/Nominativo.h"
#include "platform/Testo.h"

namespace vel {
namespace {

// An instant to the whole second, in local time (taken from the instant: the doubled hour's
// second occurrence stays the second).
QDateTime alSecondo(const QDateTime &momento)
{
    return QDateTime::fromSecsSinceEpoch(momento.toSecsSinceEpoch()).toLocalTime();
}

} // namespace

QDateTime AdessoLibro() { return alSecondo(orologioLibro ? orologioLibro() : QDateTime::currentDateTime()); }

QString DataLibro(const QDate &data) { return data.toString(QStringLiteral("dd/MM/yyyy")); }

QString OraLibro(const QTime &ora) { return ora.toString(QStringLiteral("hh:mm:ss")); }

QDateTime MomentoLibro(const QString &data, const QString &ora)
{
    return IstanteDaOraLocale(QDate::fromString(data.trimmed(), QStringLiteral("dd/MM/yyyy")),
                              QTime::fromString(ora.trimmed(), QStringLiteral("hh:mm:ss")));
}

LibroQSO::LibroQSO(Database &db, const QDateTime &apertura) : m_db(&db), m_apertura(alSecondo(apertura)) {}

QString LibroQSO::Didascalia(const QDateTime &apertura)
{
    const QString giorno = localeItaliano().toString(apertura.date(), QStringLiteral("dddd - dd/MM/yyyy"));
    return QStringLiteral("Book di nominativi in QSO   ") + maiuscolo(giorno) + QStringLiteral(" Ore : ")
        + OraLibro(apertura.time());
}

QString LibroQSO::Normalizza(const QString &testo) { return NormalizzaNominativo(testo); }

QString LibroQSO::MessaggioNonNominativo(const QString &testo)
{
    return QStringLiteral("\"%1\" non è un nominativo: sono ammesse lettere, cifre e \"/\", al massimo %2 caratteri "
                          "(per esempio IK3HQD o IK3HQD/P).")
        .arg(Normalizza(testo))
        .arg(LunghezzaMassimaNominativo);
}

bool LibroQSO::inArchivio(const QString &nominativo) const
{
    const QString base = NominativoBase(Normalizza(nominativo));
    return !base.isEmpty()
        && m_db->valore(QStringLiteral("SELECT count(*) FROM VELMORIN WHERE NOMINATIVO = ?"), {base}, Dialetto::SQLite)
                   .toInt()
            > 0;
}

bool LibroQSO::giaRegistrato(const QString &nominativo) const
{
    CompletaIstantiLibro(*m_db);
    return m_db->valore(QStringLiteral("SELECT count(*) FROM NominInQSO WHERE NOMINATIVO = ? AND IstanteUtc >= ?"),
                        {Normalizza(nominativo), TestoIstante(istanteApertura())}, Dialetto::SQLite)
               .toInt()
        > 0;
}

LibroQSO::Esito LibroQSO::registra(const QString &nominativo, const QDateTime &adesso)
{
    const QString n = Normalizza(nominativo);
    if (n.isEmpty())
        return Esito::Vuoto;
    if (!NominativoValido(n))
        return Esito::NonValido;
    if (giaRegistrato(n))
        return Esito::Duplicato;
    // The one place an entry is written: its local texts and its instant.
    const QDateTime momento = alSecondo(adesso);
    m_db->esegui(QStringLiteral("INSERT INTO NominInQSO (NOMINATIVO, Data, Ora, IstanteUtc) VALUES (?, ?, ?, ?)"),
                 {n, DataLibro(momento.date()), OraLibro(momento.time()), TestoIstante(momento)}, Dialetto::SQLite);
    return Esito::Registrato;
}

ElencoLibro LibroQSO::elenco() const
{
    CompletaIstantiLibro(*m_db);
    const QString dove = QStringLiteral(" WHERE q.IstanteUtc >= ?");
    const QVariantList valori = {TestoIstante(istanteApertura())};
    ElencoLibro e;
    // Both statements read the same rows in the same order (nothing writes in between).
    e.rs = m_db->apriRecordset(
        QStringLiteral("SELECT q.Ora AS Orario, q.NOMINATIVO, v.COGNOME, v.NOME, v.INDIRIZZO, v.CAP, v.CITTA, v.PR, "
                       "v.PRECEDENTE, v.TEL, v.QRA, v.BBS, v.EMAIL, q.Data AS Data "
                       "FROM NominInQSO q LEFT JOIN VELMORIN v ON v.NOMINATIVO = nominativo_base(q.NOMINATIVO)")
            + dove + QStringLiteral(" ORDER BY q.velmorin_id"),
        valori, Dialetto::SQLite);
    auto st = m_db->prepara(QStringLiteral("SELECT q.velmorin_id FROM NominInQSO q") + dove
                            + QStringLiteral(" ORDER BY q.velmorin_id"));
    st.lega(valori);
    while (st.passo())
        e.righe.append(st.intero(0));
    return e;
}

void LibroQSO::elimina(qint64 riga)
{
    m_db->esegui(QStringLiteral("DELETE FROM NominInQSO WHERE velmorin_id = ?"), {riga}, Dialetto::SQLite);
}

} // namespace vel
