/*
 * Runs the program's start-up and its splash window. Main sets the paths and picks an archive,
 * then builds the splash. Form_Load takes the single-instance lock held in g_blocco, and
 * PreparaArchivio then copies the archive or creates the demo one. After that the splash is shown
 * and its texts are printed, and the archive and its parameters are read. On success the splash's
 * single-shot timer starts, and its expiry or OK hides the splash and creates the main window,
 * while Annulla ends the event loop. Each failing path deletes the splash and releases the lock
 * before returning an exit status.
 */
#include "mainwindow/gui/frmSplash.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "mainwindow/gui/frmMain.h"
#include "demo/GeneraDemo.h"
#include "platform/Impostazioni.h"
#include "platform/Formato.h"
#include "platform/Messaggi.h"
#include "startup/Modulo1.h"
#include "startup/Testo3D.h"
#include "appearance/gui/Immagini.h"
#include "startup/gui/frm_Wait.h"

namespace vel::gui {

namespace {
// The single-instance lock on the database path: set in Form_Load and kept for the program's life,
// reset on each start-up path that ends early.
std::unique_ptr<BloccoIstanza> g_blocco;

// Builds a child label whose geometry is given in twips and converted to pixels with daTwips.
QLabel *etichetta(QWidget *genitore, const QString &testo, int left, int top, int width, int height)
{
    auto *l = new QLabel(testo, genitore);
    l->setGeometry(daTwips(left), daTwips(top), daTwips(width), daTwips(height));
    return l;
}
} // namespace

frmSplash::frmSplash() : QWidget(nullptr, Qt::Dialog | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(NomeProdotto);
    setFixedSize(daTwips(8400), daTwips(5100));
    QFont f(QStringLiteral("DejaVu Serif"));
    f.setPointSize(12);
    setFont(f);

    Image1 = new QLabel(this);
    Image1->setGeometry(daTwips(300), daTwips(1350), daTwips(3900), daTwips(3300));
    Image2 = new QLabel(this);
    Image2->setGeometry(daTwips(7500), daTwips(1350), daTwips(600), daTwips(600));
    lblTitle = etichetta(this, QString(), 420, 180, 7500, 900);
    lblPlatform = etichetta(this, QStringLiteral("Piattaforma"), 4700, 1800, 2800, 500);
    lblVersion = etichetta(this, QStringLiteral("Versione"), 4700, 2600, 2800, 500);
    // The three labels are only anchors: PrintProduct reads their positions, and the version
    // label's text and font size, and prints the texts itself onto the surface.
    for (QLabel *l : {lblTitle, lblPlatform, lblVersion})
        l->setVisible(false);   // anchors of the printed texts

    OK = new QPushButton(QStringLiteral("OK"), this);
    OK->setGeometry(daTwips(5400), daTwips(4260), daTwips(1200), daTwips(420));
    Annulla = new QPushButton(QStringLiteral("Annulla"), this);
    Annulla->setGeometry(daTwips(6780), daTwips(4260), daTwips(1200), daTwips(420));
    OK->setDefault(true);
    connect(OK, &QPushButton::clicked, this, &frmSplash::OK_Click);
    connect(Annulla, &QPushButton::clicked, this, &frmSplash::Annulla_Click);

    tmrSplash = new QTimer(this);
    // Seven seconds, once: tmrSplash_Timer then continues as if OK had been pressed.
    tmrSplash->setInterval(7000);
    tmrSplash->setSingleShot(true);
    connect(tmrSplash, &QTimer::timeout, this, &frmSplash::tmrSplash_Timer);
}

bool frmSplash::Form_Load()
{
    lblVersion->setText(VersioneProgramma());
    lblPlatform->setText(QStringLiteral("Linux"));
    Image1->setPixmap(Immagini::istanza().picSplash());
    Image2->setPixmap(Immagini::istanza().icona32());
    Image2->setAlignment(Qt::AlignCenter);
    // disabled: it never takes a click, but keeps its colours
    Image1->setAttribute(Qt::WA_TransparentForMouseEvents);
    Image1->lower();
    // The old lock is destroyed before the new one is built, so a lock left from an earlier call
    // is released before acquisisci tries again.
    g_blocco.reset();
    g_blocco = std::make_unique<BloccoIstanza>(PercorsoDatabase);
    // When the lock is taken elsewhere the object is dropped, the warning is shown and false is
    // returned; Main then deletes the splash and returns 0.
    if (!g_blocco->acquisisci()) {
        g_blocco.reset();
        MsgBox(NomeProdotto + QStringLiteral(" già in esecuzione"), vbExclamation, QStringLiteral("Avviso"));
        return false;
    }
    return true;
}

int frmSplash::Print3DText(const QString &testo, int x, int y, int dimensione, const QString &font, int direzione,
                           int profondita)
{
    // The surface is rebuilt and filled with the window colour only when its size differs from the
    // widget's, so successive calls draw onto the same pixmap and the texts add up.
    if (m_superficie.size() != size()) {
        m_superficie = QPixmap(size());
        m_superficie.fill(palette().color(QPalette::Window));
    }
    QPainter p(&m_superficie);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont f = this->font();
    f.setPointSize(dimensione);
    f.setFamily(font);
    p.setFont(f);
    // PassiTesto3D gives positions in twips with their colours; they are drawn in order, so each
    // copy covers the ones before it.
    const auto copie = PassiTesto3D(x, y, direzione, profondita);
    for (const auto &c : copie) {
        p.setPen(c.colore);
        // twips to pixels: the trail of a hundred copies spans a few pixels
        p.drawText(QRectF(c.posizione.x() / TwipsPerPixel, c.posizione.y() / TwipsPerPixel, width(), height()),
                   Qt::AlignLeft | Qt::AlignTop, testo);
    }
    update();
    // Returns one less than the number of steps PassiTesto3D produced.
    return static_cast<int>(copie.size()) - 1;
}

void frmSplash::PrintProduct()
{
    const QString font = this->font().family();
    // Label positions go back to twips because Print3DText takes twips: the title at 26 points
    // with direction 5 and depth 1, the other two with direction 4 and depth 3.
    Print3DText(NomeProdotto, inTwips(lblTitle->x()), inTwips(lblTitle->y()), 26, font, 5, 1);
    Print3DText(lblPlatform->text(), inTwips(lblPlatform->x()), inTwips(lblPlatform->y()), 14, font, 4, 3);
    Print3DText(lblVersion->text(), inTwips(lblVersion->x()), inTwips(lblVersion->y()),
                lblVersion->font().pointSize(), font, 4, 3);
}

void frmSplash::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Before the first Print3DText the surface is null and only the border is drawn.
    if (!m_superficie.isNull())
        p.drawPixmap(0, 0, m_superficie);
    p.setPen(QPen(QColor(0, 0, 100), 2));
    p.drawRect(rect().adjusted(1, 1, -1, -1));
}

