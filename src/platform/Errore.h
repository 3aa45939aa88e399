#pragma once
// An error of an engine below the windows (the archive, a file format): number and description.
// The windows show it as "Errore: n description".
#include <QString>
#include <stdexcept>

namespace vel {

class ErroreMotore : public std::runtime_error {
public:
    ErroreMotore(int codice, const QString &descrizione)
        : std::runtime_error(descrizione.toStdString()), m_codice(codice), m_descrizione(descrizione)
    {
    }
    int codice() const { return m_codice; }
    QString descrizione() const { return m_descrizione; }

private:
    int m_codice;
    QString m_descrizione;
};

} // namespace vel
