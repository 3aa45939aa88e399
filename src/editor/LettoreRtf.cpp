/*
 * Reads RTF bytes into the end of a QTextDocument in a single pass. leggi walks the bytes: on '{'
 * it saves the group's state, on '}' it restores it, control words go to parolaDiControllo and
 * other bytes go to carattere. Text builds up in m_byte (raw code-page bytes) and m_buffer
 * (decoded text). Both are inserted with one insertText whenever the look of the text changes, and
 * once more at the end. Paragraph marks are only counted until text follows them. Going over the
 * character or paragraph limit sets m_errore, which ends the loop and makes leggi return false.
 */
#include "editor/LettoreRtf.h"

#include <QColor>
#include <QList>
#include <QSet>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <limits>

#include "editor/FileDocumento.h"
#include "platform/CodificaTesti.h"

namespace vel {
namespace {

// Destinations whose text is not part of the document.
const QSet<QByteArray> &destinazioniSaltate()
{
    // A word in this set switches the current group to Salta, so everything up to the group's '}'
    // is dropped. fldinst is here but the field's result is not, so a field shows as its result.
    static const QSet<QByteArray> insieme = {
        "fonttbl", "filetbl", "stylesheet", "listtable", "listoverridetable", "revtbl", "rsidtbl", "info",
        "pict", "object", "objdata", "header", "headerl", "headerr", "headerf", "footer", "footerl",
        "footerr", "footerf", "footnote", "fldinst", "xmlnstbl", "nonshppict", "themedata",
        "colorschememapping", "latentstyles", "datastore", "generator", "pgdsctbl", "annotation",
        "atnid", "atnauthor", "atndate", "atnref", "comment", "bkmkstart", "bkmkend", "txe", "xe", "tc",
        "private", "userprops", "docvar", "template", "background", "shp", "shpinst", "sp", "sn", "sv",
        "fldtype", "formfield", "datafield", "mmathPr", "wgrffmtfilter", "passwordhash", "operator",
        "author", "title", "subject", "keywords", "doccomm", "company", "category", "manager", "hlinkbase",
        "buptim", "creatim", "printim", "revtim"};
    return insieme;
}

// Underline in any of its line styles (ulc is the underline's colour, not an underline).
const QSet<QByteArray> &sottolineature()
{
    static const QSet<QByteArray> insieme = {
        "ul", "uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave", "ulldash", "ulth", "ulthd",
        "ulthdash", "ulthdashd", "ulthdashdd", "ulthldash", "ululdbwave", "ulw", "ulwave"};
    return insieme;
}

constexpr int MezziPuntiPredefiniti = 24;   // 12 points
constexpr qsizetype ProfonditaGruppi = 1000;   // groups nested deeper share the state of this one

// The state a group carries: it is pushed on '{' and restored on '}', so formatting set inside a
// group ends with the group.
struct Stato {
    bool grassetto = false;
    bool corsivo = false;
    bool sottolineato = false;
    bool barrato = false;
    int mezziPunti = MezziPuntiPredefiniti;
    int colore = 0;
    int uc = 1;   // characters of the fallback that follows a \u
    // Testo writes text, Salta drops it, Colori reads the entries of the colour table.
    enum class Destinazione { Testo, Salta, Colori } destinazione = Destinazione::Testo;

    // Only the look is compared, not uc or destinazione, so changing those never splits a run.
    bool stessoAspetto(const Stato &o) const
    {
        return grassetto == o.grassetto && corsivo == o.corsivo && sottolineato == o.sottolineato
               && barrato == o.barrato && mezziPunti == o.mezziPunti && colore == o.colore;
    }
    // Used by \plain; uc and the destination are kept.
    void aspettoPredefinito()
    {
        grassetto = corsivo = sottolineato = barrato = false;
        mezziPunti = MezziPuntiPredefiniti;
        colore = 0;
    }
};

class Lettore {
public:
    Lettore(const QByteArray &rtf, QTextDocument &doc) : m_rtf(rtf), m_cursore(&doc)
    {
        m_cursore.movePosition(QTextCursor::End);
    }

