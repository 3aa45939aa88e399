#pragma once
// The archive as the look-up service reads it: its own connection, opened for reading only
// (PRAGMA query_only), one prepared statement for the callsign look-up. An archive replaced by
// another file under its name (a compaction renames its copy over it) is reopened at the next
// look-up, so the service never goes on answering from the file that was taken away.
#include <QString>
#include <memory>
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
    struct Identita {
        unsigned long long dispositivo = 0, nodo = 0;
        bool operator==(const Identita &) const = default;
    };
    // One open file: its connection and the look-up prepared on it.
    struct Aperto {
        Database db;
        std::optional<Statement> cerca;
        Identita file;
        ~Aperto() { cerca.reset(); }
    };
    static std::optional<Identita> identita(const QString &percorso);
    static std::unique_ptr<Aperto> apriFile(const QString &percorso, const QString &chiave);
    void seguiArchivio();

    std::unique_ptr<Aperto> m_aperto;
    QString m_percorso;
    QString m_chiave;
    std::optional<Identita> m_rifiutato;
};

} // namespace vel
