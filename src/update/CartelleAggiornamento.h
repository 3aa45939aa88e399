#pragma once
// The update folders below "Aggiornamento": one per month, named ...MMYY, holding
// velmMMYY.dbf and modem.dbf (names in any letter case).
#include <QDate>
#include <QString>
#include <QVector>
#include <optional>

namespace vel {

struct CartellaDisponibile {
    QString percorso;           // full path, without trailing '/'
    QString mese;               // MMYY, the last four characters of the folder name
    QDate data;                 // first day of that month
    QString fileAggiornamento;  // full path of velmMMYY.dbf as found on disk
    QString fileModem;          // full path of modem.dbf as found on disk
};

// The folder as an update: its name must end in a valid MMYY, and it must hold both files.
// Nothing (and the reason in motivo) otherwise.
std::optional<CartellaDisponibile> EsaminaCartella(const QString &percorso, QString *motivo = nullptr);

// The available updates below the folder, oldest month first (folders of the same month in
// name order). A missing folder gives none.
QVector<CartellaDisponibile> TrovaCartelleAggiornamento(const QString &cartellaAggiornamento);

// The update folder the program found (PercorsoAggiornamento), else PercorsoApp + CartellaAggiornamento.
QString PercorsoCartellaAggiornamento();

} // namespace vel
