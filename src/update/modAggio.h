#pragma once
// The import engine: applies one monthly update folder to the archive (dbArchivio).
//
// The whole import runs in one transaction: on any failure nothing of it stays.
// Whoever shows the import (the update window, the command-line tool, the tests) implements
// VistaAggiornamento; the engine never touches a window.
#include <QString>
#include <QStringList>

#include "update/CartelleAggiornamento.h"
#include "update/FileAggiornamento.h"

namespace vel {

class VistaAggiornamento {
public:
    virtual ~VistaAggiornamento() = default;
    // Progress bar range, once at the start (minimum 0, maximum = total of operations).
    virtual void inizioProgresso(int totale) {}
    // After each step: passo = steps done (1..totale).
    virtual void progresso(int passo, int totale) {}
    virtual void contatori(int aggiornati, int inseriti, int eliminati) {}
    // true: list every imported record (the grid is prepared first).
    virtual bool elencaRecord() const { return false; }
    virtual void preparaGriglia() {}
    // Columns: N°, surname, first name, callsign, telephone, address, postcode, city,
    // province, previous callsign, locator, BBS, e-mail.
    virtual void aggiungiRiga(const QStringList &celle) {}
    // The new update month has been stored (DataAggiornamento is set).
    virtual void meseRegistrato() {}
};

struct EsitoAggiornamento {
    bool riuscito = false;
    QString motivo;          // why it failed
    int aggiornati = 0;
    int inseriti = 0;
    int eliminati = 0;
    int totaleOperazioni = 0;
    QString mese;            // MMYY
};

// Operations an import will take: records of the update file + rows of modem.dbf.
// An unreadable or empty file: ErroreAggiornamento.
int TotaleOperazioni(const CartellaDisponibile &cartella);

// The import proper, without any message. Never throws: failures come back in the result,
// with the archive untouched.
EsitoAggiornamento ApplicaAggiornamento(const QString &cartella, VistaAggiornamento &vista,
                                        const ChiaviAggiornamento &chiavi);

// The update window's entry: keys from the settings; a failure shows "Aggiornamento fallito!"
// followed by its reason.
EsitoAggiornamento EseguiAggiornamento(const QString &cartella, VistaAggiornamento &vista);

// The text shown when an import fails.
inline const QString TestoAggiornamentoFallito = QStringLiteral("Aggiornamento fallito!");

} // namespace vel
