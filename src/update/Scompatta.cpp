#include "update/Scompatta.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <archive.h>
#include <archive_entry.h>
#include <algorithm>
#include <functional>
#include <limits>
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
    // A zip as it is: no outer decompression (a few kilobytes of it can stand for gigabytes to
    // read through at every start, and some of libarchive's filters run outside programs).
    Lettura a(archive_read_new());
    archive_read_support_format_zip(a.get());
    if (archive_read_open_filename(a.get(), QFile::encodeName(percorso).constData(), 64 * 1024) != ARCHIVE_OK)
        throw ErroreAggiornamento(QStringLiteral("Impossibile leggere %1: %2")
                                      .arg(QFileInfo(percorso).fileName(), erroreArchivio(a.get())));
    return a;
}

// Bounds of an entry's name: real updates hold a few files, "Aggiornamento/velmMMYY/file".
constexpr int LunghezzaMassimaNome = 1024;        // characters of the whole path
constexpr int LunghezzaMassimaComponente = 255;   // bytes (UTF-8) of one name, as the file system takes
constexpr int ProfonditaMassima = 16;             // names along the path
constexpr int VociMassime = 10000;

ErroreAggiornamento voceNonAmmessa(const QString &perche, const QString &nome)
{
    const QString mostrato = nome.size() > 200 ? nome.left(200) + QStringLiteral("...") : nome;
    return ErroreAggiornamento(QStringLiteral("L'archivio contiene una voce non ammessa (%1): %2").arg(perche, mostrato));
}

// The entry's name. A name that does not decode is refused: read any other way, two different
// names could come out the same, and one file would silently take the other's place.
QString nomeVoce(struct archive_entry *e)
{
    const char *utf8 = archive_entry_pathname_utf8(e);
    if (!utf8) {
        const char *grezzo = archive_entry_pathname(e);
        throw voceNonAmmessa(QStringLiteral("nome non leggibile"),
                             grezzo ? QString::fromLatin1(QByteArray(grezzo).left(600).toPercentEncoding("/")) : QString());
    }
    QString nome = QString::fromUtf8(utf8);
    nome.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return nome;
}

// Why one name along an entry's path is not a plain name, or "" when it is one. A plain name is
// neither empty, nor "." or "..", nor a drive ("C:"), nor does it begin with ':' (a resource
// path to Qt, which joining it to a folder leaves as it is); backslashes are separators by then.
QString componenteNonAmmessa(const QString &c)
{
    if (c.isEmpty())
        return QStringLiteral("nome vuoto nel percorso");
    if (c == QLatin1String(".") || c == QLatin1String(".."))
        return QStringLiteral("\"%1\"").arg(c);
    if (c.startsWith(QLatin1Char(':')))
        return QStringLiteral("nome che inizia con \":\"");
    if (c.size() >= 2 && c.at(1) == QLatin1Char(':') && c.at(0).unicode() < 0x80 && c.at(0).isLetter())
        return QStringLiteral("unità disco");
    if (c.toUtf8().size() > LunghezzaMassimaComponente)
        return QStringLiteral("nome troppo lungo");
    return {};
}

// The entry's path relative to the update folder, checked name by name; "" for entries
// without content (the wrapping "Aggiornamento/" folder itself).
QString percorsoRelativo(struct archive_entry *e)
{
    const QString nome = nomeVoce(e);
    const auto rifiuta = [&](const QString &perche) { return voceNonAmmessa(perche, nome); };
    if (nome.startsWith(QLatin1Char('/')))
        throw rifiuta(QStringLiteral("percorso assoluto"));
    if (nome.size() > LunghezzaMassimaNome)
        throw rifiuta(QStringLiteral("percorso troppo lungo"));
    QStringList parti = nome.split(QLatin1Char('/'));
    if (parti.size() > 1 && parti.last().isEmpty())
        parti.removeLast();   // "velm0601/": a folder
    if (parti.size() > ProfonditaMassima)
        throw rifiuta(QStringLiteral("troppi livelli di cartelle"));
    for (const QString &p : std::as_const(parti))
        if (const QString perche = componenteNonAmmessa(p); !perche.isEmpty())
            throw rifiuta(perche);
    const mode_t tipo = archive_entry_filetype(e);
    if (archive_entry_hardlink(e) || archive_entry_symlink(e) || (tipo != AE_IFREG && tipo != AE_IFDIR))
        throw rifiuta(QStringLiteral("non è un file"));
    if (parti.first().compare(CartellaAggiornamento, Qt::CaseInsensitive) == 0)
        parti.removeFirst();
    return parti.join(QLatin1Char('/'));
}

