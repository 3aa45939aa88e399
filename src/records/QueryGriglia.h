#pragma once
// The statement behind a results grid: the query a search handed it, the filter conditions the
// user added one at a time and the order, composed into one SELECT with bound values.
//
//     base   SELECT ... From VELMORIN WHERE (VELMORIN.PR = ?)          ['RM']
//     filter CITTA = ROMA                                             ['ROMA']
//     order  COGNOME Desc
//  gives     SELECT ... From VELMORIN WHERE (VELMORIN.PR = ?) AND VELMORIN.CITTA = ? ORDER BY VELMORIN.COGNOME Desc;
//
// A base without WHERE takes the filter as its WHERE; a base whose condition holds a top-level
// OR is bracketed first, so that the filter narrows the whole of it: WHERE (A OR B) AND C.
#include <QString>
#include <QVector>
#include <optional>

#include "archive/QueryParametrica.h"

namespace vel {

// One condition of a grid's filter.
struct CondizioneFiltro {
    QString campo;         // field name as the archive knows it (QRA, never LOCATOR)
    QString valore;        // as the user typed it; a value with '*' is compared with Like
    QString descrizione;   // what the condition added to the window caption: ", CITTA = ROMA"

    bool operator==(const CondizioneFiltro &) const = default;
};

class QueryGriglia {
public:
    // The handed query, without its closing ';' and trailing blanks.
    void impostaQuery(const QueryParametrica &query);
    bool haQuery() const { return !m_base.sql.isEmpty(); }
    const QueryParametrica &base() const { return m_base; }

    // No filter, order by callsign.
    void inizializza();

    // Appends a condition field = value (field Like pattern for a value with '*').
    const CondizioneFiltro &aggiungiFiltro(const QString &campo, const QString &valore);
    // Takes back the last condition; nothing when there is none.
    std::optional<CondizioneFiltro> annullaUltimoFiltro();
    const QVector<CondizioneFiltro> &filtro() const { return m_filtro; }
    bool filtroAttivo() const { return !m_filtro.isEmpty(); }

    // The ORDER BY term after "VELMORIN.": NOMINATIVO, COGNOME Desc, [CITTA], [CITTA] desc.
    QString ordinamento() const { return m_ordinamento; }
    void impostaOrdinamento(const QString &termine) { m_ordinamento = termine; }
    static QString ordinePerCampo(const QString &campo, bool discendente);
    static QString ordinePerIntestazione(const QString &campo, bool discendente);

    // The whole statement, Jet dialect, with its values.
    QueryParametrica composta() const;

    bool operator==(const QueryGriglia &) const = default;

private:
    QueryParametrica m_base;
    QVector<CondizioneFiltro> m_filtro;
    QString m_ordinamento = QStringLiteral("NOMINATIVO");
};

// The caption description of a filter condition: ", " + field + " = " + value (" = " for
// patterns too).
QString DescrizioneFiltro(const QString &campo, const QString &valore);

// The caption without the description a condition added at its end (unchanged when it does not
// end with it).
QString TogliDescrizione(const QString &didascalia, const QString &descrizione);

// Position of the top-level WHERE of a SELECT (outside literals, brackets and parentheses), -1
// when it has none.
int PosizioneWhere(const QString &sql);

// True when a condition joins its terms with OR at its top level.
bool HaOrInCima(const QString &condizione);

} // namespace vel
