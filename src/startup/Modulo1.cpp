#include "startup/Modulo1.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <cmath>
#include <filesystem>
#include <optional>

#include "platform/Formato.h"
#include "platform/Impostazioni.h"
#include "platform/Messaggi.h"
#include "archive/Archivio.h"

namespace vel {

Database &dbArchivio()
{
    static Database db;
    return db;
}

void ImpostaPercorsi(const QString &cartellaProgramma)
{
    PercorsoApp = QDir::cleanPath(QDir(cartellaProgramma).absolutePath());
    if (!PercorsoApp.endsWith(QLatin1Char('/')))
        PercorsoApp += QLatin1Char('/');
    CartellaAggiornamento = QStringLiteral("Aggiornamento");
    NomeDatabase = QStringLiteral("velmorin_cfr.mdb");
    NomeDatabaseTmp = QStringLiteral("veltmp.mdb");
    PercorsoDatabase = PercorsoApp + NomeDatabase;
    PercorsoDati.clear();
    PercorsoAggiornamento.clear();
    QueryVuota = QStringLiteral("SELECT * FROM VELMORIN WHERE NOMINATIVO = '$$$$$$';");
}

SceltaArchivio CercaPercorsi(const QString &archivioIndicato)
{
    const QString dati = CartellaDatiUtente();
    const SceltaArchivio scelta = ScegliArchivio(ArchivioIndicato(archivioIndicato), dati, PercorsoApp, NomeDatabase, NomeDatabaseTmp);
    PercorsoDati = dati + QLatin1Char('/');
    PercorsoDatabase = scelta.percorso;
    PercorsoAggiornamento = ScegliCartellaAggiornamento(dati, PercorsoApp, CartellaAggiornamento);
    return scelta;
}

QString TitoloApplicazione() { return QStringLiteral("ORSALIND ") + QStringLiteral(VELMORIN_AZIENDA); }

QString VersioneProgramma()
{
    return QStringLiteral("Version %1.%2.%3")
        .arg(VELMORIN_VERSIONE_MAGGIORE)
        .arg(VELMORIN_VERSIONE_MINORE)
        .arg(VELMORIN_VERSIONE_REVISIONE);
}

// ---- single instance --------------------------------------------------------------------------

struct BloccoIstanza::Dati {
    QLockFile blocco;
    explicit Dati(const QString &p) : blocco(p) {}
};

BloccoIstanza::BloccoIstanza(const QString &archivio)
    : d(std::make_unique<Dati>(percorsoBlocco(archivio)))
{
    // Only a live process keeps the lock: a crashed instance's lock is taken over.
    d->blocco.setStaleLockTime(0);
}

BloccoIstanza::~BloccoIstanza() = default;

bool BloccoIstanza::acquisisci() { return d->blocco.tryLock(0); }

QString BloccoIstanza::percorsoBlocco(const QString &archivio)
{
    // every spelling of one file (a symbolic link, "..") gives one lock, also before the file
    // exists (the first start creates it): the nearest folder that exists is taken by its real
    // path, and the rest of the name added to it
    QString resto;
    QString esistente = QDir::cleanPath(QFileInfo(archivio).absoluteFilePath());
    QString canonico = QFileInfo(esistente).canonicalFilePath();
    while (canonico.isEmpty() && esistente != QDir::rootPath() && !esistente.isEmpty()) {
        const QFileInfo f(esistente);
        resto = resto.isEmpty() ? f.fileName() : f.fileName() + QLatin1Char('/') + resto;
        esistente = f.absolutePath();
        canonico = QFileInfo(esistente).canonicalFilePath();
    }
    if (canonico.isEmpty())
        canonico = esistente;
    const QByteArray chiave = (resto.isEmpty() ? canonico : QDir::cleanPath(canonico + QLatin1Char('/') + resto)).toUtf8();
    const QString impronta =
        QString::fromLatin1(QCryptographicHash::hash(chiave, QCryptographicHash::Sha1).toHex().left(12));
    return QDir::temp().filePath(QStringLiteral("velmorin-%1.lock").arg(impronta));
}

// ---- archive ------------------------------------------------------------------------------------

namespace {

bool haTabelleArchivio(Database &db)
{
    return db.esisteTabella(QStringLiteral("VELMORIN")) && db.esisteTabella(QStringLiteral("Parametri"));
}

// The callbook's rows of a file that opens with the key and holds the archive's tables; -1 for
// any other file. Opening plays back what an interrupted write left in a journal, so the answer
// is about the file as it now stands.
qint64 righeArchivio(const QString &percorso, const QString &chiave)
{
    if (!QFileInfo(percorso).isFile())
        return -1;
    try {
        Database db;
        db.apri(percorso, chiave);
        return haTabelleArchivio(db) ? db.valore(QStringLiteral("SELECT count(*) FROM VELMORIN")).toLongLong() : -1;
    } catch (const DbError &) {
        return -1;
    }
}

// No archive to speak of: no file at all, or a database without a single table (what an
// interrupted compaction of earlier versions left).
bool archivioMancanteOVuoto(const QString &percorso, const QString &chiave)
{
    if (!QFileInfo::exists(percorso))
        return true;
    try {
        Database db;
        db.apri(percorso, chiave);
        return db.valore(QStringLiteral("SELECT count(*) FROM sqlite_master")).toInt() == 0;
    } catch (const DbError &) {
        return false;   // something else: reported as it is, never overwritten
    }
}

// Puts a complete copy in the archive's place in one step (a rename over it); the archive's own
// journal files go first, as they belong to the file being replaced.
bool sostituisciArchivio(const QString &copia, const QString &archivio)
{
    if (!EliminaGiornaliArchivio(archivio))
        return false;
    std::error_code errore;
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(copia).toStdString()),
                            std::filesystem::path(QFile::encodeName(archivio).toStdString()), errore);
    return !errore;
}

} // namespace