// One spelling for every path of the archive. A folder is written under the spelling its first
// entry gives it, whatever letter case later entries use (neither Windows nor the search for
// update folders tells them apart, and two spellings would split one month in two halves). A
// file whose path another entry already took, in any letter case, is refused. Each folder is
// kept once, as its parent and its own name, so the memory grows with the names read.
class NomiVoci {
public:
    QString scrittura(const QString &relativo, bool cartella)
    {
        const QStringList parti = relativo.split(QLatin1Char('/'));
        QString percorso;
        int padre = -1;
        for (qsizetype i = 0; i < parti.size(); ++i) {
            const Chiave chiave{padre, parti.at(i).toLower()};
            const bool ultimo = i == parti.size() - 1;
            if (m_file.contains(chiave))
                throw voceNonAmmessa(QStringLiteral("voce ripetuta"), relativo);
            const auto trovata = m_cartelle.constFind(chiave);
            if (ultimo && !cartella) {
                if (trovata != m_cartelle.cend())
                    throw voceNonAmmessa(QStringLiteral("voce ripetuta"), relativo);
                m_file.insert(chiave);
                percorso += parti.at(i);
            } else {
                if (trovata != m_cartelle.cend()) {
                    padre = trovata.value();
                } else {
                    padre = static_cast<int>(m_nomi.size());
                    m_cartelle.insert(chiave, padre);
                    m_nomi.append(parti.at(i));
                }
                percorso += m_nomi.at(padre);
                if (!ultimo)
                    percorso += QLatin1Char('/');
            }
        }
        return percorso;
    }

private:
    using Chiave = std::pair<int, QString>;   // parent folder (-1 at the top), lower-case name
    QHash<Chiave, int> m_cartelle;            // -> the folder's number
    QStringList m_nomi;                       // folder number -> the name it is written under
    QSet<Chiave> m_file;
};

// Reads every header of the archive, calling f with the entry and its checked relative path
// (in the spelling it is written under).
void perOgniVoce(struct archive *a, const std::function<void(struct archive_entry *, const QString &)> &f)
{
    NomiVoci nomi;
    struct archive_entry *e = nullptr;
    for (int voci = 0;; ++voci) {
        const int rc = archive_read_next_header(a, &e);
        if (rc == ARCHIVE_EOF)
            return;
        if (rc < ARCHIVE_WARN)
            throw ErroreAggiornamento(QStringLiteral("Archivio danneggiato: %1").arg(erroreArchivio(a)));
        if (voci >= VociMassime)
            throw ErroreAggiornamento(QStringLiteral("L'archivio contiene più di %1 voci: non è un aggiornamento.").arg(VociMassime));
        const QString relativo = percorsoRelativo(e);
        if (!relativo.isEmpty())
            f(e, nomi.scrittura(relativo, archive_entry_filetype(e) == AE_IFDIR));
    }
}

// What the first reading of the archive tells: its top-level entries, and the bytes its files
// declare under each (lower-case name).
struct EsameArchivio {
    QStringList voci;
    QHash<QString, qint64> byteDichiarati;
};

