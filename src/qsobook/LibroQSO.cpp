#include "qsobook/LibroQSO.h"

#include <QTimeZone>

#include "archive/Database.h"
#include "archive/Recordset.h"
#include "platform/Formato.h"
#include "platform/Testo.h"

namespace vel {

QDateTime AdessoLibro()
{
    QDateTime adesso = orologioLibro ? orologioLibro() : QDateTime::currentDateTime();
    const QTime t = adesso.time();
    adesso.setTime(QTime(t.hour(), t.minute(), t.second()));
    return adesso;
}

QString DataLibro(const QDate &data) { return data.toString(QStringLiteral("dd/MM/yyyy")); }

QString OraLibro(const QTime &ora) { return ora.toString(QStringLiteral("hh:mm:ss")); }

QString EspressioneMomento(const QString &tabella)
{
    return QStringLiteral("(substr(%1.Data, 7, 4) || substr(%1.Data, 4, 2) || substr(%1.Data, 1, 2) || %1.Ora)")
        .arg(tabella);
}

QString ChiaveMomento(const QDateTime &momento)
{
    return momento.date().toString(QStringLiteral("yyyyMMdd")) + OraLibro(momento.time());
}

QDateTime MomentoLibro(const QString &data, const QString &ora)
{
    const QDate d = QDate::fromString(data.trimmed(), QStringLiteral("dd/MM/yyyy"));
    const QTime t = QTime::fromString(ora.trimmed(), QStringLiteral("hh:mm:ss"));
    if (!d.isValid() || !t.isValid())
        return QDateTime();
    const QDateTime momento(d, t);
    if (momento.isValid())
        return momento;
    // A time the clock skipped when summer time began (02:30 of that Sunday): an entry typed or
    // recorded under another zone. It is read with the offset in force just before the change,
    // never dropped.
    return QDateTime(d, t, QTimeZone(QDateTime(d.addDays(-1), t).offsetFromUtc()));
}

LibroQSO::LibroQSO(Database &db, const QDateTime &apertura) : m_db(db), m_apertura(apertura)
{
    const QTime t = apertura.time();
    m_apertura.setTime(QTime(t.hour(), t.minute(), t.second()));
}

QString LibroQSO::Didascalia(const QDateTime &apertura)
{
    const QString giorno = localeItaliano().toString(apertura.date(), QStringLiteral("dddd - dd/MM/yyyy"));
    return QStringLiteral("Book di nominativi in QSO   ") + maiuscolo(giorno) + QStringLiteral(" Ore : ")
        + OraLibro(apertura.time());
}

QString LibroQSO::Normalizza(const QString &testo) { return maiuscolo(testo.trimmed()); }

bool LibroQSO::inArchivio(const QString &nominativo) const
{
    return m_db.valore(QStringLiteral("SELECT count(*) FROM VELMORIN WHERE NOMINATIVO = ?"), {Normalizza(nominativo)},
                       Dialetto::SQLite)
               .toInt()
        > 0;
}

bool LibroQSO::giaRegistrato(const QString &nominativo) const
{
    return m_db.valore(QStringLiteral("SELECT count(*) FROM NominInQSO q WHERE q.NOMINATIVO = ? AND ")
                           + EspressioneMomento(QStringLiteral("q")) + QStringLiteral(" >= ?"),
                       {Normalizza(nominativo), ChiaveMomento(m_apertura)}, Dialetto::SQLite)
               .toInt()
        > 0;
}

LibroQSO::Esito LibroQSO::registra(const QString &nominativo, const QDateTime &adesso)
{
    const QString n = Normalizza(nominativo);
    if (n.isEmpty())
        return Esito::Vuoto;
    if (giaRegistrato(n))
        return Esito::Duplicato;
    m_db.esegui(QStringLiteral("INSERT INTO NominInQSO (NOMINATIVO, Data, Ora) VALUES (?, ?, ?)"),
                {n, DataLibro(adesso.date()), OraLibro(adesso.time())}, Dialetto::SQLite);
    return Esito::Registrato;
}

ElencoLibro LibroQSO::elenco() const
{
    const QString dove = QStringLiteral(" WHERE ") + EspressioneMomento(QStringLiteral("q")) + QStringLiteral(" >= ?");
    const QVariantList valori = {ChiaveMomento(m_apertura)};
    ElencoLibro e;
    // Both statements read the same rows in the same order (nothing writes in between).
    e.rs = m_db.apriRecordset(
        QStringLiteral("SELECT q.Ora AS Orario, q.NOMINATIVO, v.COGNOME, v.NOME, v.INDIRIZZO, v.CAP, v.CITTA, v.PR, "
                       "v.PRECEDENTE, v.TEL, v.QRA, v.BBS, v.EMAIL, q.Data AS Data "
                       "FROM NominInQSO q LEFT JOIN VELMORIN v ON v.NOMINATIVO = q.NOMINATIVO")
            + dove + QStringLiteral(" ORDER BY q.velmorin_id"),
        valori, Dialetto::SQLite);
    auto st = m_db.prepara(QStringLiteral("SELECT q.velmorin_id FROM NominInQSO q") + dove
                           + QStringLiteral(" ORDER BY q.velmorin_id"));
    st.lega(valori);
    while (st.passo())
        e.righe.append(st.intero(0));
    return e;
}

void LibroQSO::elimina(qint64 riga)
{
    m_db.esegui(QStringLiteral("DELETE FROM NominInQSO WHERE velmorin_id = ?"), {riga}, Dialetto::SQLite);
}

} // namespace vel
