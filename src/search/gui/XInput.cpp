/*
 * Implements the modal question dialog and the ChiediInput function that drives it. ChiediInput
 * builds a fresh XInput for each question and sets the prompt, the maximum length and either a
 * ready list or a loader. It presets RispostaInput to the cancel marker, runs exec and returns
 * RispostaInput. OK writes the field's value there, while Annulla, Esc and the close box keep the
 * cancel marker. Ticking the check box switches the MultiControl between a text box and a pick
 * list, which CaricaLista fills once.
 */
#include "search/gui/XInput.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QVBoxLayout>

#include "appearance/gui/Immagini.h"
#include "platform/gui/FinestraPrincipale.h"
#include "platform/Formato.h"
#include "platform/gui/MultiControl.h"
#include "startup/Modulo1.h"

namespace vel::gui {
namespace {

// Picture of the buttons and the tile of the background.
constexpr int SfondoPulsanti = 11;
constexpr int SfondoFinestra = 4;

// A push button whose face is a picture, with its caption over it.
class PulsanteImmagine : public QPushButton {
public:
    PulsanteImmagine(const QString &testo, const QPixmap &immagine, QWidget *genitore)
        : QPushButton(testo, genitore), m_immagine(immagine)
    {
    }

protected:
    // Paints everything itself: the tiled face, a bevel whose light and dark edges swap while
    // pressed, and the bold caption drawn twice, white one pixel down and right under dark blue.
    // The caption is also shifted by one pixel while pressed. TextShowMnemonic keeps the '&'
    // shortcut underlined.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        QStyleOptionButton o;
        initStyleOption(&o);
        if (!m_immagine.isNull())
            p.drawTiledPixmap(rect(), m_immagine);
        // raised edge, sunk while pressed
        const bool giu = isDown();
        p.setPen(giu ? palette().color(QPalette::Dark) : palette().color(QPalette::Light));
        p.drawLine(0, 0, width() - 1, 0);
        p.drawLine(0, 0, 0, height() - 1);
        p.setPen(giu ? palette().color(QPalette::Light) : palette().color(QPalette::Shadow));
        p.drawLine(width() - 1, 0, width() - 1, height() - 1);
        p.drawLine(0, height() - 1, width() - 1, height() - 1);
        QFont f = font();
        f.setBold(true);
        p.setFont(f);
        const QRect testo = rect().translated(giu ? 1 : 0, giu ? 1 : 0);
        p.setPen(Qt::white);
        p.drawText(testo.translated(1, 1), Qt::AlignCenter | Qt::TextShowMnemonic, text());
        p.setPen(isEnabled() ? QColor(0, 0, 96) : palette().color(QPalette::Disabled, QPalette::ButtonText));
        p.drawText(testo, Qt::AlignCenter | Qt::TextShowMnemonic, text());
        if (hasFocus()) {
            QStyleOptionFocusRect fr;
            fr.initFrom(this);
            fr.rect = rect().adjusted(4, 4, -4, -4);
            // The focus frame sits 4 pixels inside each edge so it stays clear of the bevel.
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &fr, &p, this);
        }
    }

private:
    QPixmap m_immagine;
};

// Guards ragged matrices: a row beyond this column's length, or a null value, gives an empty
// string instead of an out-of-range access.
QString testoCella(const QVector<QVariant> &colonna, int riga)
{
    if (riga >= colonna.size())
        return QString();
    const QVariant &v = colonna.at(riga);
    return v.isNull() ? QString() : v.toString();
}

} // namespace

