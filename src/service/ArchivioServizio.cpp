#include "service/ArchivioServizio.h"

#include <QFile>
#include <sys/stat.h>

#include "startup/Utente.h"

namespace vel {

std::optional<ArchivioInLettura::Identita> ArchivioInLettura::identita(const QString &percorso)
{
    struct stat st {};
    if (::stat(QFile::encodeName(percorso).constData(), &st) != 0)
        return std::nullopt;
    return Identita{static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino)};
}

std::unique_ptr<ArchivioInLettura::Aperto> ArchivioInLettura::apriFile(const QString &percorso, const QString &chiave)
{
    auto a = std::make_unique<Aperto>();
    // the file's identity before opening: a replacement that lands meanwhile is seen at the next look-up
    a->file = identita(percorso).value_or(Identita{});
    a->db.apri(percorso, chiave);
    a->db.esegui(QStringLiteral("PRAGMA query_only = 1"), {}, Dialetto::SQLite);
    a->cerca = a->db.prepara(QStringLiteral(
        "SELECT NOMINATIVO, COGNOME, NOME, INDIRIZZO, CAP, CITTA, PR, PRECEDENTE, TEL, QRA, BBS, EMAIL "
        "FROM VELMORIN WHERE NOMINATIVO = ?"));
    return a;
}

void ArchivioInLettura::apri(const QString &percorso, const QString &chiave)
{
    m_aperto.reset();
    m_aperto = apriFile(percorso, chiave);
    m_percorso = percorso;
    m_chiave = chiave;
}

void ArchivioInLettura::seguiArchivio()
{
    const std::optional<Identita> ora = identita(m_percorso);
    if (!ora || *ora == m_aperto->file || ora == m_rifiutato)
        return;   // the same file, none under the name for now, or one already found not to open
    try {
        m_aperto = apriFile(m_percorso, m_chiave);
    } catch (const DbError &) {
        // not an archive that opens: the file in hand keeps answering; tried again only once
        // another file takes the name (opening costs the key derivation)
        m_rifiutato = ora;
    }
}

std::optional<SchedaOM> ArchivioInLettura::cerca(const QString &nominativo)
{
    if (!m_aperto)
        throw DbError(ErrRecordsetChiuso, QStringLiteral("L'archivio non è aperto."));
    seguiArchivio();
    Statement &st = *m_aperto->cerca;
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
    if (!m_aperto)
        throw DbError(ErrRecordsetChiuso, QStringLiteral("L'archivio non è aperto."));
    seguiArchivio();
    Stazione s;
    s.nominativo = LeggiUtente(m_aperto->db);
    if (!s.nominativo.isEmpty())
        if (const std::optional<SchedaOM> r = cerca(s.nominativo))
            s.locator = r->qra;
    return s;
}

} // namespace vel
