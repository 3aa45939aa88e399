#pragma once
// What the look-up service answers, as bytes: the HamQTH XML of logging programs, the record's
// page in Italian, its JSON form, and the HTTP answer that carries them (status line, headers and
// body in one piece, so that a client reading the raw bytes once gets all of it).
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace vel {

// One callbook record: the twelve columns.
struct SchedaOM {
    QString nominativo, cognome, nome, indirizzo, cap, citta, pr, precedente, tel, qra, bbs, email;
};

// The texts a HamQTH client compares word for word.
inline const QString ErroreSessione = QStringLiteral("Session does not exist or expired");
inline const QString ErroreCredenziali = QStringLiteral("Wrong user name or password");
inline const QString ErroreNonTrovato = QStringLiteral("Callsign not found");

// Text for element content: '&', '<' and '>' escaped; control characters, which XML cannot
// carry, left out. Apostrophes, quotes and accented letters go as they are (UTF-8): some
// clients show the text without decoding any entity.
QString TestoXml(const QString &testo);
// Text for HTML content and attribute values.
QString TestoHtml(const QString &testo);

QByteArray XmlSessione(const QString &idSessione);
QByteArray XmlErrore(const QString &errore);
// The <search> answer for a record; `richiesto` is the callsign as asked (a portable form gives
// the DXCC entity of where the station is). Empty fields are left out.
QByteArray XmlRicerca(const SchedaOM &s, const QString &richiesto);

// The operator the pages measure from: callsign and locator (either may be empty).
struct Stazione {
    QString nominativo;
    QString locator;
};

// The record's page: the twelve fields, the locator's position, distance and bearing from the
// operator, and the search form.
QByteArray PaginaScheda(const SchedaOM &s, const Stazione &operatore);
// The search form alone; with `cercato`, the page that says it is not in the callbook.
QByteArray PaginaRicerca(const QString &cercato = QString());
// A short page for a status other than 200.
QByteArray PaginaErrore(const QString &titolo, const QString &testo);

// The record as JSON: the twelve columns (null when empty), the DXCC entity, the locator's
// centre and the distance and bearing from the operator when both locators are valid.
QByteArray JsonScheda(const SchedaOM &s, const Stazione &operatore);
QByteArray JsonErrore(const QString &testo);

// A whole HTTP/1.1 answer: status line, Content-Type, Content-Length, Connection and the
// headers given, then the body.
QByteArray RispostaHttp(int stato, const QByteArray &tipo, const QByteArray &corpo, bool chiudi,
                        const QList<QPair<QByteArray, QByteArray>> &altre = {});
// The reason phrase of a status ("Not Found").
QByteArray FraseStato(int stato);

} // namespace vel
