/*
 * Builds and drives the two-station calculator: each row turns a callsign into a locator through
 * the callbook, a locator into degree, minute and second fields, or those fields back into a
 * locator. A callsign look-up feeds Command3_Click, which feeds CoordFromCoord, so one look-up
 * fills both the locator and the coordinates. An unknown callsign goes through CreaNominativo and
 * ApriDettaglioInserimento, and their completion callback repeats the look-up. Command1_Click
 * stores both directions' whole-degree bearings in BearingGradi, the only state shared beyond the
 * widgets, and Option1_Click reads it to turn the compass.
 */
#include "geo/gui/frmBearingCalc.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

#include "geo/Geo.h"
#include "platform/gui/FinestraPrincipale.h"
#include "platform/Messaggi.h"
#include "platform/gui/Bussola.h"
#include "startup/Modulo1.h"
#include "startup/gui/Apertura.h"

namespace vel::gui {
namespace {

const QString Titolo = QStringLiteral("Calcolo Coordinate/Locator - Locator/Coordinate con  Distanza e Bearing");

// Query of the empty, editable callbook rows a new record is started on.
const QString QueryNuovoNominativo = QStringLiteral(
    "SELECT VELMORIN.NOMINATIVO, VELMORIN.COGNOME, VELMORIN.NOME, VELMORIN.INDIRIZZO, VELMORIN.CAP, "
    "VELMORIN.CITTA, VELMORIN.PR, VELMORIN.PRECEDENTE, VELMORIN.TEL, VELMORIN.QRA, VELMORIN.BBS, "
    "VELMORIN.EMAIL From VELMORIN WHERE EMAIL = 'KASDFHKFDGHKHKH';");

// Shows a database error as a critical message box holding the error code and its description.
void mostraErrore(const DbError &e)
{
    MsgBox(QStringLiteral("Errore: ") + QString::number(e.codice()) + QLatin1Char(' ') + e.descrizione(),
           int{vbOKOnly} | vbCritical);
}

// Degree, minute or second field: it starts at "0" and is right-aligned, sized for four digits
// plus a margin.
QLineEdit *campoGradi(const QString &nome, const QString &suggerimento)
{
    auto *e = new QLineEdit(QStringLiteral("0"));
    e->setObjectName(nome);
    e->setToolTip(suggerimento);
    e->setAlignment(Qt::AlignRight);
    e->setFixedWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 14);
    return e;
}

// Hemisphere combo, filled later by Form_Load with N/S or E/W.
QComboBox *emisfero(const QString &nome, const QString &suggerimento)
{
    auto *c = new QComboBox;
    c->setObjectName(nome);
    c->setToolTip(suggerimento);
    c->setMinimumContentsLength(2);
    return c;
}

// Sunken read-only panel wide enough for a distance such as "000000,0", which covers the long-path
// values up to 40020 km.
QLabel *valore(const QString &nome)
{
    auto *l = new QLabel;
    l->setObjectName(nome);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("000000,0")) + 12);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// Whole number of a typed field: the number at its start, rounded half to even.
int valoreCampo(const QLineEdit *e) { return static_cast<int>(std::nearbyint(NumeroIniziale(e->text()))); }

} // namespace

