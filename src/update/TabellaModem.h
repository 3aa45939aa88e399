#pragma once
// The e-mail table "modem.dbf" of an update folder (dBASE IV, columns A01..A13), read whole.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

namespace vel {

class TabellaModem {
public:
    // The columns the import copies into MODEM, in this order (A05 is not read).
    static const QStringList &colonne();
    static constexpr int PosNominativo = 0;   // A01
    static constexpr int PosEmail = 10;       // A12

    // Reads the table; rows flagged deleted are skipped, text is decoded by the header's
    // language driver (Windows-1252 when unset) and loses its surrounding blanks.
    // A file that is not a dBASE table, or lacks A01 or A12: ErroreAggiornamento.
    void apri(const QString &percorso);
    // Rows only, without reading them (for the update window's count).
    static int contaRighe(const QString &percorso);

    int righe() const { return static_cast<int>(m_righe.size()); }
    const QStringList &riga(int i) const { return m_righe.at(i); }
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
    QVector<QStringList> m_righe;
    QHash<QString, int> m_primaRiga;   // chiave(callsign) -> first row
};

} // namespace vel
