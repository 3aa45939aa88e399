#pragma once
// Shared state of the whole run and the start-up steps that need no window.
#include <QDate>
#include <QString>
#include <functional>
#include <memory>

#include "archive/Database.h"
#include "archive/Recordset.h"
#include "startup/Percorsi.h"

namespace vel {

// ---- globals -------------------------------------------------------------------------------
inline QString PercorsoApp;            // program folder, with a trailing '/'
inline QString NomeDatabase = QStringLiteral("velmorin_cfr.mdb");
inline QString NomeDatabaseTmp = QStringLiteral("veltmp.mdb");
inline QString CartellaAggiornamento = QStringLiteral("Aggiornamento");
inline QString PercorsoDatabase;
inline QString PercorsoDati;           // the user's data folder, with a trailing '/'; empty: the program folder only
inline QString PercorsoAggiornamento;  // the update folder; empty: PercorsoApp + CartellaAggiornamento
inline QString QueryVuota = QStringLiteral("SELECT * FROM VELMORIN WHERE NOMINATIVO = '$$$$$$';");
inline QString TitoloApp;
inline int ParSfondo = 0;
inline QDate DataAggiornamento;        // null: no update recorded
inline bool FlagSfondo = false;
inline bool FlagMovLogo = false;
inline bool FlagRistat = false;
inline QString RispostaInput;
inline QString AttivitaDettaglio;
inline bool DettaglioAperto = false;
inline bool EsitoDettaglio = false;
inline int OffsetFuso = 0;
inline QString NomeFuso;
inline bool FusoScelto = false;

Database &dbArchivio();
inline std::shared_ptr<Recordset> rsSelezione;
inline std::shared_ptr<Recordset> rsUtente;
inline std::unique_ptr<Recordset> rsParametri;

// The product name and the text a cancelled input dialog answers.
inline const QString NomeProdotto = QStringLiteral("VELMORIN");
inline const QString AnnullaRichiesta = QStringLiteral("ANNULLA RICHIESTA");

// ---- start-up steps ------------------------------------------------------------------------
// Step 1-2: paths, names, connect data, from the program folder (the archive beside the program,
// no data folder).
void ImpostaPercorsi(const QString &cartellaProgramma);
// Then the archive, the data folder and the update folder by the search order of Percorsi.h
// (archivioIndicato: the command line's --archivio, or empty). Touches no file.
SceltaArchivio CercaPercorsi(const QString &archivioIndicato);
// Company name after "ORSALIND " (a build setting).
QString TitoloApplicazione();
QString VersioneProgramma();           // "Version 1.0.0"

// Single instance: lock file in the temp folder, keyed by the archive it guards (two programs
// may run on two archives, never two on one). A crashed instance does not keep it (the lock
// names its process).
class BloccoIstanza {
public:
    explicit BloccoIstanza(const QString &archivio);
    ~BloccoIstanza();
    bool acquisisci();                  // false: another instance runs
    static QString percorsoBlocco(const QString &archivio);

private:
    struct Dati;
    std::unique_ptr<Dati> d;
};

// Opens PercorsoDatabase with the archive password; throws DbError with an Italian text.
void ApriArchivio();
// Text shown when the archive cannot be opened.
QString MessaggioArchivioNonApribile(const DbError &e);

void LeggiParametri();

// Two-digit year of MMYY texts: 00-79 are 2000-2079, 80-99 are 1980-1999.
int AnnoDaDueCifre(int aa);
// "0501" -> 1 May 2001; invalid text -> null date.
QDate DataDaMMAA(const QString &mmaa);

// Doubles every apostrophe of the text, in place, and returns it.
QString RaddoppiaApici(QString &testo);

// Wait window: the windows install the real one; calls do not nest.
void MostraAttesa(bool mostra);
void impostaGestoreAttesa(std::function<void(bool)> gestore);
// Long work the user may stop. While an object lives, the wait window shows with an "Annulla"
// button and takes the user's input from every other window; prosegui() lets its events run (at
// most every 50 ms) and answers false once "Annulla" was pressed. The window goes when the object
// goes, however the work ended (an error, an exception).
class AttesaAnnullabile {
public:
    AttesaAnnullabile();
    ~AttesaAnnullabile();
    AttesaAnnullabile(const AttesaAnnullabile &) = delete;
    AttesaAnnullabile &operator=(const AttesaAnnullabile &) = delete;
    bool prosegui();
    bool annullata() const;

private:
    qint64 m_ultimoGiro = -1;   // ms of the last events run
};
// The wait window's side: how the "Annulla" button is offered (true) and taken away (false); the
// button reports a press with AnnullaAttesa.
void impostaGestoreAnnullabile(std::function<void(bool offri)> gestore);
void AnnullaAttesa();

// Let pending window events run during long work; while a transaction is open on the archive,
// repaints and timers only (user input waits until it has ended). Never call it from a slot
// that the event loop itself runs (a timer's): the loop is already running there.
void LasciaLavorare();

// Compaction of the archive (rename, export, delete). Returns true when the user went ahead.
bool CompattaDatabase();
// Test seam: runs after the compacted copy is written; throwing DbError makes the compaction fail.
inline std::function<void(const QString &)> dopoEsportazioneCompattazione;
// Test seam: runs after each step of the compaction that changes the files.
enum class PassoCompattazione { ArchivioChiuso, TemporaneoEliminato, CopiaScritta, CopiaVerificata, CopiaAlPosto, CopiaScartata };
inline std::function<void(PassoCompattazione)> passoCompattazione;

} // namespace vel
