// The searches of the main window from the command line: by field, by category list and the
// advanced search. They build and open the same query the windows do and print its rows.
#include <cstdio>
#include <sqlcipher/sqlite3.h>

#include "archive/Database.h"
#include "search/Ricerca.h"
#include "tool/Comandi.h"
#include "tool/SelezioneRicerca.h"

namespace vel::tool {
namespace {

const char *const UsoCerca = "cerca ARCHIVIO CAMPO VALORE";
const char *const UsoCategoria = "categoria ARCHIVIO N";
const char *const UsoAvanzata = "avanzata ARCHIVIO CAMPO=VALORE [AND|OR CAMPO=VALORE]...";

// Opens the archive, runs the search ordered by callsign and prints its rows: one a line,
// the twelve columns separated by tabs (Null empty). No row: the not-found message, status 1.
int esegui(Contesto &ctx, const QString &archivio, const Ricerca &ricerca)
{
    return ConArchivio(ctx, archivio, [&ctx, &ricerca](Database &db) {
        // The rows are printed as they are read, in one pass over the archive; the bytes of each
        // value go out as the archive holds them (UTF-8).
        QByteArray uscita;
        const auto stampa = [&uscita](const Statement &st) {
            sqlite3_stmt *s = st.handle();
            const int colonne = sqlite3_column_count(s);
            for (int i = 0; i < colonne; ++i) {
                if (i > 0)
                    uscita += '\t';
                if (const unsigned char *testo = sqlite3_column_text(s, i))
                    uscita.append(reinterpret_cast<const char *>(testo), sqlite3_column_bytes(s, i));
            }
            uscita += '\n';
            if (uscita.size() >= 1 << 16) {
                std::fwrite(uscita.constData(), 1, static_cast<size_t>(uscita.size()), stdout);
                uscita.clear();
            }
        };
        const int righe = ScorriSelezione(db, ConOrdine(ricerca.query, QStringLiteral("NOMINATIVO")), stampa);
        ctx.out.flush();
        std::fwrite(uscita.constData(), 1, static_cast<size_t>(uscita.size()), stdout);
        std::fflush(stdout);
        if (righe == 0) {
            ctx.err << MessaggioNonInArchivio(ricerca.descrizione).replace(QLatin1Char('\r'), QLatin1Char('\n'))
                    << Qt::endl;
            return 1;
        }
        return 0;
    });
}

int cerca(Contesto &ctx)
{
    if (ctx.argomenti.size() != 3)
        return Uso(ctx, UsoCerca);
    QString motivo;
    const std::optional<Ricerca> ricerca = RicercaDaCampo(ctx.argomenti.at(1), ctx.argomenti.at(2), motivo);
    if (!ricerca)
        return Uso(ctx, UsoCerca, motivo);
    return esegui(ctx, ctx.argomenti.at(0), *ricerca);
}

int categoria(Contesto &ctx)
{
    if (ctx.argomenti.size() != 2)
        return Uso(ctx, UsoCategoria);
    QString motivo;
    const std::optional<Ricerca> ricerca = RicercaDaCategoria(ctx.argomenti.at(1), motivo);
    if (!ricerca)
        return Uso(ctx, UsoCategoria, motivo);
    return esegui(ctx, ctx.argomenti.at(0), *ricerca);
}

int avanzata(Contesto &ctx)
{
    if (ctx.argomenti.size() < 2)
        return Uso(ctx, UsoAvanzata);
    std::array<CriterioAvanzato, RigheRicercaAvanzata> criteri;
    int ultima = -1;
    QString connettore;
    for (int i = 1; i < ctx.argomenti.size(); ++i) {
        const QString &a = ctx.argomenti.at(i);
        const bool attesoCriterio = i % 2 == 1;
        if (!attesoCriterio) {
            if (a.compare(QLatin1String("AND"), Qt::CaseInsensitive) != 0
                && a.compare(QLatin1String("OR"), Qt::CaseInsensitive) != 0)
                return Uso(ctx, UsoAvanzata, QStringLiteral("Atteso AND o OR: ") + a);
            connettore = a.toUpper();
            continue;
        }
        const qsizetype uguale = a.indexOf(QLatin1Char('='));
        const int riga = uguale > 0 ? IndiceAvanzato(a.left(uguale)) : -1;
        if (riga < 0)
            return Uso(ctx, UsoAvanzata,
                       QStringLiteral("Atteso CAMPO=VALORE con CAMPO tra NOMINATIVO COGNOME NOME CAP CITTA PR EMAIL: ")
                           + a);
        if (riga <= ultima)
            return Uso(ctx, UsoAvanzata, QStringLiteral("I campi vanno nell'ordine della finestra, una volta sola: ") + a);
        const QString valore = a.mid(uguale + 1);
        const RigaAvanzata &r = RigheAvanzate().at(static_cast<size_t>(riga));
        if (valore.size() > r.maxChar)
            return Uso(ctx, UsoAvanzata, TroppoLungo(r.campo, r.maxChar));
        criteri.at(static_cast<size_t>(riga)) = CriterioAvanzato{valore, connettore.isEmpty() ? QStringLiteral("AND") : connettore};
        ultima = riga;
    }
    if (ctx.argomenti.size() % 2 != 0)
        return Uso(ctx, UsoAvanzata, QStringLiteral("Manca il criterio dopo ") + ctx.argomenti.last());
    const std::optional<Ricerca> ricerca = RicercaAvanzata(criteri);
    if (!ricerca)
        return Uso(ctx, UsoAvanzata, QStringLiteral("Nessun criterio: ogni VALORE è vuoto."));
    return esegui(ctx, ctx.argomenti.at(0), *ricerca);
}

const RegistraComando registraCerca("cerca", UsoCerca, cerca);
const RegistraComando registraCategoria("categoria", UsoCategoria, categoria);
const RegistraComando registraAvanzata("avanzata", UsoAvanzata, avanzata);

} // namespace
} // namespace vel::tool
