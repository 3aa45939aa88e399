#include "update/Scompatta.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <archive.h>
#include <archive_entry.h>
#include <functional>
#include <memory>

#include "platform/Messaggi.h"
#include "startup/Modulo1.h"
#include "update/CartelleAggiornamento.h"
#include "update/FileAggiornamento.h"

namespace vel {
namespace {

const QString PrefissoTemporaneo = QStringLiteral(".scompatta-");

struct LiberaLettura {
    void operator()(struct archive *a) const { archive_read_free(a); }
};
struct LiberaScrittura {
    void operator()(struct archive *a) const { archive_write_free(a); }
};
using Lettura = std::unique_ptr<struct archive, LiberaLettura>;
using Scrittura = std::unique_ptr<struct archive, LiberaScrittura>;

QString erroreArchivio(struct archive *a)
{
    const char *e = archive_error_string(a);
    return e ? QString::fromLocal8Bit(e) : QStringLiteral("errore sconosciuto");
}

Lettura apriArchivio(const QString &percorso)
{
    Lettura a(archive_read_new());
    archive_read_support_filter_all(a.get());
    archive_read_support_format_zip(a.get());
    if (archive_read_open_filename(a.get(), QFile::encodeName(percorso).constData(), 64 * 1024) != ARCHIVE_OK)
        throw ErroreAggiornamento(QStringLiteral("Impossibile leggere %1: %2")
                                      .arg(QFileInfo(percorso).fileName(), erroreArchivio(a.get())));
    return a;
}

ErroreAggiornamento voceNonAmmessa(const QString &perche, const QString &nome)
{
    return ErroreAggiornamento(QStringLiteral("L'archivio contiene una voce non ammessa (%1): %2").arg(perche, nome));
}

// The entry's name. A name that does not decode is refused: read any other way, two different
// names could come out the same, and one file would silently take the other's place.
QString nomeVoce(struct archive_entry *e)
{
    const char *utf8 = archive_entry_pathname_utf8(e);
    if (!utf8) {
        const char *grezzo = archive_entry_pathname(e);
        throw voceNonAmmessa(QStringLiteral("nome non leggibile"),
                             grezzo ? QString::fromLatin1(QByteArray(grezzo).toPercentEncoding("/")) : QString());
    }
    QString nome = QString::fromUtf8(utf8);
    nome.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return nome;
}

// The entry's path relative to the update folder, checked; "" for entries without content
// (the wrapping "Aggiornamento/" folder itself).
QString percorsoRelativo(struct archive_entry *e)
{
    const QString nome = nomeVoce(e);
    const auto rifiuta = [&](const QString &perche) { return voceNonAmmessa(perche, nome); };
    if (nome.startsWith(QLatin1Char('/')) || (nome.size() >= 2 && nome.at(1) == QLatin1Char(':')))
        throw rifiuta(QStringLiteral("percorso assoluto"));
    QStringList parti = nome.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &p : parti)
        if (p == QLatin1String(".."))
            throw rifiuta(QStringLiteral("\"..\""));
    parti.removeAll(QStringLiteral("."));
    const mode_t tipo = archive_entry_filetype(e);
    if (archive_entry_hardlink(e) || archive_entry_symlink(e) || (tipo != AE_IFREG && tipo != AE_IFDIR))
        throw rifiuta(QStringLiteral("non è un file"));
    if (!parti.isEmpty() && parti.first().compare(CartellaAggiornamento, Qt::CaseInsensitive) == 0)
        parti.removeFirst();
    return parti.join(QLatin1Char('/'));
}

// One spelling for every path of the archive. A folder is written under the spelling its first
// entry gives it, whatever letter case later entries use (neither Windows nor the search for
// update folders tells them apart, and two spellings would split one month in two halves). A
// file whose path another entry already took, in any letter case, is refused.
class NomiVoci {
public:
    QString scrittura(const QString &relativo, bool cartella)
    {
        const QStringList parti = relativo.split(QLatin1Char('/'));
        QString percorso;
        for (qsizetype i = 0; i < parti.size(); ++i) {
            const QString proposto = percorso.isEmpty() ? parti.at(i) : percorso + QLatin1Char('/') + parti.at(i);
            const QString chiave = proposto.toLower();
            const bool ultimo = i == parti.size() - 1;
            if (m_file.contains(chiave))
                throw voceNonAmmessa(QStringLiteral("voce ripetuta"), relativo);
            if (ultimo && !cartella) {
                if (m_cartelle.contains(chiave))
                    throw voceNonAmmessa(QStringLiteral("voce ripetuta"), relativo);
                m_file.insert(chiave);
                percorso = proposto;
            } else {
                percorso = m_cartelle.value(chiave, proposto);
                m_cartelle.insert(chiave, percorso);
            }
        }
        return percorso;
    }

private:
    QHash<QString, QString> m_cartelle;   // lower-case path -> the spelling it is written under
    QSet<QString> m_file;                 // lower-case paths of the files
};

// Reads every header of the archive, calling f with the entry and its checked relative path
// (in the spelling it is written under).
void perOgniVoce(struct archive *a, const std::function<void(struct archive_entry *, const QString &)> &f)
{
    NomiVoci nomi;
    struct archive_entry *e = nullptr;
    for (;;) {
        const int rc = archive_read_next_header(a, &e);
        if (rc == ARCHIVE_EOF)
            return;
        if (rc < ARCHIVE_WARN)
            throw ErroreAggiornamento(QStringLiteral("Archivio danneggiato: %1").arg(erroreArchivio(a)));
        const QString relativo = percorsoRelativo(e);
        if (!relativo.isEmpty())
            f(e, nomi.scrittura(relativo, archive_entry_filetype(e) == AE_IFDIR));
    }
}

QSet<QString> vociPresenti(const QString &cartella)
{
    QSet<QString> presenti;
    const QStringList nomi = QDir(cartella).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QString &n : nomi)
        presenti.insert(n.toLower());
    return presenti;
}

