#pragma once
// The help window: HTML pages of the program's help with a contents list and a search.
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>

class QLineEdit;
class QListWidget;
class QTabWidget;
class QTextBrowser;

namespace vel::gui {

class frmGuida : public QWidget {
    Q_OBJECT
public:
    enum Scheda { Sommario = 0, Cerca = 1 };

    // Shows the one help window (created on first use) on the given tab.
    static frmGuida *apri(const QString &fileSommario, Scheda scheda);
    static frmGuida *istanza();

    explicit frmGuida(const QString &fileSommario, QWidget *genitore = nullptr);
    ~frmGuida() override;

    void mostraScheda(Scheda scheda);
    // Topics whose title, keywords or text contain every word of the request.
    QStringList cerca(const QString &richiesta);
    void apriPagina(const QString &pagina);

    QTextBrowser *browser() const { return m_browser; }
    QListWidget *elencoSommario() const { return m_sommario; }
    QListWidget *elencoRisultati() const { return m_risultati; }
    QLineEdit *campoRicerca() const { return m_ricerca; }

private:
    struct Argomento {
        QString pagina;    // full path of the page
        QString titolo;
        QString chiavi;    // keywords, folded for searching
        QString testo;     // title, keywords and text, folded for searching
    };
    void caricaArgomenti();
    void aggiornaRisultati();

    QString m_sommarioFile;
    QVector<Argomento> m_argomenti;
    QTabWidget *m_schede = nullptr;
    QListWidget *m_sommario = nullptr;
    QLineEdit *m_ricerca = nullptr;
    QListWidget *m_risultati = nullptr;
    QTextBrowser *m_browser = nullptr;
};

} // namespace vel::gui
