#pragma once
// The sessions of the HamQTH interface: random ids handed out at login and checked at every
// look-up. A session never expires while the service runs (a client may repeat a look-up with
// an id it already replaced); when there are too many, the one unused for the longest goes.
#include <QHash>
#include <QString>
#include <list>

namespace vel {

class Sessioni {
public:
    explicit Sessioni(int massimo = 1000);
    // A new session: 160 random bits from the system's generator, as 40 hexadecimal digits.
    QString nuova();
    // True for a live session, which becomes the most recently used.
    bool usa(const QString &id);
    int quante() const { return static_cast<int>(m_indice.size()); }
    int massimo() const { return m_massimo; }

private:
    int m_massimo;
    std::list<QString> m_ordine;   // most recently used first
    QHash<QString, std::list<QString>::iterator> m_indice;
};

} // namespace vel
