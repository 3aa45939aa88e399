#include "editor/ScrittoreRtf.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QTextList>
#include <QUrl>

#include "platform/Formato.h"

namespace vel {
namespace {

// Text of the document in RTF's ASCII form.
void testoRtf(QByteArray &out, QStringView testo)
{
    // Braces and backslash are escaped, and tab, line separator and no-break space become words.
    // Other control characters and the object replacement character are dropped; pictures are
    // written separately.
    for (const QChar c : testo) {
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            out += '\\';
            out += static_cast<char>(u);
        } else if (u == u'\t') {
            out += "\\tab ";
        } else if (u == QChar::LineSeparator) {
            out += "\\line ";
        } else if (u == QChar::Nbsp) {
            out += "\\~";
        } else if (u < 0x20 || u == QChar::ObjectReplacementCharacter) {
            continue;
        } else if (u < 0x80) {
            out += static_cast<char>(u);
        } else {
            out += "\\u" + QByteArray::number(static_cast<qint16>(u)) + '?';
        }
    }
}

QString famiglia(const QTextCharFormat &f, const QFont &predefinito)
{
    // The first family named in the format, or else the document's default family.
    const QStringList famiglie = f.fontFamilies().toStringList();
    if (!famiglie.isEmpty() && !famiglie.first().isEmpty())
        return famiglie.first();
    return predefinito.family();
}

QImage immagineDi(const QTextDocument &doc, const QString &nome)
{
    // The resource may be a QImage, a QPixmap or encoded bytes. Anything else gives a null image,
    // and the picture is dropped.
    const QVariant v = doc.resource(QTextDocument::ImageResource, QUrl(nome));
    if (v.typeId() == QMetaType::QImage)
        return v.value<QImage>();
    if (v.typeId() == QMetaType::QPixmap)
        return v.value<QPixmap>().toImage();
    QImage img;
    if (v.typeId() == QMetaType::QByteArray)
        img.loadFromData(v.toByteArray());
    return img;
}

class Scrittore {
public:
    explicit Scrittore(const QTextDocument &doc) : m_doc(doc), m_predefinito(doc.defaultFont())
    {
        // Font 0 is the default family, so \deff0 and the \f0 of list markers refer to it.
        m_font.append(m_predefinito.family());
    }

    QByteArray scrivi()
    {
        // The runs first: they name the fonts and colours the tables list.
        QByteArray corpo;
        for (QTextBlock b = m_doc.begin(); b.isValid(); b = b.next())
            paragrafo(corpo, b);
        QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
        for (qsizetype i = 0; i < m_font.size(); ++i) {
            out += "{\\f" + QByteArray::number(i) + "\\fnil ";
            testoRtf(out, m_font.at(i));
            out += ";}";
        }
        // The first entry of the colour table is left empty: it is the automatic colour, so real
        // colours are numbered from 1.
        out += "}\n{\\colortbl;";
        for (const QColor &c : std::as_const(m_colori))
            out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue"
                   + QByteArray::number(c.blue()) + ';';
        out += "}\n";
        out += corpo;
        out += "}\n";
        return out;
    }

private:
    int indiceFont(const QString &nome)
    {
        // Linear search: each repeated name keeps its first index.
        qsizetype i = m_font.indexOf(nome);
        if (i < 0) {
            m_font.append(nome);
            i = m_font.size() - 1;
        }
        return static_cast<int>(i);
    }

    int indiceColore(const QColor &c)
    {
        // Converted to RGB, the form \red\green\blue writes.
        const QColor rgb = c.toRgb();
        qsizetype i = m_colori.indexOf(rgb);
        if (i < 0) {
            m_colori.append(rgb);
            i = m_colori.size() - 1;
        }
        return static_cast<int>(i) + 1;   // entry 0 is the automatic colour
    }

