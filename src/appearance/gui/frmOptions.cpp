#include "appearance/gui/frmOptions.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include "appearance/Opzioni.h"
#include "appearance/gui/Immagini.h"
#include "appearance/gui/PulsanteFaccia.h"
#include "appearance/gui/frmSfondoTiled.h"
#include "appearance/gui/frm_sfondi.h"

namespace vel::gui {

namespace {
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
    for (int i = 0; i < NumeroOpzioni; ++i) {
        auto *c = new QCheckBox(DidascaliaOpzione(i), gruppo);
        c->setObjectName(QStringLiteral("chkOptions_%1").arg(i));
        connect(c, &QCheckBox::clicked, this, [this, i] { chkOptions_Click(i); });
        caselle->addWidget(c);
        chkOptions[static_cast<size_t>(i)] = c;
    }
    colonna->addWidget(gruppo);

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
    setFixedSize(sizeHint());
}

frmOptions::~frmOptions()
{
    if (g_opzioni == this)
        g_opzioni = nullptr;
}

frmOptions *frmOptions::istanza()
{
    return g_opzioni;
}

void frmOptions::Form_Load()
{
    const QPixmap faccia = Immagini::istanza().picSplash();
    for (PulsanteFaccia *b : {Command1, cmdOK, cmdCancel, cmdApply})
        b->impostaFaccia(faccia);
    CaricaOpzioni();
}

void frmOptions::CaricaOpzioni()
{
    for (int i = 0; i < NumeroOpzioni; ++i) {
        chkOptions[static_cast<size_t>(i)]->setChecked(ValoreOpzione(i));
        ValoriIniziali[static_cast<size_t>(i)] = chkOptions[static_cast<size_t>(i)]->isChecked();
    }
}

void frmOptions::SalvaOpzione(int indice)
{
    vel::SalvaOpzione(indice, chkOptions[static_cast<size_t>(indice)]->isChecked());
}

void frmOptions::chkOptions_Click(int)
{
    if (!cmdApply->isEnabled())
        cmdApply->setEnabled(true);
    if (!cmdCancel->isEnabled())
        cmdCancel->setEnabled(true);
}

void frmOptions::cmdApply_Click()
{
    for (int i = 0; i < NumeroOpzioni; ++i)
        SalvaOpzione(i);
}

void frmOptions::cmdOK_Click()
{
    for (int i = 0; i < NumeroOpzioni; ++i)
        SalvaOpzione(i);
    ChiudiFinestra(this);
}

void frmOptions::cmdCancel_Click()
{
    for (int i = 0; i < NumeroOpzioni; ++i)
        chkOptions[static_cast<size_t>(i)]->setChecked(ValoriIniziali[static_cast<size_t>(i)]);
}

void frmOptions::Command1_Click()
{
    MostraSceltaSfondi();
}

void MostraOpzioni()
{
    if (g_opzioni) {
        PortaDavanti(g_opzioni);
        return;
    }
    g_opzioni = new frmOptions();
    ApriInWorkspace(g_opzioni, true);
}

} // namespace vel::gui
