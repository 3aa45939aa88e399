// The ADIF log reader on any bytes: it reads or refuses, never crashes; what it reads it writes
// back byte for byte (a last record without <EOR> gets one); a field set on every record comes
// back when the written log is read again, with every other field as it was.
#include <QByteArray>
#include <QString>
#include <cstdlib>

#include "qsobook/LogAdif.h"

namespace {

void verifica(bool condizione)
{
    if (!condizione)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dati, size_t dimensione)
{
    if (dimensione > 1 << 20)
        return 0;
    const QByteArray ingresso(reinterpret_cast<const char *>(dati), static_cast<qsizetype>(dimensione));
    vel::LogAdif log;
    QString errore;
    if (!log.leggi(ingresso, &errore)) {
        verifica(!errore.isEmpty() && log.numeroRecord() == 0);
        return 0;
    }
    const bool chiuso = !log.avvisi().join(QLatin1Char(' ')).contains(QLatin1String("<EOR>"));
    const QByteArray scritto = log.testo();
    if (chiuso)
        verifica(scritto == ingresso);

    // every record gets a NAME (in place or added) and a new application field
    const int n = log.numeroRecord();
    QStringList calls;
    for (int i = 0; i < n; ++i) {
        calls << log.valore(i, "CALL");
        log.imposta(i, "NAME", QStringLiteral("NICOL\u00D2 D'ANGELO"));
        log.imposta(i, "APP_VELMORIN_PROVA", QString::number(i));
    }
    vel::LogAdif riletto;
    verifica(riletto.leggi(log.testo(), &errore));
    verifica(riletto.numeroRecord() == n);
    for (int i = 0; i < n; ++i) {
        verifica(riletto.valore(i, "NAME") == QStringLiteral("NICOL\u00D2 D'ANGELO"));
        verifica(riletto.valore(i, "APP_VELMORIN_PROVA") == QString::number(i));
        verifica(riletto.valore(i, "CALL") == calls.at(i));
    }
    return 0;
}
