/*
 * Exports the book's entries as ADIF text. VociAdif (or VociAdifDelleDate) reads them from
 * NominInQSO joined with the callbook. TestoAdif turns them into a header and one record per
 * entry, and ScriviFileAdif saves the bytes. CampoAdif and GridsquareAdif build and check single
 * fields, and LocatorOperatore fetches the operator's own locator for MY_GRIDSQUARE.
 */
#include "qsobook/Adif.h"

#include <QRegularExpression>
#include <QSaveFile>

#include "archive/Database.h"
#include "platform/Formato.h"
#include "platform/Istante.h"
#include "platform/Nominativo.h"
#include "qsobook/CompletaLog.h"
#include "qsobook/LibroQSO.h"
#include "qsobook/LogAdif.h"

namespace vel {
namespace {

QString versione()
{
    return QStringLiteral("%1.%2.%3")
        .arg(VELMORIN_VERSIONE_MAGGIORE)
        .arg(VELMORIN_VERSIONE_MINORE)
        .arg(VELMORIN_VERSIONE_REVISIONE);
}

} // namespace

QByteArray CampoAdif(const char *nome, const QString &valore)
{
    // An empty field is an empty array; TestoAdif drops such fields before joining.
    if (valore.isEmpty())
        return QByteArray();
    const QByteArray dati = valore.toUtf8();
    // The length counts UTF-8 bytes, not characters: "Nicolò" is 6 characters but 7 bytes, giving
    // "<NAME:7>Nicolò".
    return '<' + QByteArray(nome) + ':' + QByteArray::number(dati.size()) + '>' + dati;
}

QString GridsquareAdif(const QString &locator)
{
    // Field letters A-R, then optional square digits, subsquare letters A-X and extended digits: "
    // jn45ab " becomes "JN45AB", "JN4" gives empty.
    static const QRegularExpression valido(QStringLiteral("^[A-R]{2}([0-9]{2}([A-X]{2}([0-9]{2})?)?)?$"));
    const QString l = locator.trimmed().toUpper();
    return valido.match(l).hasMatch() ? l : QString();
}

QByteArray TestoAdif(const QVector<VoceAdif> &voci, const QDateTime &creato, const QString &operatore,
                     const QString &locatorOperatore)
{
    // The header line shows creato in local Italian form, while CREATED_TIMESTAMP carries the same
    // moment in UTC.
    const QDateTime creatoUtc = creato.toUTC();
    QByteArray t;
    // The header starts with text, never with '<'.
    t += QStringLiteral("VELMORIN - book dei nominativi in QSO, %1 QSO esportati il %2\n")
             .arg(voci.size())
             .arg(localeItaliano().toString(creato, QStringLiteral("dd/MM/yyyy hh:mm:ss")))
             .toUtf8();
    t += CampoAdif("ADIF_VER", QStringLiteral("3.1.4")) + '\n';
    t += CampoAdif("PROGRAMID", QStringLiteral("VELMORIN")) + '\n';
    t += CampoAdif("PROGRAMVERSION", versione()) + '\n';
    t += CampoAdif("CREATED_TIMESTAMP", creatoUtc.toString(QStringLiteral("yyyyMMdd hhmmss"))) + '\n';
    t += "<EOH>\n\n";
    const QString stazione = NormalizzaNominativo(operatore);
    const QString mioLocator = GridsquareAdif(locatorOperatore);
    for (const VoceAdif &v : voci) {
        const QDateTime utc = v.utc.toUTC();
        const QString call = NormalizzaNominativo(v.nominativo);
        const EntitaDxcc entita = EntitaDelNominativo(call);
        // QTH, GRIDSQUARE and STATE are added only when the worked callsign equals its own base.
        const bool aCasa = call == NominativoBase(call);
        const ModoAdif modo = ModoAdifDi(v.modo);
        QByteArrayList campi;
        campi << CoppiaCampiAdif("CALL", call) << CampoAdif("QSO_DATE", utc.toString(QStringLiteral("yyyyMMdd")))
              << CampoAdif("TIME_ON", utc.toString(QStringLiteral("hhmmss"))) << CampoAdif("BAND", NormalizzaBanda(v.banda))
              << CampoAdif("MODE", modo.modo) << CampoAdif("SUBMODE", modo.sottomodo)
              << CoppiaCampiAdif("RST_SENT", NormalizzaRst(v.rst)) << CoppiaCampiAdif("NAME", v.nome.simplified());
        if (aCasa)
            campi << CoppiaCampiAdif("QTH", v.qth.simplified()) << CampoAdif("GRIDSQUARE", GridsquareAdif(v.locator))
                  << CampoAdif("STATE", StatoAdif(v.provincia, entita.dxcc));
        // DXCC and COUNTRY are left out when the entity number is 0.
        if (entita.dxcc != 0)
            campi << CampoAdif("DXCC", QString::number(entita.dxcc)) << CoppiaCampiAdif("COUNTRY", entita.nome);
        campi << CoppiaCampiAdif("STATION_CALLSIGN", stazione) << CoppiaCampiAdif("OPERATOR", stazione)
              << CampoAdif("MY_GRIDSQUARE", mioLocator);
        // Empty fields are removed so the join leaves single spaces, e.g. "<CALL:...>
        // <QSO_DATE:8>... <EOR>".
        campi.removeAll(QByteArray());
        t += campi.join(' ') + " <EOR>\n";
    }
    return t;
}

QString LocatorOperatore(Database &db, const QString &operatore)
{
    const QString base = NominativoBase(NormalizzaNominativo(operatore));
    // No usable callsign: no query, empty locator.
    if (base.isEmpty())
        return QString();
    return GridsquareAdif(
        db.valore(QStringLiteral("SELECT QRA FROM VELMORIN WHERE NOMINATIVO = ?"), {base}, Dialetto::SQLite).toString());
}

namespace {

// A bound of the range as an instant: a local date and time as the book's texts are read.
QDateTime istanteLimite(const QDateTime &limite)
{
    if (!limite.isValid())
        return QDateTime();
    // Local-time bounds go through IstanteDaOraLocale, as the book's local texts do; other bounds
    // are converted to UTC.
    return limite.timeSpec() == Qt::LocalTime ? IstanteDaOraLocale(limite.date(), limite.time()) : limite.toUTC();
}

} // namespace

QVector<VoceAdif> VociAdif(Database &db, const QDateTime &da, const QDateTime &a)
{
    const QDateTime dal = istanteLimite(da), al = istanteLimite(a);
    // The range is asked of the stored instants; an entry without one is judged once read.
    QString sql = QStringLiteral("SELECT q.NOMINATIVO, q.Data, q.Ora, q.IstanteUtc, v.NOME, v.COGNOME, v.CITTA, v.QRA, v.PR, "
                                 "q.Banda, q.Modo, q.RST "
                                 "FROM NominInQSO q LEFT JOIN VELMORIN v ON v.NOMINATIVO = nominativo_base(q.NOMINATIVO) "
                                 "WHERE 1 = 1");
    QVariantList valori;
    if (dal.isValid()) {
        // Rows with no stored instant pass the SQL filter and are judged below once their instant
        // is computed from Data and Ora.
        sql += QStringLiteral(" AND (q.IstanteUtc IS NULL OR q.IstanteUtc >= ?)");
        valori << TestoIstante(dal);
    }
    if (al.isValid()) {
        sql += QStringLiteral(" AND (q.IstanteUtc IS NULL OR q.IstanteUtc <= ?)");
        valori << TestoIstante(al);
    }
    sql += QStringLiteral(" ORDER BY q.velmorin_id");
    QVector<VoceAdif> voci;
    Statement st = db.prepara(sql);
    st.lega(valori);
    while (st.passo()) {
        VoceAdif v;
        v.nominativo = st.colonna(0).toString();
        // Without IstanteUtc the instant comes from the local Data and Ora texts; otherwise the
        // stored text is parsed.
        v.utc = st.colonna(3).isNull() ? MomentoLibro(st.colonna(1).toString(), st.colonna(2).toString())
                                       : LeggiIstante(st.colonna(3).toString());
        // Drops blank callsigns and unreadable instants, and applies the range to rows the query
        // let through with a null IstanteUtc.
        if (v.nominativo.trimmed().isEmpty() || !v.utc.isValid() || (dal.isValid() && v.utc < dal)
            || (al.isValid() && v.utc > al))
            continue;
        // simplified() removes the joining space when a part is missing; a missing callbook row
        // gives an empty name.
        v.nome = QString(st.colonna(4).toString() + QLatin1Char(' ') + st.colonna(5).toString()).simplified();
        v.qth = st.colonna(6).toString().simplified();
        v.locator = st.colonna(7).toString();
        v.provincia = st.colonna(8).toString().trimmed();
        v.banda = st.colonna(9).toString();
        v.modo = st.colonna(10).toString();
        v.rst = st.colonna(11).toString();
        voci.append(v);
    }
    return voci;
}

QVector<VoceAdif> VociAdifDelleDate(Database &db, const QDate &dal, const QDate &al)
{
    // instants are whole seconds: the last second of the day closes it
    return VociAdif(db, dal.isValid() ? QDateTime(dal, QTime(0, 0), Qt::UTC) : QDateTime(),
                    al.isValid() ? QDateTime(al, QTime(23, 59, 59), Qt::UTC) : QDateTime());
}

bool ScriviFileAdif(const QString &percorso, const QByteArray &testo, QString *errore)
{
    QSaveFile f(percorso);
    // QSaveFile replaces the target only on commit, so a failed or short write leaves any existing
    // file as it was.
    if (!f.open(QIODevice::WriteOnly) || f.write(testo) != testo.size() || !f.commit()) {
        if (errore)
            *errore = f.errorString();
        return false;
    }
    return true;
}

} // namespace vel
