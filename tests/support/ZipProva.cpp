/*
 * Builds zip archives in memory with libarchive's writer, and fills buffers with repeatable
 * pseudo-random bytes for the tests.
 */
#include "support/ZipProva.h"

#include <archive.h>
#include <archive_entry.h>

namespace vel::test {

QByteArray zipInMemoria(const QList<QPair<QString, QByteArray>> &voci)
{
    // The buffer is sized before writing: 64 KiB, plus each entry's size and 1 KiB. Two 10-byte
    // entries give 65536 + 2068 = 67604 bytes.
    qsizetype spazio = 64 * 1024;
    for (const auto &v : voci)
        spazio += v.second.size() + 1024;
    QByteArray dati(spazio, '\0');
    size_t usati = 0;
    struct archive *a = archive_write_new();
    archive_write_set_format_zip(a);
    archive_write_open_memory(a, dati.data(), static_cast<size_t>(dati.size()), &usati);
    for (const auto &[nome, contenuto] : voci) {
        struct archive_entry *e = archive_entry_new();
        archive_entry_set_pathname(e, nome.toUtf8().constData());
        archive_entry_set_filetype(e, AE_IFREG);
        archive_entry_set_perm(e, 0644);
        archive_entry_set_size(e, contenuto.size());
        archive_write_header(a, e);
        archive_write_data(a, contenuto.constData(), static_cast<size_t>(contenuto.size()));
        archive_entry_free(e);
    }
    archive_write_close(a);
    archive_write_free(a);
    // usati is the count libarchive wrote, so the unused zero tail is cut off.
    dati.truncate(static_cast<qsizetype>(usati));
    return dati;
}

QByteArray byteCasuali(int quanti, quint32 seme)
{
    QByteArray dati(quanti, '\0');
    for (char &c : dati) {
        // A linear congruential step wrapping modulo 2^32 keeps only the top byte of each state,
        // so one seed always gives the same bytes.
        seme = seme * 1103515245u + 12345u;
        c = static_cast<char>(seme >> 24);
    }
    return dati;
}

} // namespace vel::test