XInput::XInput(QWidget *proprietario) : QDialog(proprietario)
{
    setObjectName(QStringLiteral("XInput"));
    // CustomizeWindowHint with only a title and a close button leaves the dialog with no minimise
    // or maximise box.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setModal(true);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setTextFormat(Qt::PlainText);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    {
        QFont f = Label1->font();
        f.setBold(true);
        Label1->setFont(f);
        QPalette pal = Label1->palette();
        pal.setColor(QPalette::WindowText, QColor(0, 0, 96));
        Label1->setPalette(pal);
    }

    MCont1 = new MultiControl(this);
    MCont1->setObjectName(QStringLiteral("MCont1"));

    Check1 = new QCheckBox(this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setToolTip(QStringLiteral("Elenco dei valori in archivio"));

    const QPixmap facciata = Immagini::istanza().picBackground(SfondoPulsanti);
    OK = new PulsanteImmagine(QStringLiteral("Ok"), facciata, this);
    OK->setObjectName(QStringLiteral("OK"));
    // As the default button, OK is what Enter triggers from the field.
    OK->setDefault(true);
    OK->setAutoDefault(true);
    Annulla = new PulsanteImmagine(QStringLiteral("Annulla"), facciata, this);
    Annulla->setObjectName(QStringLiteral("Annulla"));
    Annulla->setAutoDefault(false);
    for (QPushButton *b : {OK, Annulla})
        b->setFixedSize(daTwips(1215), daTwips(405));

    SSPanel1 = new QLabel(QStringLiteral("Caricamento dati. Attendere ..."), this);
    SSPanel1->setObjectName(QStringLiteral("SSPanel1"));
    SSPanel1->setAlignment(Qt::AlignCenter);
    SSPanel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    SSPanel1->setLineWidth(3);
    SSPanel1->setAutoFillBackground(true);
    {
        QFont f = SSPanel1->font();
        f.setBold(true);
        SSPanel1->setFont(f);
        QPalette pal = SSPanel1->palette();
        pal.setColor(QPalette::Window, QColor(192, 192, 192));
        pal.setColor(QPalette::WindowText, QColor(0, 0, 128));
        SSPanel1->setPalette(pal);
    }
    // The panel stays hidden except while CaricaLista runs the first load.
    SSPanel1->hide();

    Picture1 = Immagini::istanza().picBackground(SfondoFinestra);

    auto *colonna = new QVBoxLayout(this);
    colonna->setContentsMargins(daTwips(240), daTwips(200), daTwips(240), daTwips(200));
    colonna->setSpacing(daTwips(160));
    colonna->addWidget(Label1);
    auto *campo = new QHBoxLayout;
    campo->addWidget(MCont1, 1);
    campo->addWidget(Check1);
    colonna->addLayout(campo);
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addStretch(1);
    pulsanti->addWidget(OK);
    pulsanti->addSpacing(daTwips(240));
    pulsanti->addWidget(Annulla);
    pulsanti->addStretch(1);
    colonna->addLayout(pulsanti);
    setMinimumWidth(daTwips(6600));

    setTabOrder(MCont1, Check1);
    setTabOrder(Check1, OK);
    setTabOrder(OK, Annulla);

    connect(Check1, &QCheckBox::clicked, this, &XInput::Check1_Click);
    connect(OK, &QPushButton::clicked, this, &XInput::OK_Click);
    connect(Annulla, &QPushButton::clicked, this, &XInput::Annulla_Click);

    // Form_Load starts every dialog with no list loaded, so the first tick always goes through
    // CaricaLista.
    Form_Load();
}

void XInput::Form_Load()
{
    MCont1->setLabelWidth(0);
    ListaCaricata = false;
}

void XInput::MaxChar(int New_MaxChar)
{
    m_maxChar = New_MaxChar;
    MCont1->setMaxLength(New_MaxChar);
}

// A ready list drops any loader so the two never compete; the check box shows only when there is a
// list.
void XInput::ImpostaValori(const std::optional<QVector<QVector<QVariant>>> &New_Matr)
{
    m_matriceValori = New_Matr;
    m_caricaValori = nullptr;
    Check1->setVisible(New_Matr.has_value());
}

void XInput::ImpostaCaricamento(const std::function<std::optional<QVector<QVector<QVariant>>>()> &carica)
{
    m_matriceValori.reset();
    m_caricaValori = carica;
    // The box shows whenever a loader exists, before anyone knows whether it will return rows.
    Check1->setVisible(static_cast<bool>(carica));
}

// Paints with a QPainter on frm, so it works only from within frm's own paint event.
void XInput::Tile(const QPixmap &pic, QWidget *frm)
{
    if (pic.isNull() || !frm)
        return;
    QPainter p(frm);
    // Steps by the tile's size from the top-left corner; a 100-pixel-wide tile over a 250-pixel
    // window is drawn at x 0, 100 and 200, the last one clipped.
    for (int y = 0; y < frm->height(); y += pic.height())
        for (int x = 0; x < frm->width(); x += pic.width())
            p.drawPixmap(x, y, pic);
}

void XInput::Check1_Click()
{
    if (Check1->isChecked()) {
        // Only the first tick loads; later ticks reuse TipoLista as set by that load, and
        // unticking always returns to a plain text box.
        if (!ListaCaricata) {
            SSPanel1->show();
            SSPanel1->raise();
            // repaint paints the panel at once, because CaricaLista blocks the event loop until it
            // returns.
            SSPanel1->repaint();
            CaricaLista();
            SSPanel1->hide();
        } else {
            MCont1->setControlType(TipoLista);
            MCont1->SetFocus();
        }
    } else {
        MCont1->setControlType(MultiControl::CasellaTesto);
        MCont1->SetFocus();
    }
}