void ApriArchivio()
{
    Database &db = dbArchivio();
    const QString chiave = impostazioni::passwordArchivio();
    // A compaction cut short by earlier versions left the only good copy as veltmp.mdb: it goes
    // back in place when the archive is missing or empty.
    const QString copia = QFileInfo(PercorsoDatabase).absolutePath() + QLatin1Char('/') + NomeDatabaseTmp;
    if (QFileInfo::exists(copia) && archivioMancanteOVuoto(PercorsoDatabase, chiave) && righeArchivio(copia, chiave) >= 0) {
        if (!sostituisciArchivio(copia, PercorsoDatabase))
            qWarning("impossibile rimettere al suo posto %s", qPrintable(copia));
    }
    db.apri(PercorsoDatabase, chiave);
    if (!haTabelleArchivio(db)) {
        db.chiudi();
        throw DbError(ErrNonArchivio, QStringLiteral("Il file non è un archivio di VELMORIN."));
    }
    AggiornaArchivioAperto(db);
}

QString MessaggioArchivioNonApribile(const DbError &e)
{
    return QStringLiteral("Impossibile aprire l'archivio\r%1\r\rErrore: %2 %3")
        .arg(QDir::toNativeSeparators(PercorsoDatabase))
        .arg(e.codice())
        .arg(e.descrizione());
}

// ---- parameters ---------------------------------------------------------------------------------

namespace {

// Round half to even; nullopt when the result does not fit a 16-bit integer.
std::optional<int> arrotondaBancario(double v)
{
    const double r = std::nearbyint(v); // default rounding mode: to nearest, ties to even
    if (!(r >= -32768.0 && r <= 32767.0))
        return std::nullopt;
    return static_cast<int>(r);
}

// True/False words or a number (non-zero = true); nullopt when it does not convert.
std::optional<bool> booleano(const QString &testo)
{
    const QString t = testo.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok)
        return std::nullopt;
    return v != 0.0;
}

} // namespace