void frmSplash::OK_Click()
{
    tmrSplash->stop();
    hide();
    // With WA_DeleteOnClose the widget is deleted later, not here, so the call below still runs on
    // a live object.
    close();
    creaFinestraPrincipale();
}

void frmSplash::Annulla_Click()
{
    tmrSplash->stop();
    close();
    QCoreApplication::exit(0);
}

void frmSplash::tmrSplash_Timer()
{
    // the timer fires once; it runs OK only if nobody pressed a button meanwhile
    if (isVisible())
        OK_Click();
}

namespace {

// Makes the chosen archive ready to open: copies the one of a read-only program folder into the
// data folder, or offers to create the demo archive there. -1 to go on, else the exit status.
int PreparaArchivio(const SceltaArchivio &scelta)
{
    const QString percorso = QDir::toNativeSeparators(scelta.percorso);
    if (scelta.origine == OrigineArchivio::DaCopiare) {
        // The wait window is shown and LasciaLavorare lets it paint before the blocking copy
        // starts.
        MostraAttesa(true);
        LasciaLavorare();
        QString errore;
        const bool copiato = CopiaArchivio(scelta.copiaDa, scelta.percorso, &errore);
        MostraAttesa(false);
        if (!copiato) {
            MsgBox(QStringLiteral("Impossibile copiare l'archivio") + QLatin1Char('\r') + QDir::toNativeSeparators(scelta.copiaDa)
                       + QLatin1Char('\r') + QStringLiteral("nella cartella dei dati:") + QLatin1Char('\r') + errore,
                   vbCritical, NomeProdotto);
            // A failed copy ends the program with exit status 1.
            return 1;
        }
        MsgBox(QStringLiteral("L'archivio accanto al programma è in una cartella di sola lettura:") + QLatin1Char('\r')
                   + QStringLiteral("è stato copiato in") + QLatin1Char('\r') + percorso + QLatin1Char('\r')
                   + QStringLiteral("e da ora viene usato da lì."),
               vbInformation, NomeProdotto);
    } else if (scelta.origine == OrigineArchivio::Nessuno) {
        const QString domanda = QStringLiteral("Non trovo nessun archivio.") + QLatin1Char('\r')
            + QStringLiteral("Creare l'archivio dimostrativo (%1 nominativi fittizi) in").arg(localeItaliano().toString(RecordArchivioDemo))
            + QLatin1Char('\r')
            + percorso + QStringLiteral(" ?");
        // Any answer but Yes ends the program with status 0 and no archive.
        if (MsgBox(domanda, vbYesNo | vbQuestion, NomeProdotto) != vbYes)
            return 0;
        MostraAttesa(true);
        LasciaLavorare();
        try {
            // A folder that cannot be created is raised as a DbError, so the one catch below
            // handles it and the demo-creation failure alike.
            if (!QDir().mkpath(QFileInfo(scelta.percorso).absolutePath()))
                throw DbError(ErrNonArchivio, QStringLiteral("Impossibile creare la cartella %1.")
                                                  .arg(QDir::toNativeSeparators(QFileInfo(scelta.percorso).absolutePath())));
            CreaArchivioDemo(scelta.percorso, impostazioni::passwordArchivio(), RecordArchivioDemo);
            MostraAttesa(false);
        } catch (const DbError &e) {
            MostraAttesa(false);
            MsgBox(QStringLiteral("Impossibile creare l'archivio") + QLatin1Char('\r') + percorso + QLatin1Char('\r')
                       + QLatin1Char('\r') + QStringLiteral("Errore: %1").arg(e.descrizione()),
                   vbCritical, NomeProdotto);
            return 1;
        }
    }
    // an archive in the data folder gets its update folder beside it, where the user puts updates
    if (scelta.origine != OrigineArchivio::Indicato && scelta.origine != OrigineArchivio::AccantoAlProgramma
        && !PercorsoAggiornamento.isEmpty() && QDir(PercorsoDati).filePath(CartellaAggiornamento) == PercorsoAggiornamento)
        QDir().mkpath(PercorsoAggiornamento);
    // -1 means the archive is ready and start-up goes on.
    return -1;
}

} // namespace

