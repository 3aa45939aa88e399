/*
 * Shows the program's HTML help in one reusable window. On construction it reads the contents page
 * and follows its links to sibling .html pages. Each readable page becomes a topic with a title,
 * folded keywords and folded full text. The contents tab lists the topics in link order. The
 * search tab rebuilds its results on every keystroke through cerca. apri keeps a single window in
 * g_guida and replaces it only when a different contents file is requested.
 */
#include "mainwindow/gui/frmGuida.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QRegularExpression>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

#include "mainwindow/gui/frmMain.h"
#include "platform/FileIngresso.h"
#include "startup/Modulo1.h"

namespace vel::gui {
namespace {

// A QPointer becomes null when the window, deleted on close, is destroyed, so the next apri builds
// a fresh one.
QPointer<frmGuida> g_guida;

// A page of the help: only a regular file of reasonable size.
QString leggi(const QString &percorso)
{
    // The bytes are decoded as UTF-8 with a 4 MiB cap; callers treat an empty result as an
    // unreadable page and skip it.
    return QString::fromUtf8(LeggiFileIngresso(percorso, 4 * 1024 * 1024).dati);
}

// Lower case without accents, so that "localita" finds "Località".
QString piega(const QString &testo)
{
    // Form D splits "È" into "E" plus a combining grave accent; the non-spacing mark is dropped
    // and the rest is lowercased to "e".
    const QString scomposto = testo.normalized(QString::NormalizationForm_D);
    QString r;
    r.reserve(scomposto.size());
    for (const QChar c : scomposto)
        if (c.category() != QChar::Mark_NonSpacing)
            r.append(c.toLower());
    return r;
}

// The item data role that holds a topic's full page path, in both the contents list and the
// results list.
const int RuoloPagina = Qt::UserRole + 1;

} // namespace

frmGuida *frmGuida::istanza() { return g_guida; }

// A new window is built when none exists or when the existing one shows another contents file; it
// is then switched to the requested tab, shown, raised and activated.
frmGuida *frmGuida::apri(const QString &fileSommario, Scheda scheda)
{
    if (!g_guida || g_guida->m_sommarioFile != fileSommario)
        g_guida = new frmGuida(fileSommario, finestraPrincipale());
    g_guida->mostraScheda(scheda);
    g_guida->show();
    g_guida->raise();
    g_guida->activateWindow();
    return g_guida;
}

frmGuida::frmGuida(const QString &fileSommario, QWidget *genitore)
    : QWidget(genitore, Qt::Window), m_sommarioFile(fileSommario)
{
    setObjectName(QStringLiteral("frmGuida"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Guida di ") + (TitoloApp.isEmpty() ? NomeProdotto : TitoloApp));
    resize(820, 560);

    auto *divisore = new QSplitter(this);
    m_schede = new QTabWidget(divisore);

    m_sommario = new QListWidget;
    m_sommario->setObjectName(QStringLiteral("lstSommario"));
    m_schede->addTab(m_sommario, QStringLiteral("Sommario"));

    auto *pagCerca = new QWidget;
    auto *lc = new QVBoxLayout(pagCerca);
    lc->addWidget(new QLabel(QStringLiteral("Digitare le parole da cercare:")));
    m_ricerca = new QLineEdit;
    m_ricerca->setObjectName(QStringLiteral("txtCerca"));
    m_ricerca->setClearButtonEnabled(true);
    lc->addWidget(m_ricerca);
    lc->addWidget(new QLabel(QStringLiteral("Argomenti trovati:")));
    m_risultati = new QListWidget;
    m_risultati->setObjectName(QStringLiteral("lstRisultati"));
    lc->addWidget(m_risultati, 1);
    m_schede->addTab(pagCerca, QStringLiteral("Cerca"));

    m_browser = new QTextBrowser(divisore);
    m_browser->setObjectName(QStringLiteral("txtGuida"));
    m_browser->setOpenExternalLinks(true);
    // The tab pane keeps its width when the window grows and the browser takes the rest; 230 + 590
    // matches the initial width of 820.
    divisore->setStretchFactor(0, 0);
    divisore->setStretchFactor(1, 1);
    divisore->setSizes({230, 590});

    auto *l = new QHBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 4);
    l->addWidget(divisore);

    caricaArgomenti();
    for (const Argomento &a : m_argomenti) {
        auto *voce = new QListWidgetItem(a.titolo, m_sommario);
        voce->setData(RuoloPagina, a.pagina);
    }

    // Both a single click and activation open the topic stored in the item's RuoloPagina data.
    auto apriVoce = [this](QListWidgetItem *voce) {
        if (voce)
            apriPagina(voce->data(RuoloPagina).toString());
    };
    connect(m_sommario, &QListWidget::itemActivated, this, apriVoce);
    connect(m_sommario, &QListWidget::itemClicked, this, apriVoce);
    connect(m_risultati, &QListWidget::itemActivated, this, apriVoce);
    connect(m_risultati, &QListWidget::itemClicked, this, apriVoce);
    connect(m_ricerca, &QLineEdit::textChanged, this, &frmGuida::aggiornaRisultati);
    // Enter opens the first result, but only when the search found something.
    connect(m_ricerca, &QLineEdit::returnPressed, this, [this, apriVoce] {
        if (m_risultati->count() > 0) {
            m_risultati->setCurrentRow(0);
            apriVoce(m_risultati->item(0));
        }
    });

    apriPagina(m_sommarioFile);
}

frmGuida::~frmGuida() = default;

void frmGuida::caricaArgomenti()
{
    m_argomenti.clear();
    const QString indice = leggi(m_sommarioFile);
    const QString cartella = QFileInfo(m_sommarioFile).path();
    // The contents page lists the topics in reading order; it is a topic itself.
    QStringList pagine{m_sommarioFile};
    // Only bare file names of letters, digits, "_" or "-" ending in .html match, so links with
    // folders or anchors are ignored. Names are resolved against the contents page's folder:
    // href="log.html" in ":/help/index.html" gives ":/help/log.html". Duplicates keep their first
    // position.
    static const QRegularExpression collegamento(QStringLiteral("href=\"([A-Za-z0-9_\\-]+\\.html)\""));
    for (auto it = collegamento.globalMatch(indice); it.hasNext();) {
        const QString p = cartella + QLatin1Char('/') + it.next().captured(1);
        if (!pagine.contains(p))
            pagine.append(p);
    }
    static const QRegularExpression titolo(QStringLiteral("<title>(.*)</title>"),
                                           QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression parole(QStringLiteral("<meta name=\"keywords\" content=\"([^\"]*)\""));
    for (const QString &p : pagine) {
        const QString html = leggi(p);
        if (html.isEmpty())
            continue;
        Argomento a;
        a.pagina = p;
        a.titolo = titolo.match(html).captured(1).trimmed();
        // With no title the base name is used: ":/help/log.html" becomes "log".
        if (a.titolo.isEmpty())
            a.titolo = QFileInfo(p).baseName();
        // QTextDocument turns the HTML into plain text, so tags and markup are not searched.
        QTextDocument doc;
        doc.setHtml(html);
        a.chiavi = piega(parole.match(html).captured(1));
        a.testo = piega(a.titolo) + QLatin1Char(' ') + a.chiavi + QLatin1Char(' ') + piega(doc.toPlainText());
        m_argomenti.append(a);
    }
}

QStringList frmGuida::cerca(const QString &richiesta)
{
    // The request is folded like the topics and split on whitespace; a blank request returns no
    // topics.
    const QStringList parole = piega(richiesta).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (parole.isEmpty())
        return {};
    // Topics naming a word in the title first, then in the keywords, then the others.
    QStringList nelTitolo, nelleChiavi, nelTesto;
    for (const Argomento &a : m_argomenti) {
        bool tutte = true;
        bool titolo = false;
        bool chiave = false;
        for (const QString &p : parole) {
            // Every word must appear somewhere in the topic's text, but one word in the title or
            // in the keywords is enough to pick the group. For "stampa etichette", a topic
            // containing both words with only "etichette" in its title goes to nelTitolo.
            tutte = tutte && a.testo.contains(p);
            titolo = titolo || piega(a.titolo).contains(p);
            chiave = chiave || a.chiavi.contains(p);
        }
        if (tutte)
            (titolo ? nelTitolo : chiave ? nelleChiavi : nelTesto).append(a.titolo);
    }
    // Within each group the topics keep the contents order.
    return nelTitolo + nelleChiavi + nelTesto;
}

// The list is rebuilt from cerca's titles; each title is matched back to the first topic with that
// title to get its page.
void frmGuida::aggiornaRisultati()
{
    m_risultati->clear();
    for (const QString &t : cerca(m_ricerca->text())) {
        for (const Argomento &a : m_argomenti) {
            if (a.titolo == t) {
                auto *voce = new QListWidgetItem(a.titolo, m_risultati);
                voce->setData(RuoloPagina, a.pagina);
                break;
            }
        }
    }
}

void frmGuida::apriPagina(const QString &pagina)
{
    // Paths beginning with ':' are resource paths and become "qrc:" URLs (":/help/index.html"
    // becomes "qrc:/help/index.html"); anything else is a local file.
    if (pagina.startsWith(QLatin1Char(':')))
        m_browser->setSource(QUrl(QStringLiteral("qrc") + pagina));
    else
        m_browser->setSource(QUrl::fromLocalFile(pagina));
    // On a search, the first occurrence of the first word is selected.
    const QStringList parole = m_ricerca->text().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (!parole.isEmpty() && m_schede->currentIndex() == Cerca)
        m_browser->find(parole.first());
}

void frmGuida::mostraScheda(Scheda scheda)
{
    // The Scheda values equal the tab indexes in the order the constructor adds the tabs: 0 for
    // contents, 1 for search.
    m_schede->setCurrentIndex(scheda);
    if (scheda == Cerca)
        m_ricerca->setFocus();
    else
        m_sommario->setFocus();
}

} // namespace vel::gui