void XInput::CaricaLista()
{
    // The loader is called at most once per dialog and then cleared, even when it returns nullopt.
    if (!m_matriceValori && m_caricaValori) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_matriceValori = m_caricaValori();
        QApplication::restoreOverrideCursor();
        m_caricaValori = nullptr;
        if (!m_matriceValori) {
            // nothing to offer after all: a plain text box
            Check1->setChecked(false);
            Check1->hide();
            MCont1->SetFocus();
            return;
        }
    }
    if (!m_matriceValori)
        return;
    const QVector<QVector<QVariant>> &m = *m_matriceValori;
    // The matrix is column-major: its size counts columns and the rows are counted from column 0.
    // Two columns of three rows each give three values from column 0, shown with the texts of
    // column 1.
    const int colonne = static_cast<int>(m.size());
    const int righe = colonne > 0 ? static_cast<int>(m.at(0).size()) : 0;
    QVariantList valori;
    valori.reserve(righe);
    for (int r = 0; r < righe; ++r)
        valori.append(testoCella(m.at(0), r));
    QStringList testi;
    if (colonne > 1) {
        testi.reserve(righe);
        for (int r = 0; r < righe; ++r)
            testi.append(testoCella(m.at(1), r));
    }
    if (colonne > 1) {
        TipoLista = MultiControl::ElencoDueColonne;
        MCont1->setControlType(TipoLista);
        MCont1->setItemValues(valori);
        MCont1->setItemTexts(testi);
    } else {
        // With a single column, each shown text is the value's own string.
        for (const QVariant &v : std::as_const(valori))
            testi.append(v.toString());
        MCont1->setItemTexts(testi);
        MCont1->setItemValues(valori);
        TipoLista = MultiControl::ElencoUnaColonna;
        MCont1->setControlType(TipoLista);
    }
    MCont1->SetFocus();
    // Set only after a list has actually been given to the control.
    ListaCaricata = true;
}

void XInput::OK_Click()
{
    QString risposta = MCont1->value();
    // When the control's value is the string "0", the text in the field is taken instead.
    if (risposta == QLatin1String("0"))
        risposta = MCont1->text();
    // The text as typed: values reach the archive as bound parameters.
    RispostaInput = risposta;
    accept();
}

void XInput::Annulla_Click()
{
    RispostaInput = AnnullaRichiesta;
    // Calls QDialog::reject directly, because the overridden reject calls back here and would
    // recurse.
    QDialog::reject();
}

// Esc and the close box both end up in Annulla_Click, so they leave the same cancel marker.
void XInput::reject() { Annulla_Click(); }

void XInput::paintEvent(QPaintEvent *) { Tile(Picture1, this); }

void XInput::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    MCont1->SetFocus();
}

void XInput::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    // Keeps the loading panel centred vertically, 600 twips high and inset 600 twips from each
    // side, whatever the dialog's size.
    SSPanel1->setGeometry(daTwips(600), height() / 2 - daTwips(300), width() - 2 * daTwips(600), daTwips(600));
}

QString ChiediInput(const Domanda &domanda)
{
    MostraAttesa(false);
    // With the test hook set, no dialog is built; the hook's answer is both stored and returned.
    if (rispostaInputDiProva) {
        RispostaInput = rispostaInputDiProva(domanda);
        return RispostaInput;
    }
    QWidget *proprietario = domanda.proprietario ? domanda.proprietario : widgetPrincipale();
    XInput dialogo(proprietario);
    // Hides the check box first, so it appears only if a list or a loader is given below.
    dialogo.ImpostaValori(std::nullopt);
    dialogo.setWindowTitle(domanda.titolo);
    QString prompt = domanda.messaggio;
    // Prompts join their lines with '\r'; turning them into '\n' lets the word-wrapped label break
    // at them.
    prompt.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    dialogo.Label1->setText(prompt);
    dialogo.MaxChar(domanda.maxChar);
    // A ready list wins over a loader when a Domanda carries both.
    if (domanda.valori)
        dialogo.ImpostaValori(domanda.valori);
    else if (domanda.caricaValori)
        dialogo.ImpostaCaricamento(domanda.caricaValori);
    dialogo.Annulla->setVisible(domanda.annullaVisibile);
    // Whatever ends the dialog without OK leaves the question cancelled.
    RispostaInput = AnnullaRichiesta;
    dialogo.exec();
    return RispostaInput;
}

} // namespace vel::gui