int Main(const QString &cartellaProgramma, const QString &archivioIndicato)
{
    ImpostaPercorsi(cartellaProgramma);
    const SceltaArchivio scelta = CercaPercorsi(archivioIndicato);
    auto *splash = new frmSplash();
    // Form_Load false: another instance holds the lock, so this one quits with status 0.
    if (!splash->Form_Load()) {
        delete splash;
        return 0;
    }
    // after the lock: a second instance neither copies nor asks
    if (const int esito = PreparaArchivio(scelta); esito >= 0) {
        // Status 0 or 1 from PreparaArchivio: the splash is freed and the lock released before
        // returning.
        delete splash;
        g_blocco.reset();
        return esito;
    }
    // Centred on the primary screen's available area; without a screen it stays where Qt puts it.
    if (const QScreen *s = QGuiApplication::primaryScreen())
        splash->move(s->availableGeometry().center() - QPoint(splash->width() / 2, splash->height() / 2));
    splash->show();
    // Printing comes after show, and processEvents paints the splash before the blocking archive
    // opening below.
    splash->PrintProduct();
    QCoreApplication::processEvents();
    try {
        ApriArchivio();
        TitoloApp = TitoloApplicazione();
        impostaTitoloPredefinito(TitoloApp);
        // an archive whose Parametri table cannot be read ends the start-up the same way
        LeggiParametri();
    } catch (const DbError &e) {
        splash->hide();
        MsgBox(MessaggioArchivioNonApribile(e), vbCritical, NomeProdotto);
        // The parameters recordset is dropped before the archive is closed, then the splash and
        // the lock go, and the program exits with status 1.
        rsParametri.reset();
        dbArchivio().chiudi();
        delete splash;
        g_blocco.reset();
        return 1;
    }
    DettaglioAperto = false;
    // The timer starts only when everything succeeded; -1 tells the caller to run the event loop.
    splash->tmrSplash->start();
    return -1;
}

} // namespace vel::gui
