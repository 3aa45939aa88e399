#pragma once
// The archive as the look-up service reads it: its own connection, opened for reading only
// (PRAGMA query_only), one prepared statement for the callsign look-up.
#include <QString>
#include <optional>

#include "archive/Database.h"
#include "service/ServizioRicerca.h"

namespace vel {

class ArchivioInLettura : public FonteSchede {
public:
    ArchivioInLettura() = default;
    ArchivioInLettura(const ArchivioInLettura &) = delete;
    ArchivioInLettura &operator=(const ArchivioInLettura &) = delete;

    // Opens an existing archive; DbError when it cannot (missing, wrong key). From then on any
    // statement that would write is refused by the engine.
    void apri(const QString &percorso, const QString &chiave);
    std::optional<SchedaOM> cerca(const QString &nominativo) override;
    Stazione operatore() override;

private:
    Database m_db;
    std::optional<Statement> m_cerca;
};

} // namespace vel