// Leftovers of an unpacking that did not end (the program was killed).
void rimuoviTemporaneiRimasti(const QString &cartella)
{
    const QStringList resti = QDir(cartella).entryList({PrefissoTemporaneo + QLatin1Char('*')},
                                                       QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &r : resti)
        QDir(QDir(cartella).filePath(r)).removeRecursively();
}

} // namespace

QString TrovaArchivioAggiornamento(const QString &cartellaProgramma)
{
    const QDir dir(cartellaProgramma);
    const QString base = CartellaAggiornamento.toLower();
    for (const QString &estensione : {QStringLiteral(".exe"), QStringLiteral(".zip")}) {
        const QFileInfoList file = dir.entryInfoList(QDir::Files, QDir::Name);
        for (const QFileInfo &f : file)
            if (f.fileName().toLower() == base + estensione)
                return f.absoluteFilePath();
    }
    return {};
}

QStringList VociPrincipaliArchivio(const QString &archivio)
{
    Lettura a = apriArchivio(archivio);
    QStringList voci;
    QSet<QString> viste;
    perOgniVoce(a.get(), [&](struct archive_entry *, const QString &relativo) {
        const QString prima = relativo.section(QLatin1Char('/'), 0, 0);
        if (!viste.contains(prima.toLower())) {
            viste.insert(prima.toLower());
            voci.append(prima);
        }
    });
    return voci;
}

QStringList VociNuoveArchivio(const QString &archivio, const QString &cartellaAggiornamento)
{
    const QSet<QString> presenti = vociPresenti(cartellaAggiornamento);
    QStringList nuove;
    const QStringList voci = VociPrincipaliArchivio(archivio);
    for (const QString &v : voci)
        if (!presenti.contains(v.toLower()))
            nuove.append(v);
    return nuove;
}

