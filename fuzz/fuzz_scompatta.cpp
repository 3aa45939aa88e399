// Unpacking of the update archive.
//
// A sandbox holds the current folder (empty) and a program folder with the archive and its
// update folder. Each input is the archive: its new month folders are listed and unpacked with
// a limit of 1 MiB. After every input the harness checks that nothing was written outside the
// update folder (the sandbox, the current folder and the program folder hold what they held),
// that no temporary folder is left, and that the bytes written, apparent and on disk, stay
// within the limit; then it empties the update folder for the next input.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

#include "update/FileAggiornamento.h"
#include "update/Scompatta.h"

namespace {

constexpr qint64 Limite = 1 << 20;

QString g_sandbox, g_corrente, g_programma, g_aggiornamento, g_archivio;

[[noreturn]] void fallito(const QString &perche)
{
    std::fprintf(stderr, "fuzz_scompatta: %s\n", qPrintable(perche));
    std::abort();
}

QStringList elenco(const QString &cartella)
{
    return QDir(cartella).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

void controllaElenco(const QString &cartella, const QStringList &atteso)
{
    const QStringList trovato = elenco(cartella);
    if (trovato != atteso)
        fallito(QStringLiteral("%1 holds [%2] instead of [%3]").arg(cartella, trovato.join(QLatin1Char(',')), atteso.join(QLatin1Char(','))));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    char modello[] = "/tmp/fuzz_scompatta-XXXXXX";
    const char *cartella = mkdtemp(modello);
    if (!cartella)
        fallito(QStringLiteral("cannot make a temporary folder"));
    g_sandbox = QString::fromLocal8Bit(cartella);
    g_corrente = g_sandbox + QStringLiteral("/corrente");
    g_programma = g_sandbox + QStringLiteral("/programma");
    g_aggiornamento = g_programma + QStringLiteral("/Aggiornamento");
    g_archivio = g_programma + QStringLiteral("/Aggiornamento.zip");
    if (!QDir().mkpath(g_corrente) || !QDir().mkpath(g_aggiornamento) || !QDir::setCurrent(g_corrente))
        fallito(QStringLiteral("cannot make the sandbox"));
    std::atexit([] {
        QDir::setCurrent(QDir::tempPath());
        QDir(g_sandbox).removeRecursively();
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dati, size_t n)
{
    {
        QFile f(g_archivio);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || f.write(reinterpret_cast<const char *>(dati), static_cast<qint64>(n)) != static_cast<qint64>(n))
            fallito(QStringLiteral("cannot write the archive"));
    }
    bool riuscito = false;
    try {
        const QStringList voci = vel::VociNuoveArchivio(g_archivio, g_aggiornamento);
        vel::ScompattaVoci(g_archivio, g_aggiornamento, voci, Limite);
        riuscito = true;
    } catch (const vel::ErroreAggiornamento &) {
    }

    controllaElenco(g_sandbox, {QStringLiteral("corrente"), QStringLiteral("programma")});
    controllaElenco(g_corrente, {});
    controllaElenco(g_programma, {QStringLiteral("Aggiornamento"), QStringLiteral("Aggiornamento.zip")});
    qint64 apparenti = 0, suDisco = 0, file = 0;
    QDirIterator it(g_aggiornamento, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        const QFileInfo info(p);
        if (info.isSymLink() || !(info.isFile() || info.isDir()))
            fallito(QStringLiteral("not a file nor a folder: ") + p);
        if (info.fileName().startsWith(QStringLiteral(".scompatta-")) && info.path() == g_aggiornamento)
            fallito(QStringLiteral("a temporary folder left in the update folder: ") + p);
        if (!info.isFile())
            continue;
        struct stat st {};
        if (::stat(QFile::encodeName(p).constData(), &st) != 0)
            fallito(QStringLiteral("cannot stat ") + p);
        ++file;
        apparenti += st.st_size;
        suDisco += qint64(st.st_blocks) * 512;
    }
    if (!riuscito && !elenco(g_aggiornamento).isEmpty())
        fallito(QStringLiteral("a failed unpacking left files behind"));
    // a file's last block may be partly used: allow for one 4 KiB block a file
    if (apparenti > Limite || suDisco > Limite + 4096 * file)
        fallito(QStringLiteral("%1 bytes written (%2 on disk), over the limit").arg(apparenti).arg(suDisco));
    QDir(g_aggiornamento).removeRecursively();
    QDir().mkpath(g_aggiornamento);
    return 0;
}
