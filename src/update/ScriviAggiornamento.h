#pragma once
// The update writer: from a CSV list of stations to an update folder's two files,
// velmMMYY.dbf (scrambled with the same keys the reader uses) and modem.dbf.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

#include "update/FileAggiornamento.h"

namespace vel {

// One station of the update, in the CSV's column order.
struct VoceAggiornamento {
    QString cognome, nome, nominativo, indirizzo, cap, citta, pr, precedente, tel, qra, bbs, email;
    int riga = 0;   // line of the CSV where the record starts (for messages)
};

// Reads the CSV (UTF-8, one header line, standard quoting): surname, first name, callsign,
// address, postcode, city, province, previous callsign, telephone, locator, BBS, e-mail.
// Values lose their surrounding blanks. A malformed file: ErroreAggiornamento naming the line.
QVector<VoceAggiornamento> LeggiCsvAggiornamento(const QString &percorso);

// Checks every value against its field: Windows-1252 only, ASCII only in the scrambled fields,
// no longer than the field, callsign present. Errors name the line; warnings (a first name
// longer than the 11 characters the reader decodes) go to avvisi.
void VerificaVoci(const QVector<VoceAggiornamento> &voci, QStringList *avvisi = nullptr);

// Writes the dBASE III update file (records scrambled with chiavi). dataFile goes in the
// header. The values must have passed VerificaVoci.
void ScriviFileAggiornamento(const QString &percorso, const QVector<VoceAggiornamento> &voci,
                             const ChiaviAggiornamento &chiavi, const QDate &dataFile = QDate::currentDate());

// Writes modem.dbf (dBASE, language driver Windows-1252, character columns A01..A13) with one
// row for each station that has an e-mail address.
void ScriviModem(const QString &percorso, const QVector<VoceAggiornamento> &voci);

// The whole job: CSV -> cartella/velmMMYY.dbf and cartella/modem.dbf (folder created when
// missing). mmaa must be a month and a two-digit year.
void CreaAggiornamento(const QString &csv, const QString &mmaa, const QString &cartella,
                       const ChiaviAggiornamento &chiavi, QStringList *avvisi = nullptr);

} // namespace vel
