// The callbook update file "velmMMYY.dbf" and its descrambler.
//
// Each input is written to a file and read as an update file, every record decoded: the reader
// refuses what it cannot read with ErroreAggiornamento and never fails otherwise. The same
// bytes also check the scrambler: split in a key and a text, the text (seven bits, no blanks at
// its ends) scrambled with the key must decode back to itself.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <string>

#include "update/FileAggiornamento.h"

namespace {

std::string g_file;

[[noreturn]] void fallito(const char *perche)
{
    std::fprintf(stderr, "fuzz_aggiornamento: %s\n", perche);
    std::abort();
}

void leggiFile(const uint8_t *dati, size_t n)
{
    {
        QFile f(QString::fromStdString(g_file));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || f.write(reinterpret_cast<const char *>(dati), static_cast<qint64>(n)) != static_cast<qint64>(n))
            fallito("cannot write the input file");
    }
    vel::FileAggiornamento file;
    try {
        const int numero = file.ApriFileAggiornamento(QString::fromStdString(g_file));
        if (numero <= 0)
            fallito("a file was opened without records");
        vel::RecordAggiornamento r;
        int letti = 0;
        while (file.leggi(r)) {
            ++letti;
            if (r.numero != letti)
                fallito("records out of order");
            if (r.eliminato)
                continue;
            for (const QString *campo : {&r.nominativo, &r.cognome, &r.nome, &r.tel, &r.qra})
                for (const QChar c : *campo)
                    if (c.unicode() > 127)
                        fallito("a decoded character above 127");
            if (r.nominativo.isEmpty() || r.nome.size() > vel::formato::LunghezzaNomeCifrato)
                fallito("callsign empty or first name too long");
        }
        if (letti != numero)
            fallito("records read differ from the count");
    } catch (const vel::ErroreAggiornamento &) {
        if (file.aperto() && file.recordLetti() == 0)
            fallito("a refused file stayed open");
    }
}

void scrambler(const uint8_t *dati, size_t n)
{
    if (n < 2)
        return;
    const size_t k = 1 + dati[0] % std::min<size_t>(n - 1, 40);   // key length
    const QByteArray chiave(reinterpret_cast<const char *>(dati + 1), static_cast<qsizetype>(k));
    QByteArray testo;
    for (size_t i = 1 + k; i < n && testo.size() < 64; ++i)
        testo.append(static_cast<char>(dati[i] & 0x7F));
    while (!testo.isEmpty() && testo.front() == ' ')
        testo.remove(0, 1);
    while (!testo.isEmpty() && testo.back() == ' ')
        testo.chop(1);
    const QByteArray cifrato = vel::CodificaCampo(testo, chiave);
    if (cifrato.size() != testo.size())
        fallito("the scrambled text changed length");
    if (vel::DecodificaCampo(cifrato, chiave) != testo)
        fallito("the scrambled text does not decode back");
    for (const char c : vel::DecodificaCampo(chiave, testo.isEmpty() ? chiave : testo))
        if (static_cast<unsigned char>(c) > 127)
            fallito("a decoded byte above 127");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    char modello[] = "/tmp/fuzz_aggiornamento-XXXXXX";
    const char *cartella = mkdtemp(modello);
    if (!cartella)
        fallito("cannot make a temporary folder");
    g_file = std::string(cartella) + "/velm0601.dbf";
    static const std::string daTogliere = cartella;
    std::atexit([] { QDir(QString::fromStdString(daTogliere)).removeRecursively(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dati, size_t n)
{
    leggiFile(dati, n);
    scrambler(dati, n);
    return 0;
}
