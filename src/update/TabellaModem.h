#pragma once
// The e-mail table "modem.dbf" of an update folder (dBASE IV, columns A01..A13), read whole.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QByteArray>
#include <QVector>

#include "platform/CodificaTesti.h"

namespace vel {

class TabellaModem {
public:
    // The columns the import copies into MODEM, in this order (A05 is not read).
    static const QStringList &colonne();
    static constexpr int PosNominativo = 0;   // A01
    static constexpr int PosEmail = 10;       // A12
    // The most rows a table may state (a real one lists some tens of thousands).
    static constexpr int LimiteRighe = 1000000;

    // Reads the table; rows flagged deleted are skipped, text is decoded by the header's
    // language driver (Windows-1252 when unset) and loses its surrounding blanks. The rows are
    // kept as the file holds them and decoded when asked for, so the memory taken follows the
    // file's real size. A file that is not a dBASE table, lacks A01 or A12, is larger than
    // LimiteFileAggiornamento, states more than LimiteRighe rows or more than it can hold:
    // ErroreAggiornamento.
    void apri(const QString &percorso);
    // Rows only, without reading them (for the update window's count).
    static int contaRighe(const QString &percorso);

    int righe() const { return m_lunghezzaRiga > 0 ? static_cast<int>(m_dati.size() / m_lunghezzaRiga) : 0; }
    // Row i, the columns of colonne() (empty where the table lacks one).
    QStringList riga(int i) const;
    // One column of row i (a position in colonne()).
    QString valore(int i, int colonna) const;
    // A12 of the first row whose A01 equals the callsign (letter case ignored); "" when none.
    // A callsign listed more than once takes the address of its first row, in the listing and
    // in the archive alike.
    QString CercaEmail(const QString &nominativo) const;
    // Row i is the first of its callsign (the one CercaEmail reads).
    bool primaDelNominativo(int i) const;
    // The callsign as the archive compares it: ASCII letters in upper case, every other
    // character as it is.
    static QString chiave(const QString &nominativo);

private:
    QByteArray m_dati;                  // the rows not deleted, as read, one after the other
    int m_lunghezzaRiga = 0;            // bytes of a row (the deletion flag included)
    QVector<int> m_offset;              // per column of colonne(): offset in the row, -1 when missing
    QVector<int> m_larghezza;
    DecodificatoreCodePage m_decodifica;
    QHash<QString, int> m_primaRiga;    // chiave(callsign) -> first row
};

} // namespace vel