    void paragrafo(QByteArray &out, const QTextBlock &b)
    {
        out += "\\pard";
        const Qt::Alignment a = b.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        // Center is tested first. A block with no horizontal alignment gets \ql.
        if (a & Qt::AlignHCenter)
            out += "\\qc";
        else if (a & Qt::AlignRight)
            out += "\\qr";
        else if (a & Qt::AlignJustify)
            out += "\\qj";
        else
            out += "\\ql";
        if (QTextList *l = b.textList()) {
            // The list indent is at least 1, and the hanging indent is 360 twips: level 1 gives
            // \li720, level 2 gives \li1080.
            const int livello = qMax(1, l->format().indent());
            out += "\\fi-360\\li" + QByteArray::number(360 * livello + 360);
            // the marker as text, for the readers that draw no lists
            const QString numero = l->itemText(b);
            out += "{\\pntext\\f0 ";
            // An empty item text gives \bullet.
            if (numero.isEmpty())
                out += "\\bullet";
            else
                testoRtf(out, numero);
            out += "\\tab}";
        }
        for (auto it = b.begin(); !it.atEnd(); ++it)
            tratto(out, it.fragment());
        out += "\\par\n";
    }

    void tratto(QByteArray &out, const QTextFragment &f)
    {
        const QTextCharFormat formato = f.charFormat();
        if (formato.isImageFormat()) {
            // Each picture is one character of the fragment, so a fragment of several identical
            // pictures writes the picture once per character.
            for (qsizetype i = 0; i < f.length(); ++i)
                immagine(out, formato.toImageFormat());
            return;
        }
        out += "{\\f" + QByteArray::number(indiceFont(famiglia(formato, m_predefinito)));
        // A default size given in pixels is not positive, so no \fs is written. 11 pt gives \fs22
        // and 10.5 pt gives \fs21.
        const qreal punti = formato.hasProperty(QTextFormat::FontPointSize) ? formato.fontPointSize()
                                                                             : m_predefinito.pointSizeF();
        if (punti > 0)
            out += "\\fs" + QByteArray::number(qRound(punti * 2));
        // DemiBold and heavier weights count as bold.
        if (formato.fontWeight() >= QFont::DemiBold)
            out += "\\b";
        if (formato.fontItalic())
            out += "\\i";
        if (formato.fontUnderline())
            out += "\\ul";
        if (formato.fontStrikeOut())
            out += "\\strike";
        // Only a foreground set explicitly, with a brush that draws, gets a colour.
        if (formato.hasProperty(QTextFormat::ForegroundBrush) && formato.foreground().style() != Qt::NoBrush)
            out += "\\cf" + QByteArray::number(indiceColore(formato.foreground().color()));
        // The space ends the last control word, so text that starts with a letter or digit is not
        // read as part of it.
        out += ' ';
        testoRtf(out, f.text());
        out += '}';
    }

    void immagine(QByteArray &out, const QTextImageFormat &formato)
    {
        const QImage img = immagineDi(m_doc, formato.name());
        if (img.isNull())
            return;
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // A picture that cannot be encoded as PNG is dropped.
        if (!img.save(&buffer, "PNG"))
            return;
        // The shown size comes from the format when it has one, otherwise from the image's pixel
        // size. picw and pich always give the pixels.
        const qreal larghezza = formato.width() > 0 ? formato.width() : img.width();
        const qreal altezza = formato.height() > 0 ? formato.height() : img.height();
        // The \* lets readers without shppict skip the whole group.
        out += "{\\*\\shppict{\\pict\\pngblip\\picw" + QByteArray::number(img.width()) + "\\pich"
               + QByteArray::number(img.height()) + "\\picwgoal" + QByteArray::number(inTwips(qRound(larghezza)))
               + "\\pichgoal" + QByteArray::number(inTwips(qRound(altezza))) + '\n';
        const QByteArray esadecimale = png.toHex();
        // The hex is split into lines of 128 characters (64 bytes).
        for (qsizetype i = 0; i < esadecimale.size(); i += 128) {
            out += esadecimale.mid(i, 128);
            out += '\n';
        }
        out += "}}";
    }

    const QTextDocument &m_doc;
    QFont m_predefinito;
    QStringList m_font;
    QList<QColor> m_colori;
};

} // namespace

QByteArray scriviRtf(const QTextDocument &doc) { return Scrittore(doc).scrivi(); }

} // namespace vel
