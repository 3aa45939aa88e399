// The QSO book from the command line: its entries as an ADIF file for logging programs. --dal and
// --al are the dates of QSO_DATE, in UTC.
#include <QDate>

#include "archive/Database.h"
#include "startup/Utente.h"
#include "qsobook/Adif.h"
#include "tool/Comandi.h"

namespace vel::tool {
namespace {

// Usage line shown by the help listing and by every refusal in this file; it tells the user that
// both dates are read as UTC days.
const char *const UsoEsportaAdif = "esporta-adif ARCHIVIO OUT.adi [--dal gg/mm/aaaa] [--al gg/mm/aaaa]   (date UTC)";

// Every wrong-argument path returns through here, so its status is whatever Uso gives; motivo is
// left empty when the arguments are simply too few.
int uso(Contesto &ctx, const QString &motivo = QString()) { return Uso(ctx, UsoEsportaAdif, motivo); }

int esportaAdif(Contesto &ctx)
{
    if (ctx.argomenti.size() < 2)
        return uso(ctx);
    const QString archivio = ctx.argomenti.at(0);
    const QString uscita = ctx.argomenti.at(1);
    QDate dal, al;
    // After the two positionals, options come in flag–date pairs from index 2. An unknown flag, or
    // a flag with nothing after it, stops with the usage. A repeated flag keeps its last date. For
    // example, "A out.adi --dal 01/03/2024 --al 31/03/2024" is read at i=2 and i=4.
    for (int i = 2; i < ctx.argomenti.size(); i += 2) {
        const QString &opzione = ctx.argomenti.at(i);
        if ((opzione != QLatin1String("--dal") && opzione != QLatin1String("--al")) || i + 1 >= ctx.argomenti.size())
            return uso(ctx, QStringLiteral("Argomento inatteso: ") + opzione);
        // The format wants two-digit day and month, so "1/3/2024" is refused while "01/03/2024" is
        // accepted.
        const QDate data = QDate::fromString(ctx.argomenti.at(i + 1), QStringLiteral("dd/MM/yyyy"));
        if (!data.isValid())
            return uso(ctx, QStringLiteral("Data non valida (gg/mm/aaaa): ") + ctx.argomenti.at(i + 1));
        (opzione == QLatin1String("--dal") ? dal : al) = data;
    }
    // Only checked when both bounds were given; equal dates pass and select a single day.
    if (dal.isValid() && al.isValid() && al < dal)
        return uso(ctx, QStringLiteral("--al viene prima di --dal"));
    // The output path is checked against the archive before the archive is opened; a non-zero
    // refusal code is returned as it is.
    if (const int rifiuto = RifiutaUscita(ctx, uscita, {archivio}))
        return rifiuto;
    return ConArchivio(ctx, archivio, [&](Database &db) {
        // The bounds are passed as they are, invalid for an option not given.
        const QVector<VoceAdif> voci = VociAdifDelleDate(db, dal, al);
        const QString operatore = LeggiUtente(db);
        QString errore;
        // The header gets the local current time, plus the operator and the locator read from the
        // same archive.
        if (!ScriviFileAdif(uscita, TestoAdif(voci, QDateTime::currentDateTime(), operatore, LocatorOperatore(db, operatore)),
                            &errore)) {
            ctx.err << "Non posso scrivere " << uscita << ": " << errore << Qt::endl;
            return 1;
        }
        // The count is printed only after the file was written.
        ctx.out << "QSO esportati: " << voci.size() << Qt::endl;
        return 0;
    });
}

// Static registration puts the command in the registry before main looks up the name.
const RegistraComando registraEsportaAdif("esporta-adif", UsoEsportaAdif, esportaAdif);

} // namespace
} // namespace vel::tool