void LeggiParametri()
{
    rsParametri = dbArchivio().apriRecordset(QStringLiteral("Select * from Parametri"));
    rsParametri->moveFirst();
    while (!rsParametri->eof()) {
        const QString nome = rsParametri->text(0).trimmed().toUpper();
        const QString valore = rsParametri->text(1);
        if (nome == QLatin1String("SFONDO")) {
            if (const auto n = arrotondaBancario(NumeroIniziale(valore)))
                ParSfondo = *n;
        } else if (nome == QLatin1String("DATAAGG")) {
            const QDate d = DataDaMMAA(valore);
            if (d.isValid())
                DataAggiornamento = d;
        } else if (nome == QLatin1String("FLAGSFONDO") || nome == QLatin1String("FLAGMOVLOGO")
                   || nome == QLatin1String("FLAGRISTAT")) {
            const auto b = booleano(valore);
            if (b) {
                if (nome == QLatin1String("FLAGSFONDO"))
                    FlagSfondo = *b;
                else if (nome == QLatin1String("FLAGMOVLOGO"))
                    FlagMovLogo = *b;
                else
                    FlagRistat = *b;
            }
        }
        rsParametri->moveNext();
    }
    rsParametri.reset();
}

int AnnoDaDueCifre(int aa)
{
    if (aa < 0 || aa > 99)
        return aa;
    return aa < 80 ? 2000 + aa : 1900 + aa;
}

QDate DataDaMMAA(const QString &mmaa)
{
    const QString t = mmaa.trimmed();
    if (t.size() != 4)
        return QDate();
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return QDate();
    const int mese = t.left(2).toInt();
    const int anno = t.right(2).toInt();
    if (mese < 1 || mese > 12)
        return QDate();
    return QDate(AnnoDaDueCifre(anno), mese, 1);
}

QString RaddoppiaApici(QString &testo)
{
    qsizetype inizio = 0;
    for (;;) {
        const qsizetype trovato = testo.indexOf(QLatin1Char('\''), inizio);
        if (trovato < 0)
            break;
        testo.insert(trovato + 1, QLatin1Char('\''));
        inizio = trovato + 2;
    }
    return testo;
}

// ---- wait window ----------------------------------------------------------------------------------

namespace {
std::function<void(bool)> &gestoreAttesa()
{
    static std::function<void(bool)> g;
    return g;
}
} // namespace

void impostaGestoreAttesa(std::function<void(bool)> gestore) { gestoreAttesa() = std::move(gestore); }

void MostraAttesa(bool mostra)
{
    if (gestoreAttesa())
        gestoreAttesa()(mostra);
}

namespace {
std::function<void(bool)> &gestoreAnnullabile()
{
    static std::function<void(bool)> g;
    return g;
}
bool g_annullata = false;
QElapsedTimer &orologioAttesa()
{
    static QElapsedTimer t;
    if (!t.isValid())
        t.start();
    return t;
}
} // namespace

void impostaGestoreAnnullabile(std::function<void(bool)> gestore) { gestoreAnnullabile() = std::move(gestore); }

void AnnullaAttesa() { g_annullata = true; }

AttesaAnnullabile::AttesaAnnullabile()
{
    g_annullata = false;
    if (gestoreAnnullabile())
        gestoreAnnullabile()(true);
    MostraAttesa(true);
    m_ultimoGiro = orologioAttesa().elapsed();
}

AttesaAnnullabile::~AttesaAnnullabile()
{
    MostraAttesa(false);
    if (gestoreAnnullabile())
        gestoreAnnullabile()(false);
}

bool AttesaAnnullabile::prosegui()
{
    const qint64 adesso = orologioAttesa().elapsed();
    if (adesso - m_ultimoGiro >= 50) {
        m_ultimoGiro = adesso;
        LasciaLavorare();
    }
    return !g_annullata;
}

bool AttesaAnnullabile::annullata() const { return g_annullata; }

void LasciaLavorare()
{
    if (!QCoreApplication::instance())
        return;
    // While a transaction is open on the archive only repaints and timers run: a click, a key or
    // a close request could write to the archive in the middle of the work, or free the window
    // that work reports to. The held-back input arrives once the transaction has ended.
    if (dbArchivio().inTransazione()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return;
    }
    // A wake-up first: some event dispatchers hand over window-system input only after one, and
    // input held back by an earlier pass would otherwise wait for the next event to arrive.
    if (QAbstractEventDispatcher *d = QAbstractEventDispatcher::instance())
        d->wakeUp();
    QCoreApplication::processEvents();
}

