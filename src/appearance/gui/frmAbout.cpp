/*
 * Builds the about dialog from a background picture: frameless, translucent, fixed to the
 * picture's size, with labels and a picture-faced OK button laid out in twips. The constructor
 * creates the widgets. Form_Load then fills the title and version, gets the window's shape into
 * m_regione through CaricaSagoma and lays everything out through Form_Resize, which resizeEvent
 * also calls. paintEvent draws the picture clipped to that shape. A left-button drag anywhere
 * moves the window, by the window system where it can and by hand otherwise. MostraInformazioni
 * runs the dialog modally over the main window.
 */
#include "appearance/gui/frmAbout.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>
#include <cmath>

#include "appearance/Informazioni.h"
#include "appearance/gui/FinestreSagomate.h"
#include "appearance/gui/Immagini.h"
#include "appearance/gui/PulsanteFaccia.h"
#include "platform/gui/FinestraPrincipale.h"
#include "platform/Formato.h"
#include "startup/Modulo1.h"

namespace vel::gui {

namespace {

// Design sizes, twips.
constexpr int LarghezzaLabel2 = 7020;
constexpr int LarghezzaTesti = 6900;
constexpr int LarghezzaTitolo = 3000;
constexpr int LatoIcona = 480;
constexpr int LarghezzaOK = 1500;
constexpr int AltezzaOK = 450;

// Default text colour of the labels made by etichetta.
const QColor Inchiostro(28, 38, 78);

// Makes a word-wrapped DejaVu Sans label of the given pixel size, weight, slant and colour, sized
// to the design width.
QLabel *etichetta(QWidget *genitore, const char *nome, const QString &testo, int larghezzaTwips, qreal pixel,
                  int peso = QFont::Normal, bool corsivo = false, const QColor &colore = Inchiostro)
{
    auto *l = new QLabel(testo, genitore);
    l->setObjectName(QLatin1String(nome));
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(qRound(pixel));
    f.setWeight(static_cast<QFont::Weight>(peso));
    f.setItalic(corsivo);
    l->setFont(f);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, colore);
    l->setPalette(pal);
    l->setWordWrap(true);
    // The design width in twips, turned into pixels by daTwips.
    const int w = daTwips(larghezzaTwips);
    // The larger of the wrapped height and the size hint, so an empty or one-line label still gets
    // a line's height.
    l->resize(w, qMax(l->heightForWidth(w), l->sizeHint().height()));
    return l;
}

// Height and bottom edge in twips, so that the layout arithmetic in Form_Resize stays in design
// units.
int alto(const QWidget *w) { return inTwips(w->height()); }
int basso(const QWidget *w) { return inTwips(w->y() + w->height()); }

} // namespace

frmAbout::frmAbout(QWidget *proprietario)
    : QDialog(proprietario, Qt::Dialog | Qt::FramelessWindowHint), m_picBackground(Immagini::istanza().picInformazioni())
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("Informazioni su ") + NomeProdotto);
    setModal(true);
    // Where the desktop composes windows, what the shape cuts away is see-through as well.
    setAttribute(Qt::WA_TranslucentBackground);
    // The dialog takes exactly the picture's size, so the window, its shape and the picture line
    // up.
    setFixedSize(m_picBackground.deviceIndependentSize().toSize());

    Label2 = etichetta(this, "Label2", TestoArchivioProvvisorio(), LarghezzaLabel2, 14, QFont::Bold, false,
                       QColor(150, 30, 40));
    Label2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblAvviso = etichetta(this, "lblAvviso", TestoAvviso(), LarghezzaTesti, 10, QFont::DemiBold);
    lblSocieta = etichetta(this, "lblSocieta", TestoSocieta(), LarghezzaTesti, 11, QFont::Normal, true,
                           QColor(90, 70, 40));
    lblSocieta->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    picIcon = new QLabel(this);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    picIcon->setPixmap(Immagini::istanza().icona32());
    picIcon->resize(daTwips(LatoIcona), daTwips(LatoIcona));
    // Placeholder text; Form_Load replaces it with NomeProdotto.
    lblTitle = etichetta(this, "lblTitle", QStringLiteral("Titolo applicazione"), LarghezzaTitolo, 20, QFont::Bold);
    lblTitle->setFont([&] {
        QFont f = lblTitle->font();
        f.setFamily(QStringLiteral("DejaVu Serif"));
        return f;
    }());
    lblTitle->setWordWrap(false);
    // After word wrap is turned off, the title keeps the design width with the hint's height.
    lblTitle->resize(daTwips(LarghezzaTitolo), lblTitle->sizeHint().height());
    lblVersion = etichetta(this, "lblVersion", QStringLiteral("Versione"), LarghezzaTitolo, 12);
    lblVersion->setWordWrap(false);
    cmdOK = new PulsanteFaccia(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->resize(daTwips(LarghezzaOK), daTwips(AltezzaOK));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);
    lblDescription = etichetta(this, "lblDescription", TestoDescrizione(), LarghezzaTesti, 12);
    // Starts empty and hidden; Form_Resize shows it only when RigaAggiornamento returns a line.
    lblAggioDB = etichetta(this, "lblAggioDB", QString(), 3000, 12, QFont::Bold, false, QColor(30, 90, 60));
    lblAggioDB->setWordWrap(false);
    lblAggioDB->hide();

    // Runs only after every widget exists, because Form_Resize moves each of them.
    Form_Load();
}

