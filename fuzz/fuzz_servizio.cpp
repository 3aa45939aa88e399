// The look-up service's handling of a request on arbitrary bytes: the head examined in pieces of
// any size (the first input byte chooses the size), then, for a head it lets through, the answer
// the service builds (routing, session, look-up, escaping, the HTTP answer). The target "id=@"
// stands for a live session, so that look-ups are reached too.
#include <QUrl>
#include <QUrlQuery>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "service/RichiestaHttp.h"
#include "service/Risposte.h"
#include "service/ServizioRicerca.h"

namespace {

class FonteProva : public vel::FonteSchede {
public:
    std::optional<vel::SchedaOM> cerca(const QString &nominativo) override
    {
        if (nominativo == QLatin1String("IK3HQD"))
            return vel::SchedaOM{nominativo, QStringLiteral("ROSSI & <FIGLI>"), QStringLiteral("NICOLÒ \"GIGI\""),
                                 QStringLiteral("VIA DELL'ORTO 1\x01"), QStringLiteral("35100"), QStringLiteral("PADOVA"),
                                 QStringLiteral("PD"), {}, QStringLiteral("049 1"), QStringLiteral("JN55VJ"), {},
                                 QStringLiteral("a@b.it")};
        if (nominativo == QLatin1String("T77XYZ"))
            return vel::SchedaOM{nominativo, {}, {}, {}, {}, {}, {}, {}, {}, QStringLiteral("ZZ99"), {}, {}};
        return std::nullopt;
    }
    vel::Stazione operatore() override { return {QStringLiteral("IZ0OPE"), QStringLiteral("JN61FV")}; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dati, size_t quanti)
{
    static FonteProva fonte;
    static vel::ServizioRicerca servizio(fonte, vel::Credenziali{QStringLiteral("u"), QStringLiteral("p")}, 8);
    static QByteArray sessione;
    if (quanti == 0)
        return 0;
    const size_t pezzo = 1 + dati[0] % 97;
    const char *testo = reinterpret_cast<const char *>(dati + 1);
    const size_t n = quanti - 1;
    vel::EsameRichiesta esame;
    for (size_t i = 0; i < n && esame.esito() == vel::EsameRichiesta::Esito::Incompleta; i += pezzo)
        esame.aggiungi(testo + i, static_cast<qsizetype>(std::min(pezzo, n - i)));
    if (esame.esito() == vel::EsameRichiesta::Esito::Rifiutata) {
        if (esame.rifiuto().stato < 400 || esame.rifiuto().testo.isEmpty())
            std::abort();
        return 0;
    }
    if (esame.esito() != vel::EsameRichiesta::Esito::Completa)
        return 0;
    const vel::TestaRichiesta &testa = esame.testa();
    if (testa.metodo != "GET" || !testa.bersaglio.startsWith('/') || testa.bersaglio.size() > vel::MassimaRigaRichiesta)
        std::abort();
    if (!servizio.sessioni().usa(QString::fromLatin1(sessione)))
        sessione = servizio.sessioni().nuova().toLatin1();
    QByteArray bersaglio = testa.bersaglio;
    bersaglio.replace("id=@", QByteArray("id=" + sessione));
    const QUrl url = vel::UrlDelBersaglio(bersaglio);
    const vel::RispostaServizio r = servizio.rispondi(url.path(), QUrlQuery(url.query()));
    const QByteArray risposta = vel::RispostaHttp(r.stato, r.tipo, r.corpo, testa.chiudi);
    // a record's text never leaves unescaped in XML and HTML, nor with a control character
    if ((!r.tipo.startsWith("application/json") && r.corpo.contains("<FIGLI>")) || r.corpo.contains('\x01'))
        std::abort();
    if (!risposta.startsWith("HTTP/1.1 ") || !risposta.endsWith(r.corpo))
        std::abort();
    return 0;
}
