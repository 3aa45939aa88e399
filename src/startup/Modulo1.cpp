#include "startup/Modulo1.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <cmath>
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
    QueryVuota = QStringLiteral("SELECT * FROM VELMORIN WHERE NOMINATIVO = '$$$$$$';");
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

BloccoIstanza::BloccoIstanza(const QString &cartellaProgramma)
    : d(std::make_unique<Dati>(percorsoBlocco(cartellaProgramma)))
{
    // Only a live process keeps the lock: a crashed instance's lock is taken over.
    d->blocco.setStaleLockTime(0);
}

BloccoIstanza::~BloccoIstanza() = default;

bool BloccoIstanza::acquisisci() { return d->blocco.tryLock(0); }

QString BloccoIstanza::percorsoBlocco(const QString &cartellaProgramma)
{
    const QByteArray chiave = QDir::cleanPath(QDir(cartellaProgramma).absolutePath()).toUtf8();
    const QString impronta =
        QString::fromLatin1(QCryptographicHash::hash(chiave, QCryptographicHash::Sha1).toHex().left(12));
    return QDir::temp().filePath(QStringLiteral("velmorin-%1.lock").arg(impronta));
}

// ---- archive ------------------------------------------------------------------------------------

void ApriArchivio()
{
    Database &db = dbArchivio();
    db.apri(PercorsoDatabase, impostazioni::passwordArchivio());
    if (!db.esisteTabella(QStringLiteral("VELMORIN")) || !db.esisteTabella(QStringLiteral("Parametri"))) {
        db.chiudi();
        throw DbError(ErrNonArchivio, QStringLiteral("Il file non è un archivio di VELMORIN."));
    }
    const int versione = db.valore(QStringLiteral("PRAGMA user_version")).toInt();
    if (versione > 0 && versione < VersioneSchema())
        AggiornaSchema(db);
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

    const QString archivio = PercorsoApp + NomeDatabase;
    const QString temporaneo = PercorsoApp + NomeDatabaseTmp;
    bool riuscito = false;
    bool rinominato = false;
    if (QFileInfo::exists(temporaneo))
        QFile::remove(temporaneo);
    if (QFile::rename(archivio, temporaneo)) {
        rinominato = true;
        try {
            const QString chiave = impostazioni::passwordArchivio();
            Database sorgente;
            // opened with the right to create files: the attached copy is a new file
            if (!QFileInfo::exists(temporaneo))
                throw DbError(ErrNonArchivio, QStringLiteral("File temporaneo mancante."));
            sorgente.apri(temporaneo, chiave, true);
            sorgente.esportaIn(archivio, chiave);
            sorgente.chiudi();
            if (dopoEsportazioneCompattazione)
                dopoEsportazioneCompattazione(archivio);
            // the copy must open as an archive before the original goes
            Database prova;
            prova.apri(archivio, chiave);
            riuscito = prova.esisteTabella(QStringLiteral("VELMORIN"));
            prova.chiudi();
        } catch (const DbError &e) {
            qWarning("compattazione non riuscita: %d %s", e.codice(), qPrintable(e.descrizione()));
            riuscito = false;
        }
    }
    if (riuscito) {
        QFile::remove(temporaneo);
        MostraAttesa(false);
        return true;
    }
    // Failure: the temporary file is the only good copy; the partial destination goes.
    if (rinominato) {
        if (QFileInfo::exists(archivio))
            QFile::remove(archivio);
        QFile::rename(temporaneo, archivio);
    }
    MostraAttesa(false);
    MsgBox(QStringLiteral("Attenzione si è verificato un errore sconosciuto e non è stata") + QLatin1Char('\r')
               + QStringLiteral("effettuata alcuna modifica al database originale!"),
           vbCritical, TitoloApp);
    return true;
}

} // namespace vel