frmBearingCalc::frmBearingCalc(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmBearingCalc"));
    setWindowTitle(Titolo);

    auto *sinistra = new QVBoxLayout;
    // Builds the two identical station groups; r is captured by value in every lambda so each
    // handler knows its row, and object names get the suffix _0 or _1.
    for (int r = 0; r < 2; ++r) {
        const QString n = QString::number(r);
        auto *gruppo = new QGroupBox(QStringLiteral("Loc") + QString::number(r + 1));
        auto *g = new QGridLayout(gruppo);

        txtNominat[r] = new QLineEdit;
        txtNominat[r]->setObjectName(QStringLiteral("txtNominat_") + n);
        txtNominat[r]->setToolTip(QStringLiteral("Inserisci un nominativo (presente o no nell'archivio)"));
        CercaLocator[r] = new QPushButton(QStringLiteral("OK"));
        CercaLocator[r]->setObjectName(QStringLiteral("CercaLocator_") + n);
        CercaLocator[r]->setToolTip(QStringLiteral("Cerca Locator nell archivio o crea un nuovo nominativo."));
        txtLocator[r] = new QLineEdit;
        txtLocator[r]->setObjectName(QStringLiteral("txtLocator_") + n);
        txtLocator[r]->setToolTip(QStringLiteral("Inserisci un Locator"));
        Command3[r] = new QPushButton(QStringLiteral("Calcola Coordinate"));
        Command3[r]->setObjectName(QStringLiteral("Command3_") + n);

        LatGr[r] = campoGradi(QStringLiteral("LatGr_") + n, QStringLiteral("Inserisci i gradi"));
        LatPr[r] = campoGradi(QStringLiteral("LatPr_") + n, QStringLiteral("Inserisci i minuti"));
        LatSe[r] = campoGradi(QStringLiteral("LatSe_") + n, QStringLiteral("Inserisci i secondi"));
        LatQuadr[r] = emisfero(QStringLiteral("LatQuadr_") + n, QStringLiteral("Seleziona se a Nord o Sud dell' Equatore"));
        LonGr[r] = campoGradi(QStringLiteral("LonGr_") + n, QStringLiteral("Inserisci i gradi"));
        LonPr[r] = campoGradi(QStringLiteral("LonPr_") + n, QStringLiteral("Inserisci i minuti"));
        LonSe[r] = campoGradi(QStringLiteral("LonSe_") + n, QStringLiteral("Inserisci i secondi"));
        LonQuadr[r] = emisfero(QStringLiteral("LonQuadr_") + n, QStringLiteral("Seleziona se ad Est o Ovest del GMT"));
        Command2[r] = new QPushButton(QStringLiteral("Calcola Locator"));
        Command2[r]->setObjectName(QStringLiteral("Command2_") + n);

        auto gms = [](QLineEdit *gr, QLineEdit *pr, QLineEdit *se, QComboBox *q) {
            auto *h = new QHBoxLayout;
            h->setSpacing(3);
            h->addWidget(gr);
            h->addWidget(new QLabel(QStringLiteral("°")));
            h->addWidget(pr);
            h->addWidget(new QLabel(QStringLiteral("'")));
            h->addWidget(se);
            h->addWidget(new QLabel(QStringLiteral("\"")));
            h->addWidget(q);
            h->addStretch();
            return h;
        };
        g->addWidget(new QLabel(QStringLiteral("Nominativo:")), 0, 0);
        g->addWidget(txtNominat[r], 0, 1);
        g->addWidget(CercaLocator[r], 0, 2);
        g->addWidget(new QLabel(QStringLiteral("Locator")), 1, 0);
        g->addWidget(txtLocator[r], 1, 1);
        g->addWidget(Command3[r], 1, 2);
        g->addWidget(new QLabel(QStringLiteral("Latitudine")), 2, 0);
        g->addLayout(gms(LatGr[r], LatPr[r], LatSe[r], LatQuadr[r]), 2, 1);
        g->addWidget(new QLabel(QStringLiteral("Longitudine")), 3, 0);
        g->addLayout(gms(LonGr[r], LonPr[r], LonSe[r], LonQuadr[r]), 3, 1);
        g->addWidget(Command2[r], 3, 2);
        g->setColumnStretch(1, 1);
        sinistra->addWidget(gruppo);

        // Return in the callsign field works like the OK button, and Return in the locator field
        // works like "Calcola Coordinate".
        connect(txtNominat[r], &QLineEdit::returnPressed, this, [this, r] { CercaLocator_Click(r); });
        connect(CercaLocator[r], &QPushButton::clicked, this, [this, r] { CercaLocator_Click(r); });
        connect(txtLocator[r], &QLineEdit::returnPressed, this, [this, r] { Command3_Click(r); });
        connect(Command3[r], &QPushButton::clicked, this, [this, r] { Command3_Click(r); });
        connect(Command2[r], &QPushButton::clicked, this, [this, r] { Command2_Click(r); });
    }

    // Distance, long path and the compass.
    Command1 = new QPushButton(QStringLiteral("Calcola Distanza"));
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setToolTip(QStringLiteral("Clicca per calcolare la distanza tra i due locator"));
    Kilometri = valore(QStringLiteral("Kilometri"));
    KilometriViaLunga = valore(QStringLiteral("KilometriViaLunga"));
    lblBearingViaLunga = new QLabel;
    lblBearingViaLunga->setObjectName(QStringLiteral("BearingViaLunga"));
    lblBearingViaLunga->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblBearingViaLunga->setMinimumHeight(2 * lblBearingViaLunga->fontMetrics().height() + 6);
    lblBearingViaLunga->setToolTip(QStringLiteral("Bearing per la via lunga, dall'altra parte del globo"));

    sinistra->addStretch();

    // Right-hand column: the distance, the long path and the compass with its two choices.
    auto *distanza = new QGridLayout;
    distanza->addWidget(Command1, 0, 0, 1, 2);
    distanza->addWidget(new QLabel(QStringLiteral("Distanza Km.:")), 1, 0);
    distanza->addWidget(Kilometri, 1, 1);
    distanza->addWidget(new QLabel(QStringLiteral("Via lunga Km.:")), 2, 0);
    distanza->addWidget(KilometriViaLunga, 2, 1);
    auto *titoloViaLunga = new QLabel(QStringLiteral("Bearing via lunga:"));
    distanza->addWidget(titoloViaLunga, 3, 0, 1, 2);
    distanza->addWidget(lblBearingViaLunga, 4, 0, 1, 2);

    Bussola1 = new Bussola;
    Bussola1->setObjectName(QStringLiteral("Bussola1"));
    Option1[0] = new QRadioButton(QStringLiteral("Da Loc1 a Loc2"));
    Option1[1] = new QRadioButton(QStringLiteral("Da Loc2 a Loc1"));
    auto *destra = new QVBoxLayout;
    destra->addLayout(distanza);
    destra->addSpacing(6);
    destra->addWidget(Bussola1, 0, Qt::AlignHCenter);
    for (int i = 0; i < 2; ++i) {
        Option1[i]->setObjectName(QStringLiteral("Option1_") + QString::number(i));
        destra->addWidget(Option1[i]);
        connect(Option1[i], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
    }
    destra->addStretch();

    auto *principale = new QHBoxLayout(this);
    principale->addLayout(sinistra, 1);
    principale->addLayout(destra);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });

    // Runs last because it fills the combos and fields created above.
    Form_Load();
}

