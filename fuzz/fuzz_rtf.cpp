// The RTF reader on any bytes: it ends, stays within the document limits, and what it read
// comes back as the same text once written as RTF and read again.
#include <QTextDocument>
#include <cstdint>
#include <cstdlib>

#include "AvvioQt.h"
#include "editor/FileDocumento.h"
#include "editor/LettoreRtf.h"
#include "editor/ScrittoreRtf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dati, size_t dimensione)
{
    vel::fuzz::avviaQt();
    const QByteArray rtf(reinterpret_cast<const char *>(dati), static_cast<qsizetype>(dimensione));
    vel::DocumentoEditor doc;
    QString errore;
    if (!vel::leggiRtf(rtf, doc, &errore)) {
        if (errore.isEmpty())
            abort();   // a refusal always says why
        return 0;
    }
    if (doc.characterCount() > vel::LimiteCaratteri + 1 || doc.blockCount() > vel::LimiteParagrafi + 1)
        abort();
    vel::limitaTratti(doc);
    vel::DocumentoEditor riletto;
    if (!vel::leggiRtf(vel::scriviRtf(doc), riletto) || riletto.toPlainText() != doc.toPlainText())
        abort();
    return 0;
}
