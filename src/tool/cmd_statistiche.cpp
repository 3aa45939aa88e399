// The statistics from the command line: the main ones as the statistics window shows them,
// one particular statistic as its grid shows it.
#include "archive/Database.h"
#include "archive/Recordset.h"
#include "stats/Statistiche.h"
#include "tool/Comandi.h"

namespace vel::tool {
namespace {

const char *const UsoStatistiche = "statistiche ARCHIVIO";
const char *const UsoStatistica = "statistica ARCHIVIO NUMSEQ";

// Title, then description TAB number TAB percentage, one main statistic a line. A stored query
// that fails is reported on stderr (status 1); the other rows are printed all the same.
int statistiche(Contesto &ctx)
{
    if (ctx.argomenti.size() != 1)
        return Uso(ctx, UsoStatistiche);
    return ConArchivio(ctx, ctx.argomenti.at(0), [&ctx](Database &db) {
        const qint32 totale = ContaNominativi(db);
        const EsitoStatistiche esito = CalcolaStatistiche(db, StatisticheMain(db), totale, true);
        ctx.out << TitoloStatistiche(totale) << '\n';
        for (const VoceStatistica &v : esito.voci)
            ctx.out << v.descrizione << '\t' << v.numero << '\t' << v.percentuale << '\n';
        ctx.out.flush();
        for (const QString &errore : esito.errori)
            ctx.err << QString(errore).replace(QLatin1Char('\r'), QLatin1Char('\n')) << Qt::endl;
        return esito.errori.isEmpty() ? 0 : 1;
    });
}

// The rows of one particular statistic, fields separated by tabs (no header).
int statistica(Contesto &ctx)
{
    if (ctx.argomenti.size() != 2)
        return Uso(ctx, UsoStatistica);
    bool ok = false;
    const int numSeq = ctx.argomenti.at(1).toInt(&ok);
    if (!ok)
        return Uso(ctx, UsoStatistica, QStringLiteral("NUMSEQ deve essere un numero: ") + ctx.argomenti.at(1));
    return ConArchivio(ctx, ctx.argomenti.at(0), [&ctx, numSeq](Database &db) {
        for (const QueryStatistica &s : StatisticheParticolari(db)) {
            if (s.numSeq != numSeq)
                continue;
            try {
                const auto rs = ApriStatistica(db, s.sql);
                for (const QStringList &riga : RigheStatistica(*rs))
                    ctx.out << riga.join(QLatin1Char('\t')) << '\n';
                ctx.out.flush();
                if (rs->troncato()) {
                    ctx.err << MessaggioLimiteStatistica(s.descrizione, *rs) << Qt::endl;
                    return 1;
                }
                return 0;
            } catch (const ErroreMotore &e) {
                ctx.err << QString(MessaggioErroreStatistica(s.descrizione, e)).replace(QLatin1Char('\r'), QLatin1Char('\n'))
                        << Qt::endl;
                return 1;
            }
        }
        ctx.err << "Nessuna statistica particolare con NumSeq " << numSeq << "." << Qt::endl;
        return 1;
    });
}

const RegistraComando registraStatistiche("statistiche", UsoStatistiche, statistiche);
const RegistraComando registraStatistica("statistica", UsoStatistica, statistica);

} // namespace
} // namespace vel::tool