void ScompattaVoci(const QString &archivio, const QString &cartellaAggiornamento, const QStringList &voci,
                   qint64 limiteByte)
{
    // Every entry is checked before anything is written.
    VociPrincipaliArchivio(archivio);

    QSet<QString> scelte;
    for (const QString &v : voci)
        scelte.insert(v.toLower());
    rimuoviTemporaneiRimasti(cartellaAggiornamento);
    QTemporaryDir tmp(QDir(cartellaAggiornamento).filePath(PrefissoTemporaneo + QStringLiteral("XXXXXX")));
    if (!tmp.isValid())
        throw ErroreAggiornamento(QStringLiteral("Impossibile creare una cartella temporanea in %1.").arg(cartellaAggiornamento));

    Lettura a = apriArchivio(archivio);
    Scrittura disco(archive_write_disk_new());
    archive_write_disk_set_options(disco.get(), ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_SECURE_SYMLINKS
                                                    | ARCHIVE_EXTRACT_SECURE_NODOTDOT);
    archive_write_disk_set_standard_lookup(disco.get());
    // The real path of the temporary folder: the secure extraction refuses to write through any
    // symbolic link on the way, the user's own (a linked program folder) included.
    const QString reale = QFileInfo(tmp.path()).canonicalFilePath();
    if (reale.isEmpty())
        throw ErroreAggiornamento(QStringLiteral("Impossibile creare una cartella temporanea in %1.").arg(cartellaAggiornamento));
    const QDir destinazione(reale);
    const auto fallita = [&](const QString &relativo) {
        return ErroreAggiornamento(QStringLiteral("Impossibile scompattare %1: %2").arg(relativo, erroreArchivio(disco.get())));
    };
    // Bytes written so far: an archive that unpacks to more than the limit (a few kilobytes can
    // hold gigabytes of zeros) is stopped before it fills the disk.
    qint64 scritti = 0;
    const auto oltreIlLimite = [&] {
        return ErroreAggiornamento(QStringLiteral("L'archivio %1 una volta scompattato supera %2 MB: non è un aggiornamento.")
                                       .arg(QFileInfo(archivio).fileName())
                                       .arg(limiteByte / (1024 * 1024)));
    };
    perOgniVoce(a.get(), [&](struct archive_entry *e, const QString &relativo) {
        if (!scelte.contains(relativo.section(QLatin1Char('/'), 0, 0).toLower()))
            return;
        archive_entry_set_pathname(e, QFile::encodeName(destinazione.filePath(relativo)).constData());
        archive_entry_set_perm(e, archive_entry_filetype(e) == AE_IFDIR ? 0755 : 0644);
        // Header, data and end of each entry written and checked one by one (archive_read_extract2
        // turns a refused header into a mere warning, and nothing would be written).
        if (archive_write_header(disco.get(), e) < ARCHIVE_WARN)
            throw fallita(relativo);
        const void *blocco = nullptr;
        size_t lunghezza = 0;
        la_int64_t posizione = 0;
        for (;;) {
            const int rc = archive_read_data_block(a.get(), &blocco, &lunghezza, &posizione);
            if (rc == ARCHIVE_EOF)
                break;
            // A warning here is a damaged entry (its checksum does not match its contents):
            // the file written so far is not the one the archive holds.
            if (rc != ARCHIVE_OK)
                throw ErroreAggiornamento(QStringLiteral("Impossibile leggere %1: %2").arg(relativo, erroreArchivio(a.get())));
            scritti += static_cast<qint64>(lunghezza);
            if (scritti > limiteByte || posizione + static_cast<qint64>(lunghezza) > limiteByte)
                throw oltreIlLimite();
            if (archive_write_data_block(disco.get(), blocco, lunghezza, posizione) < ARCHIVE_WARN)
                throw fallita(relativo);
        }
        if (archive_write_finish_entry(disco.get()) < ARCHIVE_WARN)
            throw fallita(relativo);
    });
    if (archive_write_close(disco.get()) < ARCHIVE_WARN)
        throw fallita(QFileInfo(archivio).fileName());

    const QSet<QString> presenti = vociPresenti(cartellaAggiornamento);
    const QStringList scompattate = destinazione.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString &v : scompattate) {
        if (presenti.contains(v.toLower()))
            continue;   // never overwrite what is there
        if (!QDir().rename(destinazione.filePath(v), QDir(cartellaAggiornamento).filePath(v)))
            throw ErroreAggiornamento(QStringLiteral("Impossibile spostare %1 nella cartella %2.").arg(v, cartellaAggiornamento));
    }
}

void ScompattaAggiornamento()
{
    const QString cartella = PercorsoCartellaAggiornamento();
    if (!QFileInfo(cartella).isDir())
        return;
    // the package lies beside the update folder (the program folder, or the user's data folder)
    const QString archivio = TrovaArchivioAggiornamento(QFileInfo(cartella).absolutePath());
    if (archivio.isEmpty())
        return;
    const QString nomeArchivio = QFileInfo(archivio).fileName();
    QStringList nuove;
    try {
        nuove = VociNuoveArchivio(archivio, cartella);
    } catch (const ErroreAggiornamento &e) {
        MsgBox(QStringLiteral("L'aggiornamento %1 non può essere scompattato:").arg(nomeArchivio) + QLatin1Char('\r')
                   + e.messaggio(),
               vbCritical);
        return;
    }
    if (nuove.isEmpty())
        return;

    MsgBox(QStringLiteral("È disponibile l'aggiornamento %1:").arg(nomeArchivio) + QLatin1Char('\r')
               + QStringLiteral("verrà ora scompattato nella cartella") + QLatin1Char('\r')
               + QDir::toNativeSeparators(cartella) + QLatin1Char('\r')
               + QStringLiteral("Al termine applicarlo con \"Aggiorna Database\"."),
           vbOKOnly, QStringLiteral("Avviso"));
    MostraAttesa(true);
    LasciaLavorare();
    try {
        ScompattaVoci(archivio, cartella, nuove);
        MostraAttesa(false);
    } catch (const ErroreAggiornamento &e) {
        MostraAttesa(false);
        MsgBox(QStringLiteral("L'aggiornamento %1 non può essere scompattato:").arg(nomeArchivio) + QLatin1Char('\r')
                   + e.messaggio(),
               vbCritical);
    }
}

} // namespace vel
