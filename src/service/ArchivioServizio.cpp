#include "service/ArchivioServizio.h"

#include "startup/Utente.h"

namespace vel {

void ArchivioInLettura::apri(const QString &percorso, const QString &chiave)
{
    m_cerca.reset();
    m_db.apri(percorso, chiave);
    m_db.esegui(QStringLiteral("PRAGMA query_only = 1"), {}, Dialetto::SQLite);
    m_cerca = m_db.prepara(QStringLiteral(
        "SELECT NOMINATIVO, COGNOME, NOME, INDIRIZZO, CAP, CITTA, PR, PRECEDENTE, TEL, QRA, BBS, EMAIL "
        "FROM VELMORIN WHERE NOMINATIVO = ?"));
}

std::optional<SchedaOM> ArchivioInLettura::cerca(const QString &nominativo)
{
    if (!m_cerca)
        throw DbError(ErrRecordsetChiuso, QStringLiteral("L'archivio non è aperto."));
    Statement &st = *m_cerca;
    st.azzera();
    st.lega(1, nominativo);
    std::optional<SchedaOM> s;
    try {
        if (st.passo()) {
            const auto t = [&st](int i) { return st.colonna(i).toString(); };
            s = SchedaOM{t(0), t(1), t(2), t(3), t(4), t(5), t(6), t(7), t(8), t(9), t(10), t(11)};
        }
    } catch (...) {
        st.azzera();
        throw;
    }
    // the read ends here: a statement left on its row would keep the archive locked for writers
    st.azzera();
    return s;
}

Stazione ArchivioInLettura::operatore()
{
    Stazione s;
    s.nominativo = LeggiUtente(m_db);
    if (!s.nominativo.isEmpty())
        if (const std::optional<SchedaOM> r = cerca(s.nominativo))
            s.locator = r->qra;
    return s;
}

} // namespace vel
