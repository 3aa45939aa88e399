#pragma once
// The data control of the windows: one recordset shared by every window bound to it (a grid
// and the detail windows opened on its rows). Whoever moves or changes the set says so here,
// and the others follow; writes made anywhere else through the archive are announced too.
#include <QObject>
#include <memory>

#include "archive/Recordset.h"

namespace vel {

class SorgenteDati : public QObject {
    Q_OBJECT
public:
    explicit SorgenteDati(std::shared_ptr<Recordset> rs, QObject *parent = nullptr);
    ~SorgenteDati() override;

    Recordset *rs() const { return m_rs.get(); }
    const std::shared_ptr<Recordset> &recordset() const { return m_rs; }
    bool valida() const { return m_rs && m_rs->isOpen(); }

    // The set was moved by origine (the window that moved it, or null).
    void avvisaSpostamento(QObject *origine = nullptr);
    // A view of the set chose a row (from 0): the set moves there and the others are told.
    // False when the row went meanwhile (the refresh is on its way) or the set is closed.
    bool portaSullaRiga(int riga, QObject *origine);
    // Rows or values of the set changed (an edit, an insert, a delete).
    void avvisaModifica();

signals:
    void posizioneCambiata(QObject *origine);
    void datiCambiati();

private:
    std::shared_ptr<Recordset> m_rs;
    Database *m_archivio = nullptr;
    std::weak_ptr<int> m_vitaArchivio;
    int m_osservatore = 0;
    bool m_avvisoInCoda = false;
};

} // namespace vel
