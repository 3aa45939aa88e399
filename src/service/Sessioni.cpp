/*
 * Keeps HamQTH session ids in a list ordered by last use together with a hash from each id to its
 * list node, so finding, refreshing and evicting a session never scan the list.
 */
#include "service/Sessioni.h"

#include <QByteArray>
#include <QRandomGenerator>

namespace vel {

// A limit below 1 becomes 1, so nuova always has room for the session it returns.
Sessioni::Sessioni(int massimo) : m_massimo(massimo < 1 ? 1 : massimo) {}

QString Sessioni::nuova()
{
    quint32 parole[5];
    QRandomGenerator::system()->fillRange(parole);
    const QString id = QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(parole), sizeof parole).toHex());
    // Evicts from the back, the least recently used, before adding, so the count never exceeds
    // m_massimo.
    while (m_indice.size() >= m_massimo) {
        m_indice.remove(m_ordine.back());
        m_ordine.pop_back();
    }
    m_ordine.push_front(id);
    m_indice.insert(id, m_ordine.begin());
    return id;
}

bool Sessioni::usa(const QString &id)
{
    const auto it = m_indice.constFind(id);
    if (it == m_indice.constEnd())
        return false;
    // splice moves the node without invalidating the iterators stored in m_indice.
    m_ordine.splice(m_ordine.begin(), m_ordine, it.value());
    return true;
}

} // namespace vel
