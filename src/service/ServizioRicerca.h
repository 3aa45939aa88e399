#pragma once
// The answers of the look-up service to the requests it accepts, without any network: the HamQTH
// XML interface (login, look-up), the record's page and the search form, the JSON form.
#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QUrlQuery>
#include <optional>

#include "service/Risposte.h"
#include "service/Sessioni.h"

namespace vel {

// Where the records come from: the archive, or a table in the tests.
class FonteSchede {
public:
    virtual ~FonteSchede() = default;
    // The record of a home callsign (any letter case); nullopt without one. DbError on failure.
    virtual std::optional<SchedaOM> cerca(const QString &nominativo) = 0;
    // The operator the pages measure distances from.
    virtual Stazione operatore() = 0;
};

// Settings "Servizio/Utente" and "Servizio/Password". An empty password lets any user and
// password log in.
struct Credenziali {
    QString utente;
    QString password;
};

struct RispostaServizio {
    int stato = 200;
    QByteArray tipo;     // Content-Type
    QByteArray corpo;
};

class ServizioRicerca {
public:
    explicit ServizioRicerca(FonteSchede &fonte, Credenziali credenziali = {}, int massimoSessioni = 1000);

    // The answer to a GET of a decoded path with its query:
    //   .../xml.php?u=USER&p=PASS                 HamQTH login: a session id
    //   .../xml.php?id=SESSION&callsign=CALL      HamQTH look-up: <search> or <error>
    //   /  and  /?call=CALL                       search form, the record's page
    //   /CALL                                     the record's page
    //   /api/CALL                                 the record as JSON
    RispostaServizio rispondi(const QString &percorso, const QUrlQuery &query);

    bool credenzialiValide(const QString &utente, const QString &password) const;
    Sessioni &sessioni() { return m_sessioni; }

private:
    RispostaServizio hamqth(const QUrlQuery &query);
    RispostaServizio pagina(const QString &testo);
    RispostaServizio json(const QString &testo);
    std::optional<SchedaOM> trova(const QString &testo, QString &richiesto);

    FonteSchede &m_fonte;
    Credenziali m_credenziali;
    Sessioni m_sessioni;
};

// The URL of a request target ("/xml.php?id=..."), decoded the way the HTTP library decodes the
// request line (path in tolerant mode, query as sent).
QUrl UrlDelBersaglio(const QByteArray &bersaglio);

} // namespace vel
