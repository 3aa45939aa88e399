/*
 * Binds one shared recordset to the archive's change notices and relays moves and edits to every
 * bound window as Qt signals. A burst of archive writes collapses into one queued datiCambiati.
 * The destructor unregisters the observer only while the archive's lifetime token is still alive.
 */
#include "archive/SorgenteDati.h"

#include <QMetaObject>

namespace vel {

SorgenteDati::SorgenteDati(std::shared_ptr<Recordset> rs, QObject *parent) : QObject(parent), m_rs(std::move(rs))
{
    if (m_rs && m_rs->database()) {
        Database *db = m_rs->database();
        m_archivio = db;
        m_vitaArchivio = db->vita();
        // Writes come in bursts (an import writes thousands of rows): one notice per burst,
        // when the event loop next runs.
        m_osservatore = db->aggiungiOsservatore([this] {
            if (m_avvisoInCoda)
                return;
            m_avvisoInCoda = true;
            QMetaObject::invokeMethod(this, [this] {
                m_avvisoInCoda = false;
                emit datiCambiati();
            }, Qt::QueuedConnection);
        });
    }
}

SorgenteDati::~SorgenteDati()
{
    // m_archivio is dereferenced only while the weak token taken from vita() has not expired.
    if (m_osservatore && !m_vitaArchivio.expired())
        m_archivio->rimuoviOsservatore(m_osservatore);
}

void SorgenteDati::avvisaSpostamento(QObject *origine) { emit posizioneCambiata(origine); }

bool SorgenteDati::portaSullaRiga(int riga, QObject *origine)
{
    if (riga < 0 || !valida())
        return false;
    try {
        // A failed move returns false without telling the other windows.
        if (riga != m_rs->absolutePosition())
            m_rs->setAbsolutePosition(riga);
    } catch (const DbError &) {
        return false;
    }
    avvisaSpostamento(origine);
    return true;
}

void SorgenteDati::avvisaModifica() { emit datiCambiati(); }

} // namespace vel
