// The e-mail table "modem.dbf" of an update folder.
//
// Each input is written to a file and read as the window counts it and as the import reads
// it: refused with ErroreAggiornamento, or read whole with the same row count both ways, every
// row decoded, and each callsign's address taken from its first row.
#include <QDir>
#include <QFile>
#include <QHash>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "update/FileAggiornamento.h"
#include "update/TabellaModem.h"

namespace {

std::string g_file;

[[noreturn]] void fallito(const char *perche)
{
    std::fprintf(stderr, "fuzz_modem: %s\n", perche);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    char modello[] = "/tmp/fuzz_modem-XXXXXX";
    const char *cartella = mkdtemp(modello);
    if (!cartella)
        fallito("cannot make a temporary folder");
    g_file = std::string(cartella) + "/modem.dbf";
    static const std::string daTogliere = cartella;
    std::atexit([] { QDir(QString::fromStdString(daTogliere)).removeRecursively(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dati, size_t n)
{
    const QString percorso = QString::fromStdString(g_file);
    {
        QFile f(percorso);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || f.write(reinterpret_cast<const char *>(dati), static_cast<qint64>(n)) != static_cast<qint64>(n))
            fallito("cannot write the input file");
    }
    int contate = -1;
    try {
        contate = vel::TabellaModem::contaRighe(percorso);
    } catch (const vel::ErroreAggiornamento &) {
    }
    vel::TabellaModem tabella;
    try {
        tabella.apri(percorso);
    } catch (const vel::ErroreAggiornamento &) {
        if (tabella.righe() != 0)
            fallito("a refused table kept rows");
        return 0;
    }
    if (contate != tabella.righe())
        fallito("the count and the reading differ");
    QHash<QString, int> prime;
    const int colonne = static_cast<int>(vel::TabellaModem::colonne().size());
    for (int i = 0; i < tabella.righe(); ++i) {
        const QStringList riga = tabella.riga(i);
        if (riga.size() != colonne)
            fallito("a row without its columns");
        const QString chiave = vel::TabellaModem::chiave(riga.at(vel::TabellaModem::PosNominativo));
        const bool prima = !prime.contains(chiave);
        if (prima)
            prime.insert(chiave, i);
        if (tabella.primaDelNominativo(i) != prima)
            fallito("the first row of a callsign is not the first one");
        if (tabella.CercaEmail(riga.at(vel::TabellaModem::PosNominativo))
            != tabella.riga(prime.value(chiave)).at(vel::TabellaModem::PosEmail))
            fallito("the address is not the one of the callsign's first row");
    }
    return 0;
}