    bool leggi()
    {
        const qsizetype n = m_rtf.size();
        while (m_pos < n && m_errore.isEmpty()) {
            const char c = m_rtf.at(m_pos);
            switch (c) {
            case '{':
                ++m_pos;
                // Past a thousand levels nothing is pushed. m_gruppiOltre counts the extra '{' so
                // that their '}' do not pop a shallower state: with 1002 nested groups the stack
                // holds 1000 and the first two '}' only decrement the counter.
                if (m_pila.size() < ProfonditaGruppi)
                    m_pila.append(m_stato);
                else
                    ++m_gruppiOltre;   // deeper groups keep the state they find
                m_daSaltare = 0;
                break;
            case '}':
                ++m_pos;
                if (m_gruppiOltre > 0)
                    --m_gruppiOltre;
                else if (!m_pila.isEmpty())
                    m_stato = m_pila.takeLast();
                m_daSaltare = 0;
                break;
            case '\\':
                ++m_pos;
                controllo();
                break;
            // Raw line ends are not text in RTF.
            case '\r':
            case '\n':
                ++m_pos;
                break;
            default:
                ++m_pos;
                carattere(c);
                break;
            }
        }
        if (!m_errore.isEmpty())
            return false;
        scrivi();
        // The mark that ends the last paragraph opens no empty line after it.
        if (m_paragrafiInSospeso > 1)
            m_cursore.insertText(QString(m_paragrafiInSospeso - 1, QChar::ParagraphSeparator), formato(m_aspettoBuffer));
        return true;
    }

