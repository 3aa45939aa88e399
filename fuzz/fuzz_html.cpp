// The nesting check of HTML, against the text engine itself: a text the check lets through is
// read and laid out (it must neither overflow the stack nor take long: run with -timeout), and
// the check agrees with itself on a limit it stops at.
#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <cstdint>
#include <cstdlib>

#include "AvvioQt.h"
#include "editor/AnnidamentoHtml.h"
#include "editor/FileDocumento.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dati, size_t dimensione)
{
    vel::fuzz::avviaQt();
    const QString html = QString::fromUtf8(reinterpret_cast<const char *>(dati), static_cast<qsizetype>(dimensione));
    const vel::MisuraHtml misura = vel::misuraHtml(html);
    const bool accettato = misura.profondita <= vel::ProfonditaHtmlMassima
                           && misura.tabelle <= vel::TabelleAnnidateMassime && misura.elementi <= vel::LimiteParagrafi;
    // within the limits the measure is the whole text's: higher limits find the same
    if (accettato) {
        const vel::MisuraHtml intera = vel::misuraHtml(html, 100000, 100000);
        if (intera.profondita != misura.profondita || intera.tabelle != misura.tabelle)
            abort();
    }
    if (!accettato)
        return 0;
    // what the editor takes, the text engine reads and lays out
    vel::DocumentoEditor doc;
    doc.setHtml(html);
    doc.setTextWidth(600);
    (void)doc.documentLayout()->documentSize();
    return 0;
}