void frmBearingCalc::Form_Load()
{
    for (int r = 0; r < 2; ++r) {
        LatQuadr[r]->addItems({QStringLiteral("N"), QStringLiteral("S")});
        // Index -1 leaves no hemisphere chosen, and ControllaCoordinate rejects that until the
        // user picks one.
        LatQuadr[r]->setCurrentIndex(-1);
        LonQuadr[r]->addItems({QStringLiteral("E"), QStringLiteral("W")});
        LonQuadr[r]->setCurrentIndex(-1);
    }

    // The first station starts as the operator's own, when he is known.
    if (rsUtente && rsUtente->isOpen()) {
        try {
            if (rsUtente->recordCount() > 0) {
                // The last record of the operator table is taken as the operator; if its QRA is
                // not a valid locator, Command3_Click leaves the coordinates untouched.
                rsUtente->moveLast();
                txtNominat[0]->setText(rsUtente->text(QStringLiteral("NOMINATIVO")).trimmed().toUpper());
                txtLocator[0]->setText(rsUtente->text(QStringLiteral("QRA")));
                Command3_Click(0);
            }
        } catch (const DbError &) {
            // Without the operator's record the calculator simply starts empty.
        }
    }
}

void frmBearingCalc::CercaLocator_Click(int r)
{
    // The field is upper-cased in place; surrounding spaces are dropped only from the searched
    // value.
    txtNominat[r]->setText(txtNominat[r]->text().toUpper());
    const QString nominativo = txtNominat[r]->text().trimmed();
    if (nominativo.isEmpty())
        return;

    // The message box below runs its own event loop, so the form may be closed and deleted
    // meanwhile; the QPointer then reads as null and nothing more is touched.
    QPointer<frmBearingCalc> vivo(this);
    try {
        for (;;) {
            auto rs = dbArchivio().apriRecordset(
                QStringLiteral("SELECT VELMORIN.QRA From VELMORIN WHERE NOMINATIVO = ?;"), {nominativo});
            // The first matching record wins; its QRA is copied as it is, and Command3_Click then
            // normalizes and checks it before filling the coordinates.
            if (!rs->eof()) {
                txtLocator[r]->setText(rs->text(QStringLiteral("QRA")));
                rs->close();
                Command3_Click(r);
                return;
            }
            const int risposta = MsgBox(QStringLiteral("Nominativo ") + nominativo + QStringLiteral(" non in archivio!")
                                            + QLatin1Char('\r') + QStringLiteral("Vuoi crearne uno?"),
                                        int{vbYesNo} | vbQuestion);
            if (risposta != vbYes || !vivo)
                return;
            rs->close();
            // The look-up goes on when the detail window is finished.
            CreaNominativo(nominativo, r);
            return;
        }
    } catch (const DbError &e) {
        mostraErrore(e);
    }
}