    const QString &errore() const { return m_errore; }

private:
    // Reads what follows a backslash: either a control symbol, or a word of letters with an
    // optional signed number and one delimiting space.
    void controllo()
    {
        const qsizetype n = m_rtf.size();
        if (m_pos >= n)
            return;
        const char c = m_rtf.at(m_pos);
        if (!isLettera(c)) {
            ++m_pos;
            simbolo(c);
            return;
        }
        const qsizetype inizio = m_pos;
        // At most 32 letters are taken as the word.
        while (m_pos < n && isLettera(m_rtf.at(m_pos)) && m_pos - inizio < 32)
            ++m_pos;
        const QByteArray parola = m_rtf.mid(inizio, m_pos - inizio);
        bool conParametro = false;
        qint64 parametro = 0;
        bool negativo = false;
        // A '-' counts as a sign only when a digit follows it.
        if (m_pos < n && m_rtf.at(m_pos) == '-' && m_pos + 1 < n && isCifra(m_rtf.at(m_pos + 1))) {
            negativo = true;
            ++m_pos;
        }
        const qsizetype cifre = m_pos;
        while (m_pos < n && isCifra(m_rtf.at(m_pos))) {
            // Only the first ten digits are accumulated, so the value stays below 10^10 and fits
            // in qint64; later digits are consumed and ignored.
            if (m_pos - cifre < 10)
                parametro = parametro * 10 + (m_rtf.at(m_pos) - '0');
            conParametro = true;
            ++m_pos;
        }
        if (negativo)
            parametro = -parametro;
        // A single space ends the word and is not text; a second space is text.
        if (m_pos < n && m_rtf.at(m_pos) == ' ')
            ++m_pos;
        // The number is clamped into int: a 10-digit value such as 9999999999 becomes 2147483647.
        parolaDiControllo(parola, conParametro, static_cast<int>(std::clamp<qint64>(parametro, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
    }

    void simbolo(char c)
    {
        switch (c) {
        case '\\':
        case '{':
        case '}':
            // Escaped braces and backslash are ordinary text (in the colour table they are
            // ignored).
            carattere(c);
            break;
        case '~':
            testo(QString(QChar::Nbsp));
            break;
        case '_':
            // A non-breaking hyphen.
            testo(QString(QChar(0x2011)));
            break;
        case '*':
            // \* marks the group as one to skip, whatever word follows, e.g. {\*\shppict ...}.
            m_stato.destinazione = Stato::Destinazione::Salta;
            break;
        case '\'': {
            // \' needs two hex digits; fewer can only mean the file has ended.
            if (m_pos + 2 > m_rtf.size()) {
                m_pos = m_rtf.size();   // cut short: the end of the file
                return;
            }
            bool ok = false;
            // Hex such as "\'e9" gives 0xE9, passed on as a byte of the code page. Invalid hex is
            // consumed and dropped.
            const int valore = m_rtf.mid(m_pos, 2).toInt(&ok, 16);
            m_pos += 2;
            if (ok)
                byteDiTesto(static_cast<char>(valore));
            break;
        }
        // A backslash before a line end is a paragraph mark, like \par.
        case '\r':
        case '\n':
            paragrafo();
            break;
        default:   // optional hyphen, index marks and the like
            break;
        }
    }

    void parolaDiControllo(const QByteArray &p, bool conParametro, int valore)
    {
        // "\b" and "\b1" turn a flag on and "\b0" turns it off.
        const bool acceso = !conParametro || valore != 0;
        if (p == "bin") {
            // \bin N skips N raw bytes, and a negative N skips none. A count past the end ends the
            // reading loop.
            m_pos += qMax(0, valore);   // binary data, never text
            return;
        }
        if (destinazioniSaltate().contains(p)) {
            m_stato.destinazione = Stato::Destinazione::Salta;
            return;
        }
        // Each \colortbl starts the table again from empty.
        if (p == "colortbl") {
            m_stato.destinazione = Stato::Destinazione::Colori;
            m_colori.clear();
            m_coloreDefinito = false;
            m_rosso = m_verde = m_blu = 0;
            return;
        }
        // Inside the table only red, green and blue count; each value is bounded to 0..255 and
        // marks the entry as defined.
        if (m_stato.destinazione == Stato::Destinazione::Colori) {
            if (p == "red")
                m_rosso = qBound(0, valore, 255);
            else if (p == "green")
                m_verde = qBound(0, valore, 255);
            else if (p == "blue")
                m_blu = qBound(0, valore, 255);
            else
                return;
            m_coloreDefinito = true;
            return;
        }
        if (p == "ansicpg") {
            // \ansicpg1252 makes the decoder for "1252".
            m_codifica = DecodificatoreCodePage(QString::number(valore));
        } else if (p == "pc") {
            m_codifica = DecodificatoreCodePage(QStringLiteral("437"));
        } else if (p == "pca") {
            m_codifica = DecodificatoreCodePage(QStringLiteral("850"));
        } else if (p == "par" || p == "sect" || p == "page" || p == "row") {
            paragrafo();
        } else if (p == "line") {
            testo(QString(QChar::LineSeparator));
        } else if (p == "tab" || p == "cell") {
            testo(QStringLiteral("\t"));
        } else if (p == "emdash") {
            testo(QString(QChar(0x2014)));
        } else if (p == "endash") {
            testo(QString(QChar(0x2013)));
        } else if (p == "emspace" || p == "enspace" || p == "qmspace") {
            testo(QStringLiteral(" "));
        } else if (p == "bullet") {
            testo(QString(QChar(0x2022)));
        } else if (p == "lquote") {
            testo(QString(QChar(0x2018)));
        } else if (p == "rquote") {
            testo(QString(QChar(0x2019)));
        } else if (p == "ldblquote") {
            testo(QString(QChar(0x201C)));
        } else if (p == "rdblquote") {
            testo(QString(QChar(0x201D)));
        } else if (p == "u") {
            m_daSaltare = 0;
            testo(QString(QChar(static_cast<char16_t>(valore < 0 ? valore + 65536 : valore))));
            m_daSaltare = m_stato.uc;
        } else if (p == "uc") {
            // uc belongs to the group state, so it returns to its old value at '}'.
            m_stato.uc = qMax(0, valore);
        } else if (p == "plain") {
            m_stato.aspettoPredefinito();
        } else if (p == "b") {
            m_stato.grassetto = acceso;
        } else if (p == "i") {
            m_stato.corsivo = acceso;
        } else if (sottolineature().contains(p)) {
            m_stato.sottolineato = acceso;
        } else if (p == "ulnone") {
            m_stato.sottolineato = false;
        } else if (p == "strike" || p == "striked") {
            m_stato.barrato = acceso;
        } else if (p == "fs") {
            // The size is in half points: \fs28 is 14 pt. Zero, negative values and values above
            // 3276 fall back to 24.
            m_stato.mezziPunti = valore > 0 && valore <= 3276 ? valore : MezziPuntiPredefiniti;
        } else if (p == "cf") {
            // The index into the colour table is checked only when the format is built.
            m_stato.colore = qMax(0, valore);
        }
        // any other word is dropped
    }

    void carattere(char c)
    {
        // In the table a ';' closes an entry. An entry with no red, green or blue becomes an
        // invalid QColor, the automatic colour.
        if (m_stato.destinazione == Stato::Destinazione::Colori) {
            if (c == ';') {
                m_colori.append(m_coloreDefinito ? QColor(m_rosso, m_verde, m_blu) : QColor());
                m_coloreDefinito = false;
                m_rosso = m_verde = m_blu = 0;
            }
            return;
        }
        if (c == '\t') {
            testo(QStringLiteral("\t"));
            return;
        }
        // Other control bytes are dropped.
        if (static_cast<unsigned char>(c) < 0x20)
            return;
        byteDiTesto(c);
    }

    bool saltaCarattere()
    {
        if (m_stato.destinazione != Stato::Destinazione::Testo)
            return true;
        if (m_daSaltare > 0) {
            --m_daSaltare;
            return true;
        }
        return false;
    }

    // A byte of text in the document's code page: decoded with its neighbours.
    void byteDiTesto(char b)
    {
        if (saltaCarattere())
            return;
        // The look is checked first, so text already held is written with the old look. Marks that
        // are waiting go in after that, so they take the look of the text that follows them.
        cambiaAspettoSeServe();
        if (m_paragrafiInSospeso > 0)
            paragrafiInSospeso();
        m_byte.append(b);
        // Each byte counts as one character before it is decoded.
        conta(1);
    }

    void testo(QString t)
    {
        if (saltaCarattere())
            return;
        pulisciTesto(t);
        cambiaAspettoSeServe();
        // Bytes that are still held are decoded first so that the order of the text is kept.
        decodificaByte();
        if (m_paragrafiInSospeso > 0)
            paragrafiInSospeso();
        m_buffer += t;
        conta(t.size());
    }

    // Paragraph marks wait for the text after them: the last one opens no line.
    void paragrafo()
    {
        if (m_stato.destinazione != Stato::Destinazione::Testo)
            return;
        // The mark is only counted here; its separator goes in once text follows.
        ++m_paragrafiInSospeso;
        if (++m_paragrafi > LimiteParagrafi)
            m_errore = QStringLiteral("it holds more than %1 paragraphs").arg(LimiteParagrafi);
    }

    // The marks waiting go into the text as paragraph separators: one insertion makes many
    // paragraphs of one format.
    void paragrafiInSospeso()
    {
        // Bytes held before the marks are decoded first so that they stay before the marks.
        decodificaByte();
        m_buffer += QString(m_paragrafiInSospeso, QChar::ParagraphSeparator);
        m_paragrafiInSospeso = 0;
    }

    void conta(qsizetype caratteri)
    {
        m_caratteri += caratteri;
        // The error stops the loop in leggi at its next turn.
        if (m_caratteri > LimiteCaratteri)
            m_errore = QStringLiteral("it holds more than %1 characters").arg(LimiteCaratteri);
    }

    void cambiaAspettoSeServe()
    {
        // m_aspettoBuffer is the look of the text held in the buffers: the run is written before
        // the new look is taken on.
        if (!m_aspettoBuffer.stessoAspetto(m_stato)) {
            scrivi();
            m_aspettoBuffer = m_stato;
        }
    }

    void decodificaByte()
    {
        if (!m_byte.isEmpty()) {
            QString t = m_codifica(m_byte);
            pulisciTesto(t);
            m_buffer += t;
            m_byte.clear();
        }
    }

    void scrivi()
    {
        decodificaByte();
        if (m_buffer.isEmpty())
            return;
        // One insertion for each run of a single look.
        m_cursore.insertText(m_buffer, formato(m_aspettoBuffer));
        m_buffer.clear();
    }

    QTextCharFormat formato(const Stato &s) const
    {
        QTextCharFormat f;
        f.setFontWeight(s.grassetto ? QFont::Bold : QFont::Normal);
        f.setFontItalic(s.corsivo);
        f.setFontUnderline(s.sottolineato);
        f.setFontStrikeOut(s.barrato);
        f.setFontPointSize(s.mezziPunti / 2.0);
        // Colour 0, an index past the table or the automatic entry sets no foreground, so the
        // document's own colour shows.
        if (s.colore > 0 && s.colore < m_colori.size() && m_colori.at(s.colore).isValid())
            f.setForeground(m_colori.at(s.colore));
        return f;
    }

    // ASCII only, so the outcome does not depend on the locale.
    static bool isLettera(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool isCifra(char c) { return c >= '0' && c <= '9'; }

    // The reader keeps a reference to the bytes, so it must not outlive them.
    const QByteArray &m_rtf;
    qsizetype m_pos = 0;
    // The cursor starts at the end, so the text is appended.
    QTextCursor m_cursore;
    QList<Stato> m_pila;
    Stato m_stato;
    Stato m_aspettoBuffer;
    QList<QColor> m_colori;
    bool m_coloreDefinito = false;
    int m_rosso = 0, m_verde = 0, m_blu = 0;
    DecodificatoreCodePage m_codifica;
    QByteArray m_byte;
    QString m_buffer;
    int m_daSaltare = 0;
    qint64 m_paragrafiInSospeso = 0;
    qint64 m_paragrafi = 0;
    qint64 m_caratteri = 0;
    int m_gruppiOltre = 0;
    QString m_errore;
};

} // namespace

bool leggiRtf(const QByteArray &rtf, QTextDocument &doc, QString *errore)
{
    // One edit block: no cursor measures its place on the line after every insertion (that
    // lays the whole paragraph out each time).
    QTextCursor blocco(&doc);
    // On failure the text inserted so far stays in the document.
    blocco.beginEditBlock();
    Lettore lettore(rtf, doc);
    const bool letto = lettore.leggi();
    blocco.endEditBlock();
    if (letto)
        return true;
    if (errore)
        *errore = lettore.errore();
    return false;
}

} // namespace vel
