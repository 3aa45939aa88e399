// The OpenDocument reader on any input: it ends, refuses with a reason or stays within the
// document limits. The first byte chooses what the rest is: a whole file (any bytes, through the
// unpacking), or the content.xml of a package with one small picture beside it, so that the
// reader of the text is reached without the fuzzer having to make valid zip files.
#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QTextDocument>
#include <cstdint>
#include <cstdlib>

#include "AvvioQt.h"
#include "editor/FileDocumento.h"
#include "editor/LettoreOdt.h"

namespace {

QByteArray immagine()
{
    QImage img(3, 2, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray dati;
    QBuffer b(&dati);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return dati;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dati, size_t dimensione)
{
    if (dimensione == 0)
        return 0;
    vel::fuzz::avviaQt();
    static const QByteArray png = immagine();
    const QByteArray resto(reinterpret_cast<const char *>(dati) + 1, static_cast<qsizetype>(dimensione - 1));
    vel::DocumentoEditor doc;
    QString errore;
    const bool letto = (dati[0] & 1) ? vel::leggiOdt(resto, doc, &errore)
                                     : vel::leggiVociOdt({{QStringLiteral("content.xml"), resto},
                                                          {QStringLiteral("Pictures/a.png"), png}},
                                                         doc, &errore);
    if (!letto) {
        if (errore.isEmpty())
            abort();   // a refusal always says why
        return 0;
    }
    if (doc.characterCount() > vel::LimiteCaratteri + 1 || doc.blockCount() > vel::LimiteParagrafi + 1
        || doc.pixelDecodificati() > vel::LimitePixel)
        abort();
    vel::limitaTratti(doc);
    vel::incorporaImmagini(doc);
    return 0;
}