// The caller's query is replaced by QueryNuovoNominativo, whose result positions the detail window
// on an empty editable row.
bool frmBearingCalc::CreaNominativo(const QString &nominativo, int riga)
{
    auto rs = dbArchivio().apriRecordset(QueryNuovoNominativo);
    if (rs->recordCount() > 0)
        rs->moveLast();
    // Must be set before ApriDettaglioInserimento, which passes this global to the opener as the
    // window's activity.
    AttivitaDettaglio = QStringLiteral("Inserisci");
    // Only rows 0 and 1 are locked and looked up again; the default -1 just offers the record.
    const bool attesa = riga == 0 || riga == 1;
    QPointer<frmBearingCalc> io(this);
    // The row's look-up waits for its own window: not asked again meanwhile.
    QObject *finestra = ApriDettaglioInserimento(*rs, nominativo, [io, riga, attesa](bool) {
        // The callback may run after this form has been closed; the QPointer check makes it do
        // nothing then.
        if (!io || !attesa)
            return;
        io->txtNominat[riga]->setEnabled(true);
        io->CercaLocator[riga]->setEnabled(true);
        // No new look-up while the application is shutting down, since it could open message
        // boxes.
        if (!ApplicazioneInChiusura())
            io->CercaLocator_Click(riga);   // a record just created is found and its locator shown
    });
    rs->close();
    if (!finestra)
        return false;
    // The row is locked only once a window really opened, so a failure leaves it usable.
    if (attesa) {
        txtNominat[riga]->setEnabled(false);
        CercaLocator[riga]->setEnabled(false);
    }
    return true;
}

QObject *ApriDettaglioInserimento(Recordset &rs, const QString &nominativo, std::function<void(bool)> alTermine)
{
    // The opener is registered elsewhere in aperturaFinestre(); when none is set, no window can be
    // offered and the caller gets null.
    const auto &apri = aperturaFinestre().ApriDettaglioNuovo;
    if (!apri)
        return nullptr;
    return apri(rs, QStringLiteral("Inserimento nuovo nominativo"), AttivitaDettaglio, nominativo, std::move(alTermine));
}

void frmBearingCalc::Command3_Click(int r)
{
    // Invalid text is ignored silently: the locator field keeps what was typed and the coordinates
    // stay as they were.
    const QString locator = txtLocator[r]->text().trimmed().toUpper();
    if (!LocatorValido(locator))
        return;
    txtLocator[r]->setText(locator);
    CoordFromCoord(locator, r);
}

