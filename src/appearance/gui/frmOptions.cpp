/*
 * Builds the options window: one check box per option, the settings of the look-up service, a
 * background chooser button, and OK, Annulla and Applica, all faced with the splash picture.
 * Form_Load reads the options through ValoreOpzione and the service through
 * LeggiImpostazioniServizio, and keeps both as the initial state that Annulla puts back. Any
 * change enables Applica and Annulla through chkOptions_Click. Applica and OK save every option
 * and the service, and OK then closes the window. At most one window is tracked in g_opzioni;
 * MostraOpzioni brings that one forward instead of opening another.
 */
#include "appearance/gui/frmOptions.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSpinBox>
#include <QVBoxLayout>

#include "appearance/Opzioni.h"
#include "appearance/gui/Immagini.h"
#include "appearance/gui/PulsanteFaccia.h"
#include "appearance/gui/frmSfondoTiled.h"
#include "appearance/gui/frm_sfondi.h"
#include "platform/Messaggi.h"

namespace vel::gui {

namespace {
// QPointer becomes null when the window is deleted on close, so MostraOpzioni never brings forward
// a destroyed window.
QPointer<frmOptions> g_opzioni;

PulsanteFaccia *pulsante(const QString &testo, const char *nome, QWidget *genitore)
{
    auto *b = new PulsanteFaccia(testo, genitore);
    b->setObjectName(QLatin1String(nome));
    b->setMinimumSize(104, 32);
    return b;
}
} // namespace

frmOptions::frmOptions(QWidget *genitore) : QWidget(genitore)
{
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Opzioni"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto *colonna = new QVBoxLayout(this);
    colonna->setContentsMargins(12, 12, 12, 12);
    colonna->setSpacing(10);
    auto *gruppo = new QGroupBox(QStringLiteral("All'avvio e durante il lavoro"), this);
    auto *caselle = new QVBoxLayout(gruppo);
    // Each box is stored in chkOptions, which has three slots, so NumeroOpzioni must stay within
    // 3.
    for (int i = 0; i < NumeroOpzioni; ++i) {
        auto *c = new QCheckBox(DidascaliaOpzione(i), gruppo);
        c->setObjectName(QStringLiteral("chkOptions_%1").arg(i));
        // The option's index is captured, though chkOptions_Click does not use it.
        connect(c, &QCheckBox::clicked, this, [this, i] { chkOptions_Click(i); });
        caselle->addWidget(c);
        chkOptions[static_cast<size_t>(i)] = c;
    }
    colonna->addWidget(gruppo);

    // the look-up service other radio programs ask (fldigi as HamQTH, loggers' web look-up)
    auto *gruppoServizio = new QGroupBox(QStringLiteral("Altri programmi"), this);
    auto *moduloServizio = new QFormLayout(gruppoServizio);
    chkServizio = new QCheckBox(QStringLiteral("Servizio di ricerca per altri programmi"), gruppoServizio);
    chkServizio->setObjectName(QStringLiteral("chkServizio"));
    moduloServizio->addRow(chkServizio);
    spnPorta = new QSpinBox(gruppoServizio);
    spnPorta->setObjectName(QStringLiteral("spnPorta"));
    // The range fits the quint16 cast in ServizioNeiControlli.
    spnPorta->setRange(1, 65535);
    moduloServizio->addRow(QStringLiteral("Porta:"), spnPorta);
    txtUtente = new QLineEdit(gruppoServizio);
    txtUtente->setObjectName(QStringLiteral("txtUtente"));
    moduloServizio->addRow(QStringLiteral("Utente:"), txtUtente);
    txtPassword = new QLineEdit(gruppoServizio);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setPlaceholderText(QStringLiteral("vuota: entra chiunque"));
    moduloServizio->addRow(QStringLiteral("Password:"), txtPassword);
    lblServizio = new QLabel(gruppoServizio);
    lblServizio->setObjectName(QStringLiteral("lblServizio"));
    lblServizio->setWordWrap(true);
    moduloServizio->addRow(lblServizio);
    // -1 marks a service edit rather than an option; any edit only enables Applica and Annulla.
    const auto cambiato = [this] { chkOptions_Click(-1); };
    connect(chkServizio, &QCheckBox::clicked, this, cambiato);
    // valueChanged fires on programmatic setValue too, which is why MostraServizio blocks this
    // box.
    connect(spnPorta, &QSpinBox::valueChanged, this, cambiato);
    connect(txtUtente, &QLineEdit::textEdited, this, cambiato);
    connect(txtPassword, &QLineEdit::textEdited, this, cambiato);
    colonna->addWidget(gruppoServizio);

    Command1 = pulsante(QStringLiteral("Scegli sfondo"), "Command1", this);
    Command1->setMinimumWidth(150);
    connect(Command1, &QPushButton::clicked, this, &frmOptions::Command1_Click);
    auto *rigaSfondo = new QHBoxLayout;
    rigaSfondo->addWidget(Command1);
    rigaSfondo->addStretch();
    colonna->addLayout(rigaSfondo);

    cmdOK = pulsante(QStringLiteral("OK"), "cmdOK", this);
    cmdCancel = pulsante(QStringLiteral("Annulla"), "cmdCancel", this);
    cmdApply = pulsante(QStringLiteral("Applica"), "cmdApply", this);
    connect(cmdOK, &QPushButton::clicked, this, &frmOptions::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmOptions::cmdCancel_Click);
    connect(cmdApply, &QPushButton::clicked, this, &frmOptions::cmdApply_Click);
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(cmdOK);
    pulsanti->addWidget(cmdCancel);
    pulsanti->addWidget(cmdApply);
    colonna->addLayout(pulsanti);
    // Nothing to put back or apply until a box changes.
    cmdCancel->setEnabled(false);
    cmdApply->setEnabled(false);

    Form_Load();
    // Fixed to the laid-out size once Form_Load has filled the texts, so the window cannot be
    // resized.
    setFixedSize(sizeHint());
}

frmOptions::~frmOptions()
{
    // Clears the global only while it still points at this window.
    if (g_opzioni == this)
        g_opzioni = nullptr;
}

frmOptions *frmOptions::istanza()
{
    return g_opzioni;
}

void frmOptions::Form_Load()
{
    // All four buttons share the splash picture, each with it centred.
    const QPixmap faccia = Immagini::istanza().picSplash();
    for (PulsanteFaccia *b : {Command1, cmdOK, cmdCancel, cmdApply})
        b->impostaFaccia(faccia);
    CaricaOpzioni();
}

void frmOptions::CaricaOpzioni()
{
    for (int i = 0; i < NumeroOpzioni; ++i) {
        chkOptions[static_cast<size_t>(i)]->setChecked(ValoreOpzione(i));
        // The initial value is what the box shows after setChecked, the state Annulla restores.
        ValoriIniziali[static_cast<size_t>(i)] = chkOptions[static_cast<size_t>(i)]->isChecked();
    }
    CaricaServizio();
}

void frmOptions::CaricaServizio()
{
    ServizioIniziale = LeggiImpostazioniServizio();
    MostraServizio(ServizioIniziale);
    lblServizio->setText(StatoServizioDiRicerca());
}

void frmOptions::MostraServizio(const ImpostazioniServizio &i)
{
    // Only spnPorta needs blocking: its setValue emits valueChanged and would enable the buttons.
    // setChecked and setText emit neither clicked nor textEdited.
    const QSignalBlocker blocco(spnPorta);
    chkServizio->setChecked(i.attivo);
    spnPorta->setValue(i.porta);
    txtUtente->setText(i.utente);
    txtPassword->setText(i.password);
}

ImpostazioniServizio frmOptions::ServizioNeiControlli() const
{
    ImpostazioniServizio i;
    i.attivo = chkServizio->isChecked();
    i.porta = static_cast<quint16>(spnPorta->value());
    // The user name is trimmed; the password is kept exactly as typed.
    i.utente = txtUtente->text().trimmed();
    i.password = txtPassword->text();
    return i;
}

void frmOptions::SalvaServizio()
{
    // An empty error string means the service started; the status text is refreshed either way.
    const QString errore = SalvaServizioDiRicerca(ServizioNeiControlli());
    lblServizio->setText(StatoServizioDiRicerca());
    if (!errore.isEmpty())
        MsgBox(QStringLiteral("Il servizio di ricerca non è partito.") + QLatin1Char('\r') + errore, vbExclamation);
}

void frmOptions::SalvaOpzione(int indice)
{
    vel::SalvaOpzione(indice, chkOptions[static_cast<size_t>(indice)]->isChecked());
}

void frmOptions::chkOptions_Click(int)
{
    // Once enabled, both buttons stay enabled; no handler here disables them again.
    if (!cmdApply->isEnabled())
        cmdApply->setEnabled(true);
    if (!cmdCancel->isEnabled())
        cmdCancel->setEnabled(true);
}

void frmOptions::cmdApply_Click()
{
    // Every option is saved, changed or not; ValoriIniziali and ServizioIniziale are left as
    // loaded, so a later Annulla goes back to the loading state.
    for (int i = 0; i < NumeroOpzioni; ++i)
        SalvaOpzione(i);
    SalvaServizio();
}

void frmOptions::cmdOK_Click()
{
    for (int i = 0; i < NumeroOpzioni; ++i)
        SalvaOpzione(i);
    SalvaServizio();
    ChiudiFinestra(this);
}

void frmOptions::cmdCancel_Click()
{
    // Only the controls are put back: nothing is saved, and the window stays open. setChecked
    // emits no clicked, so the buttons stay as they are.
    for (int i = 0; i < NumeroOpzioni; ++i)
        chkOptions[static_cast<size_t>(i)]->setChecked(ValoriIniziali[static_cast<size_t>(i)]);
    MostraServizio(ServizioIniziale);
}

void frmOptions::Command1_Click()
{
    MostraSceltaSfondi();
}

void MostraOpzioni()
{
    // An open window is brought forward instead of creating a second one.
    if (g_opzioni) {
        PortaDavanti(g_opzioni);
        return;
    }
    g_opzioni = new frmOptions();
    ApriInWorkspace(g_opzioni, true);
}

} // namespace vel::gui