EsameArchivio esaminaArchivio(const QString &archivio)
{
    Lettura a = apriArchivio(archivio);
    EsameArchivio esame;
    perOgniVoce(a.get(), [&](struct archive_entry *e, const QString &relativo) {
        const QString prima = relativo.section(QLatin1Char('/'), 0, 0);
        const QString chiave = prima.toLower();
        if (!esame.byteDichiarati.contains(chiave)) {
            esame.byteDichiarati.insert(chiave, 0);
            esame.voci.append(prima);
        }
        if (archive_entry_filetype(e) == AE_IFREG && archive_entry_size_is_set(e)) {
            // sizes up to 2^63 each: the sum saturates instead of overflowing
            qint64 &somma = esame.byteDichiarati[chiave];
            somma += std::min(std::max<qint64>(archive_entry_size(e), 0), std::numeric_limits<qint64>::max() - somma);
        }
    });
    return esame;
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
    return esaminaArchivio(archivio).voci;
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
    QSet<QString> scelte;
    for (const QString &v : voci)
        scelte.insert(v.toLower());
    const auto oltreIlLimite = [&] {
        return ErroreAggiornamento(QStringLiteral("L'archivio %1 una volta scompattato supera %2 MB: non è un aggiornamento.")
                                       .arg(QFileInfo(archivio).fileName())
                                       .arg(limiteByte / (1024 * 1024)));
    };

    // Every entry is checked before anything is written, and so are the sizes the chosen files
    // declare: a few kilobytes can declare (or hold) gigabytes.
    {
        const EsameArchivio esame = esaminaArchivio(archivio);
        qint64 dichiarati = 0;
        for (auto it = esame.byteDichiarati.cbegin(); it != esame.byteDichiarati.cend(); ++it) {
            if (!scelte.contains(it.key()))
                continue;
            if (it.value() > limiteByte - dichiarati)
                throw oltreIlLimite();
            dichiarati += it.value();
        }
    }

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
    const auto danneggiata = [&](const QString &relativo, const QString &perche) {
        return ErroreAggiornamento(QStringLiteral("Impossibile leggere %1: %2").arg(relativo, perche));
    };
    // Bytes written so far: an archive that unpacks to more than the limit is stopped before
    // it fills the disk.
    qint64 scritti = 0;
    perOgniVoce(a.get(), [&](struct archive_entry *e, const QString &relativo) {
        if (!scelte.contains(relativo.section(QLatin1Char('/'), 0, 0).toLower()))
            return;
        // The path is joined as text and must stay inside the temporary folder as it stands.
        const QString percorso = reale + QLatin1Char('/') + relativo;
        if (QDir::cleanPath(percorso) != percorso || !percorso.startsWith(reale + QLatin1Char('/')))
            throw voceNonAmmessa(QStringLiteral("fuori dalla cartella"), relativo);
        const bool cartella = archive_entry_filetype(e) == AE_IFDIR;
        // What the entry declares counts before a byte is written: closing an entry extends the
        // file to its declared size.
        const bool dichiarata = !cartella && archive_entry_size_is_set(e);
        const qint64 attesi = dichiarata ? archive_entry_size(e) : 0;
        if (attesi < 0 || attesi > limiteByte - scritti)
            throw oltreIlLimite();
        archive_entry_set_pathname(e, QFile::encodeName(percorso).constData());
        archive_entry_set_perm(e, cartella ? 0755 : 0644);
        // Header, data and end of each entry written and checked one by one (archive_read_extract2
        // turns a refused header into a mere warning, and nothing would be written).
        if (archive_write_header(disco.get(), e) < ARCHIVE_WARN)
            throw fallita(relativo);
        const void *blocco = nullptr;
        size_t lunghezza = 0;
        la_int64_t posizione = 0;
        qint64 scrittiVoce = 0;
        for (;;) {
            const int rc = archive_read_data_block(a.get(), &blocco, &lunghezza, &posizione);
            if (rc == ARCHIVE_EOF)
                break;
            // A warning here is a damaged entry (its checksum does not match its contents):
            // the file written so far is not the one the archive holds.
            if (rc != ARCHIVE_OK)
                throw danneggiata(relativo, erroreArchivio(a.get()));
            if (posizione != scrittiVoce)
                throw danneggiata(relativo, QStringLiteral("contenuto non contiguo"));
            scritti += static_cast<qint64>(lunghezza);
            scrittiVoce += static_cast<qint64>(lunghezza);
            if (scritti > limiteByte)
                throw oltreIlLimite();
            if (archive_write_data_block(disco.get(), blocco, lunghezza, posizione) < ARCHIVE_WARN)
                throw fallita(relativo);
        }
        if (dichiarata && scrittiVoce != attesi)
            throw danneggiata(relativo, QStringLiteral("contiene %1 byte invece dei %2 dichiarati").arg(scrittiVoce).arg(attesi));
        if (archive_write_finish_entry(disco.get()) < ARCHIVE_WARN)
            throw fallita(relativo);
        if (!cartella && QFileInfo(percorso).size() != scrittiVoce)
            throw danneggiata(relativo, QStringLiteral("scritto in %1 byte invece di %2").arg(QFileInfo(percorso).size()).arg(scrittiVoce));
    });
    if (archive_write_close(disco.get()) < ARCHIVE_WARN)
        throw fallita(QFileInfo(archivio).fileName());

    const QSet<QString> presenti = vociPresenti(cartellaAggiornamento);
    const QStringList scompattate = destinazione.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString &v : scompattate) {
        if (presenti.contains(v.toLower()))
            continue;   // never overwrite what is there
        if (!QDir().rename(reale + QLatin1Char('/') + v, cartellaAggiornamento + QLatin1Char('/') + v))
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