// Degrees are shown unsigned because the hemisphere combo carries the sign. For example, a
// longitude of -9.5 (east) gives the text "-9,5", so g=-9, p=30, s=0, and the fields read 9, 30, 0
// with "E".
void frmBearingCalc::CoordFromCoord(const QString &locator, int r)
{
    int g = 0, p = 0, s = 0;
    const double lat = CalcolaLatitudine(locator);
    ScomponiGradi(TestoNumero(lat), g, p, s);
    LatGr[r]->setText(QString::number(std::abs(g)));
    LatPr[r]->setText(QString::number(p));
    LatSe[r]->setText(QString::number(s));
    // Latitude exactly 0 counts as N.
    LatQuadr[r]->setCurrentIndex(LatQuadr[r]->findText(lat < 0 ? QStringLiteral("S") : QStringLiteral("N")));

    const double lon = CalcolaLongitudine(locator);   // west positive
    ScomponiGradi(TestoNumero(lon), g, p, s);
    LonGr[r]->setText(QString::number(std::abs(g)));
    LonPr[r]->setText(QString::number(p));
    LonSe[r]->setText(QString::number(s));
    // Longitude is west positive here, so a positive value means W and exactly 0 counts as E.
    LonQuadr[r]->setCurrentIndex(LonQuadr[r]->findText(lon > 0 ? QStringLiteral("W") : QStringLiteral("E")));
}

// On the first failing check, focus moves to the offending widget and the result is false; checks
// go latitude first, then longitude.
bool frmBearingCalc::ControllaCoordinate(int r)
{
    auto errore = [](QWidget *w) {
        w->setFocus();
        return false;
    };
    auto campoValido = [](const QLineEdit *e, double limite) {
        if (e->text().trimmed().isEmpty())
            return false;
        // The field check uses the unrounded leading number, while totaleValido uses the rounded
        // whole value, so 89,6 passes here and counts as 90 below.
        const double v = NumeroIniziale(e->text());
        return v >= 0.0 && v <= limite;
    };
    // Fields that pass one by one may still add up to more than the whole range.
    auto totaleValido = [](const QLineEdit *gr, const QLineEdit *pr, const QLineEdit *se, int limite) {
        // Seconds of arc compared with the range. For example, 90° 0' 1" passes each field but
        // gives 324001 > 324000 and fails; 10° 60' 0" gives 39600 and passes.
        return valoreCampo(gr) * 3600 + valoreCampo(pr) * 60 + valoreCampo(se) <= limite * 3600;
    };

    if (!campoValido(LatGr[r], 90))
        return errore(LatGr[r]);
    if (!campoValido(LatPr[r], 60))
        return errore(LatPr[r]);
    if (!campoValido(LatSe[r], 60))
        return errore(LatSe[r]);
    if (!totaleValido(LatGr[r], LatPr[r], LatSe[r], 90))
        return errore(LatGr[r]);
    if (LatQuadr[r]->currentText().isEmpty())
        return errore(LatQuadr[r]);
    if (!campoValido(LonGr[r], 180))
        return errore(LonGr[r]);
    if (!campoValido(LonPr[r], 60))
        return errore(LonPr[r]);
    if (!campoValido(LonSe[r], 60))
        return errore(LonSe[r]);
    if (!totaleValido(LonGr[r], LonPr[r], LonSe[r], 180))
        return errore(LonGr[r]);
    if (LonQuadr[r]->currentText().isEmpty())
        return errore(LonQuadr[r]);
    return true;
}

