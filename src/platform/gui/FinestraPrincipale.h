#pragma once
// What every window needs from the main window, offered by it through this interface: the MDI
// area a child window opens in, the status panels, the current document, the arranging of
// windows and whether the program is ending. The main window registers itself when it is made;
// windows of the subsystems never include it.
#include <QLabel>

class QMdiArea;
class QMouseEvent;

namespace vel::gui {

// A child window holding a document: the toolbar's document buttons act on it while it is
// the current child, and the program asks it before ending.
class FinestraDocumento {
public:
    virtual ~FinestraDocumento() = default;
    // "Save", "Print", "Bold", "Italic", "Underline", "Left", "Center", "Right".
    virtual void comandoDocumento(const QString &chiave) = 0;
    // Offers to save unsaved work before the program ends; false (only when annullabile)
    // keeps the program running.
    virtual bool lasciaChiudere(bool annullabile) = 0;
};

// A status-bar panel that reports clicks.
class PannelloStato : public QLabel {
    Q_OBJECT
public:
    explicit PannelloStato(int numero, QWidget *genitore = nullptr);
    int numero() const { return m_numero; }

signals:
    void cliccato(int numero);

protected:
    void mousePressEvent(QMouseEvent *e) override;

private:
    int m_numero;
};

class FinestraPrincipale {
public:
    virtual ~FinestraPrincipale() = default;
    // The main window itself (owner of dialogs).
    virtual QWidget *finestra() = 0;
    // The area of the child windows.
    virtual QMdiArea *mdiArea() const = 0;
    // Status panel 1..7 (null outside).
    virtual PannelloStato *pannello(int numero) const = 0;
    // The current child window when it holds a document (null otherwise).
    virtual FinestraDocumento *documentoAttivo() const = 0;
    // 0 cascade, 1 tile horizontally, 2 tile vertically, 3 arrange the minimized windows' icons.
    virtual void DisponiFinestre(int modo) = 0;
};

// The main window of the run (null before it is made and after it is gone).
FinestraPrincipale *principale();
void registraPrincipale(FinestraPrincipale *finestra);
// Its widget, the owner of the program's dialogs (null without a main window).
QWidget *widgetPrincipale();

// True once the program began to end: long procedures stop at their next step.
bool ApplicazioneInChiusura();
void impostaApplicazioneInChiusura(bool inChiusura);

} // namespace vel::gui
