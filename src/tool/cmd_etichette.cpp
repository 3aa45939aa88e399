// Address labels from the command line: the records of a search (the same selection as the
// search commands) as a PDF of label sheets.
#include "archive/Database.h"
#include "platform/FileUscita.h"
#include "records/Etichette.h"
#include "search/Ricerca.h"
#include "tool/Comandi.h"
#include "tool/ComandiGrafici.h"
#include "tool/SelezioneRicerca.h"

namespace vel::tool {
namespace {

int uso(Contesto &ctx, const QString &motivo = QString()) { return Uso(ctx, UsoEtichette, motivo); }

// a[0] is the archive and a[1] the output PDF; options start at index 2 and may come in any order.
int etichette(Contesto &ctx)
{
    const QStringList &a = ctx.argomenti;
    if (a.size() < 2)
        return uso(ctx);
    // With no --foglio, the first sheet of FogliEtichette is used.
    const FoglioEtichette *foglio = &FogliEtichette().first();
    int prima = 1;
    std::optional<Ricerca> ricerca;
    for (int i = 2; i < a.size(); ++i) {
        const QString &opzione = a.at(i);
        // resto counts the arguments after the option; an option without enough values falls
        // through to "Argomento inatteso".
        const int resto = static_cast<int>(a.size()) - i - 1;
        if (opzione == QLatin1String("--foglio") && resto >= 1) {
            foglio = FoglioPerCodice(a.at(++i));
            if (!foglio)
                return uso(ctx, QStringLiteral("Foglio sconosciuto: %1 (fogli: 3x8 2x7)").arg(a.at(i)));
        } else if (opzione == QLatin1String("--prima") && resto >= 1) {
            bool ok = false;
            prima = a.at(++i).toInt(&ok);
            if (!ok || prima < 1)
                return uso(ctx, QStringLiteral("--prima vuole la posizione della prima etichetta, da 1: ") + a.at(i));
        } else if (opzione == QLatin1String("--cerca") && resto >= 2 && !ricerca) {
            QString motivo;
            ricerca = RicercaDaCampo(a.at(i + 1), a.at(i + 2), motivo);
            if (!ricerca)
                return uso(ctx, motivo);
            i += 2;
        } else if (opzione == QLatin1String("--categoria") && resto >= 1 && !ricerca) {
            QString motivo;
            ricerca = RicercaDaCategoria(a.at(++i), motivo);
            if (!ricerca)
                return uso(ctx, motivo);
        } else {
            return uso(ctx, QStringLiteral("Argomento inatteso: ") + opzione);
        }
    }
    if (!ricerca)
        return uso(ctx, QStringLiteral("Manca la selezione: --cerca CAMPO VALORE oppure --categoria N"));
    // Checked after all options, so --prima is compared with the final sheet whichever of the two
    // comes first.
    if (prima > foglio->perFoglio())
        return uso(ctx, QStringLiteral("Il foglio %1 ha %2 etichette: --prima %3").arg(foglio->codice).arg(foglio->perFoglio()).arg(prima));
    // Refuses to write the PDF over the archive it reads.
    if (const int rifiuto = RifiutaUscita(ctx, a.at(1), {a.at(0)}))
        return rifiuto;
    return ConArchivio(ctx, a.at(0), [&](Database &db) {
        RaccoltaEtichette raccolta;
        // Rows come in callsign order; the seven columns go to EtichettaDi in query order, and a
        // row without an address is counted and its first column recorded.
        const int righe = ScorriSelezione(db, ConOrdine(ricerca->query, QStringLiteral("NOMINATIVO")), [&raccolta](const Statement &st) {
            const auto testo = [&st](int i) { return st.colonna(i).toString(); };
            if (const auto e = EtichettaDi(testo(0), testo(1), testo(2), testo(3), testo(4), testo(5), testo(6))) {
                raccolta.etichette.append(*e);
            } else {
                ++raccolta.senzaIndirizzo;
                raccolta.saltati << testo(0).simplified();
            }
        });
        if (righe == 0) {
            // The message's carriage returns become newlines for the terminal.
            ctx.err << MessaggioNonInArchivio(ricerca->descrizione).replace(QLatin1Char('\r'), QLatin1Char('\n'))
                    << Qt::endl;
            return 1;
        }
        const auto saltati = [&raccolta] {
            return raccolta.saltati.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(ElencoSaltati(raccolta.saltati));
        };
        // When no record has an address, no file is written and the status is 1.
        if (raccolta.etichette.isEmpty()) {
            ctx.err << "Nessuno dei nominativi ha un indirizzo: nessuna etichetta, nessun file scritto." << Qt::endl;
            ctx.err << "Senza indirizzo: " << raccolta.senzaIndirizzo << saltati() << Qt::endl;
            return 1;
        }
        QString errore;
        if (!ScriviEtichettePdf(a.at(1), *foglio, raccolta.etichette, prima, &errore)) {
            ctx.err << "Non posso scrivere " << a.at(1) << ": " << errore << Qt::endl;
            return 1;
        }
        ctx.out << "Etichette: " << raccolta.etichette.size() << Qt::endl;
        ctx.out << "Senza indirizzo: " << raccolta.senzaIndirizzo << saltati() << Qt::endl;
        // The number of sheets depends on both the label count and the starting position.
        ctx.out << "Fogli: " << FogliNecessari(*foglio, static_cast<int>(raccolta.etichette.size()), prima) << Qt::endl;
        return 0;
    });
}

// Registered as graphical, because it draws PDF pages.
const RegistraComando registraEtichette("etichette", UsoEtichette, etichette, true);

} // namespace
} // namespace vel::tool