void frmBearingCalc::Command2_Click(int r)
{
    // ControllaCoordinate has already put focus on the bad field when this message appears.
    if (!ControllaCoordinate(r)) {
        MsgBox(QStringLiteral("Coordinate inesatte!"), int{vbOKOnly} | vbExclamation);
        return;
    }
    // The exact value: a point on a square's south or west edge belongs to that square.
    const double lat = GradiDecimali(valoreCampo(LatGr[r]), valoreCampo(LatPr[r]), valoreCampo(LatSe[r]), LatQuadr[r]->currentText());
    // GradiDecimali is negative for E, which is west-positive; negating gives the east-positive
    // longitude LocatorFromCoord expects. For example, 12° 30' 0" E gives -12.5 and then 12.5.
    const double lonEst = -GradiDecimali(valoreCampo(LonGr[r]), valoreCampo(LonPr[r]), valoreCampo(LonSe[r]), LonQuadr[r]->currentText());
    txtLocator[r]->setText(LocatorFromCoord(lat, lonEst));
}

QString frmBearingCalc::LocatorFromCoord(double latitudine, double longitudineEst) const
{
    return vel::LocatorFromCoord(latitudine, longitudineEst);
}

void frmBearingCalc::Command1_Click()
{
    const QString da = txtLocator[0]->text().trimmed().toUpper();
    const QString verso = txtLocator[1]->text().trimmed().toUpper();
    // Both locators must be valid; otherwise the distance, bearings and compass keep their
    // previous values.
    if (!LocatorValido(da) || !LocatorValido(verso))
        return;

    QString latA, lonA, latB, lonB, bearing;
    double km = 0.0;
    // Called in both directions only for the bearings; the distance shown comes from the second
    // call (Loc2 to Loc1), which overwrites km.
    CalcolaDistanza(da, verso, latA, lonA, latB, lonB, km, bearing);
    // Whole degrees before the first "°"; identical locators give the text "0°0'0\" N" and so 0.
    BearingGradi[0] = GradiInteri(bearing);
    CalcolaDistanza(verso, da, latA, lonA, latB, lonB, km, bearing);
    BearingGradi[1] = GradiInteri(bearing);

    Kilometri->setText(FormattaUnDecimale(km));
    // Long path is the circumference minus the short path. For example, 663.52 km shows "663,5",
    // and 40020 - 663.52 = 39356.48 shows "39356,5".
    KilometriViaLunga->setText(FormattaUnDecimale(DistanzaViaLunga(km)));
    // Each long-path bearing is the short one plus 180, wrapped into 0-359: 45 gives 225 and 270
    // gives 90.
    lblBearingViaLunga->setText(QStringLiteral("Da Loc1 a Loc2: %1°\nDa Loc2 a Loc1: %2°")
                                 .arg(BearingViaLunga(BearingGradi[0]))
                                 .arg(BearingViaLunga(BearingGradi[1])));

    Option1_Click(0);
    // setChecked does not emit clicked, so the compass is drawn once, by the call above.
    Option1[0]->setChecked(true);
}

// at() throws for indices other than 0 and 1; only those two are connected. Before any distance is
// computed both stored bearings are 0.
void frmBearingCalc::Option1_Click(int i) { mostraBussola(BearingGradi.at(i)); }

void frmBearingCalc::mostraBussola(int gradi)
{
    // The direction and the bearing mode are both set before the redraw.
    Bussola1->setDirezione(gradi);
    Bussola1->setModo(Bussola::ModoBearing);
    Bussola1->Ridisegna();
}

void ApriBearingCalc()
{
    auto *f = new frmBearingCalc;
    // The form deletes itself when closed, which is why the handlers and callbacks guard it with
    // QPointer.
    f->setAttribute(Qt::WA_DeleteOnClose);
    if (FinestraPrincipale *m = principale()) {
        // Inside the main window the form becomes an MDI child; without a main window it opens as
        // a top-level window.
        QMdiSubWindow *sotto = m->mdiArea()->addSubWindow(f);
        sotto->show();
        f->show();
        // Never placed with its title bar out of reach.
        if (sotto->x() < 0 || sotto->y() < 0)
            sotto->move(qMax(0, sotto->x()), qMax(0, sotto->y()));
    } else {
        f->show();
    }
}

} // namespace vel::gui