// ---- compaction ------------------------------------------------------------------------------------

namespace {
void segnalaPasso(PassoCompattazione passo)
{
    if (passoCompattazione)
        passoCompattazione(passo);
}
} // namespace

bool CompattaDatabase()
{
    const QString domanda = QStringLiteral("Attenzione questa funzione richiede ") + QLatin1Char('\r')
        + QStringLiteral("la chiusura dell'applicazione per essere eseguita.") + QLatin1Char('\r')
        + QStringLiteral("Continuare ugualmente ?");
    if (MsgBox(domanda, vbOKCancel, TitoloApp) == vbCancel)
        return false;

    MostraAttesa(true);
    rsSelezione.reset();
    rsUtente.reset();
    rsParametri.reset();
    dbArchivio().chiudi();
    segnalaPasso(PassoCompattazione::ArchivioChiuso);

    // The compacted copy is written beside the archive (wherever it lives) as veltmp.mdb, checked, and renamed over
    // the archive in one step: until that rename the archive is untouched, so a run cut short at
    // any point leaves it whole (and at worst a stray veltmp.mdb, replaced next time).
    const QString archivio = PercorsoDatabase;
    const QString temporaneo = QFileInfo(PercorsoDatabase).absolutePath() + QLatin1Char('/') + NomeDatabaseTmp;
    const QString chiave = impostazioni::passwordArchivio();
    bool riuscito = false;
    bool copiaNostra = false;   // veltmp.mdb is ours to delete
    try {
        if (QFileInfo::exists(temporaneo)) {
            // a leftover goes only while the archive is good: otherwise it may be the good copy
            if (righeArchivio(archivio, chiave) < 0)
                throw DbError(ErrNonArchivio, QStringLiteral("Il file non è un archivio di VELMORIN."));
            if (!EliminaFileArchivio(temporaneo))
                throw DbError(ErrNonArchivio, QStringLiteral("Impossibile eliminare %1").arg(temporaneo));
        }
        segnalaPasso(PassoCompattazione::TemporaneoEliminato);
        copiaNostra = true;
        qint64 righe = 0;
        {
            Database sorgente;
            // opened with the right to create files (the attached copy is a new file), so its
            // own presence is checked first
            if (!QFileInfo(archivio).isFile())
                throw DbError(ErrNonArchivio, QStringLiteral("File non trovato: %1").arg(archivio));
            sorgente.apri(archivio, chiave, true);
            righe = sorgente.valore(QStringLiteral("SELECT count(*) FROM VELMORIN")).toLongLong();
            sorgente.esportaIn(temporaneo, chiave);
            sorgente.chiudi();
        }
        segnalaPasso(PassoCompattazione::CopiaScritta);
        if (dopoEsportazioneCompattazione)
            dopoEsportazioneCompattazione(temporaneo);
        // the copy must open as the whole archive before it takes the archive's place
        if (righeArchivio(temporaneo, chiave) != righe)
            throw DbError(ErrNonArchivio, QStringLiteral("La copia compattata è incompleta."));
        segnalaPasso(PassoCompattazione::CopiaVerificata);
        if (!sostituisciArchivio(temporaneo, archivio))
            throw DbError(ErrNonArchivio, QStringLiteral("Impossibile sostituire l'archivio con la copia compattata."));
        riuscito = true;
        segnalaPasso(PassoCompattazione::CopiaAlPosto);
    } catch (const DbError &e) {
        qWarning("compattazione non riuscita: %d %s", e.codice(), qPrintable(e.descrizione()));
    }
    if (riuscito) {
        MostraAttesa(false);
        return true;
    }
    // Failure: the archive was never touched; the copy, whole or partial, goes.
    if (copiaNostra) {
        EliminaFileArchivio(temporaneo);
        segnalaPasso(PassoCompattazione::CopiaScartata);
    }
    MostraAttesa(false);
    MsgBox(QStringLiteral("Attenzione si è verificato un errore sconosciuto e non è stata") + QLatin1Char('\r')
               + QStringLiteral("effettuata alcuna modifica al database originale!"),
           vbCritical, TitoloApp);
    return true;
}

} // namespace vel