frmAbout::~frmAbout() = default;

void frmAbout::Form_Load()
{
    lblVersion->setText(VersioneInformazioni());
    lblTitle->setText(NomeProdotto);
    // m_regione receives the window's shape, which paintEvent uses as its clip.
    CaricaSagoma(this, m_picBackground, m_regione);
    Form_Resize();
}

void frmAbout::Form_Resize()
{
    const int H = inTwips(qRound(m_picBackground.deviceIndependentSize().height()));
    const int W = inTwips(qRound(m_picBackground.deviceIndependentSize().width()));
    // Height of the stacked column, with Label2 counted twice plus a 60-twip margin. The title,
    // version and OK sit beside the icon and add nothing. With H = 5000 and occupato = 3000, top0
    // is 1000.
    const int occupato = 2 * alto(Label2) + alto(lblAvviso) + alto(lblSocieta) + alto(picIcon) + alto(lblDescription) + 60;
    const int top0 = static_cast<int>(std::lround((H - occupato) / 2.0));
    // The column is centred on Label2's width, then moved 60 twips to the right.
    const int left0 = (W - inTwips(Label2->width())) / 2 + 60;
    auto metti = [](QWidget *w, int sinistra, int sopra) { w->move(daTwips(sinistra), daTwips(sopra)); };
    metti(Label2, left0, top0);
    metti(lblAvviso, left0, basso(Label2));
    metti(lblSocieta, left0, basso(lblAvviso));
    metti(picIcon, left0, basso(lblSocieta));
    // The title and version go 120 twips right of the icon, with the title's top level with the
    // icon's.
    const int sinistraTitolo = left0 + inTwips(picIcon->width()) + 120;
    metti(lblTitle, sinistraTitolo, inTwips(picIcon->y()));
    metti(lblVersion, sinistraTitolo, basso(lblTitle));
    // OK sits 120 twips right of the title's design width, level with the title.
    metti(cmdOK, sinistraTitolo + inTwips(lblTitle->width()) + 120, inTwips(lblTitle->y()));
    metti(lblDescription, left0, basso(picIcon) + 120);
    const QString riga = RigaAggiornamento(DataAggiornamento);
    if (!riga.isEmpty()) {
        lblAggioDB->setText(riga);
        // Half the dialog's width.
        lblAggioDB->resize(width() / 2, lblAggioDB->sizeHint().height());
        metti(lblAggioDB, left0 + 120, basso(lblDescription) + 120);
        lblAggioDB->show();
    } else {
        lblAggioDB->hide();
    }
    // The button's face: the part of the picture behind it.
    cmdOK->impostaFaccia(m_picBackground, cmdOK->pos());
}

void frmAbout::cmdOK_Click()
{
    accept();
}

void frmAbout::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Only the shape: where the desktop does not cut windows, the rest stays see-through.
    if (m_regione && m_regione->haForma())
        p.setClipRegion(m_regione->forma());
    p.drawPixmap(0, 0, m_picBackground);
}

void frmAbout::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    Form_Resize();
}

void frmAbout::mousePressEvent(QMouseEvent *e)
{
    // Presses of other buttons are ignored and so pass on unhandled.
    if (e->button() != Qt::LeftButton) {
        e->ignore();
        return;
    }
    // As if by the title bar: the desktop moves the window where it can; elsewhere by hand.
    QWindow *w = windowHandle();
    // startSystemMove returns false where the platform cannot move the window itself; the hand
    // drag below takes over then.
    if (w && w->startSystemMove()) {
        e->accept();
        return;
    }
    m_trascina = true;
    // The grab point's offset from the frame's top-left is kept through the drag, so the window
    // does not jump under the cursor.
    m_presa = e->globalPosition().toPoint() - frameGeometry().topLeft();
    e->accept();
}

void frmAbout::mouseMoveEvent(QMouseEvent *e)
{
    // Moves only during a hand drag and only while the left button is still held.
    if (m_trascina && (e->buttons() & Qt::LeftButton))
        move(e->globalPosition().toPoint() - m_presa);
}

void frmAbout::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton)
        m_trascina = false;
}

void MostraInformazioni()
{
    // A stack object: exec blocks until OK accepts or the dialog is rejected, and the dialog is
    // destroyed on return.
    frmAbout finestra(widgetPrincipale());
    finestra.exec();
}

} // namespace vel::gui
