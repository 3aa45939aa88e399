/*
 * Test fixtures. RegistroMessaggi swaps in a message handler that records every message and gives
 * scripted answers, and it restores the previous handler when destroyed. ArchivioProva builds a
 * demo archive under its own directory and opens it. FigliDuranteUnThread forks child processes
 * while another thread keeps running.
 */
#include "support/Supporto.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include <atomic>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/Impostazioni.h"
#include "archive/Archivio.h"
#include "demo/GeneraDemo.h"
#include "startup/Modulo1.h"

namespace vel::test {

RegistroMessaggi::RegistroMessaggi()
{
    m_precedente = impostaGestoreMessaggi([this](const Messaggio &m) {
        messaggi.append(m);
        // Queued answers are used first in, first out; once they run out, each message gets the
        // default answer for its buttons.
        if (!m_risposte.isEmpty())
            return m_risposte.takeFirst();
        return rispostaPredefinita(m.pulsanti);
    });
}

RegistroMessaggi::~RegistroMessaggi() { impostaGestoreMessaggi(std::move(m_precedente)); }

ArchivioProva::ArchivioProva(int recordDemo)
{
    // never touch the user's own settings
    impostazioni::usaFileIni(m_dir.filePath(QStringLiteral("velmorin.ini")));
    ImpostaPercorsi(m_dir.path());
    CreaArchivioDemo(PercorsoDatabase, impostazioni::passwordArchivio(), recordDemo);
    ApriArchivio();
    TitoloApp = TitoloApplicazione();
}

ArchivioProva::~ArchivioProva()
{
    // The open recordsets are released before the database is closed.
    rsSelezione.reset();
    rsUtente.reset();
    rsParametri.reset();
    dbArchivio().chiudi();
}

QString ArchivioProva::cartella() const { return PercorsoApp; }
QString ArchivioProva::percorso() const { return PercorsoDatabase; }

QByteArray LeggiFile(const QString &percorso)
{
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool ScriviFile(const QString &percorso, const QByteArray &dati)
{
    QFile f(percorso);
    return f.open(QIODevice::WriteOnly) && f.write(dati) == dati.size();
}

bool FigliDuranteUnThread(int volte, const std::function<void()> &inThread, const std::function<int()> &nelFiglio)
{
    std::atomic<bool> fine{false};
    std::thread altro([&] {
        while (!fine)
            inThread();
    });
    bool tuttiFiniti = true;
    for (int i = 0; i < volte && tuttiFiniti; ++i) {
        const pid_t figlio = fork();
        if (figlio == 0)
            _exit(nelFiglio());
        int stato = -1;
        // Polls up to 500 times at 10 ms each, about five seconds, for the child to end.
        for (int attese = 0; attese < 500 && waitpid(figlio, &stato, WNOHANG) == 0; ++attese)
            QThread::msleep(10);
        // A child that has not exited with code 0 by then is killed and reaped, and no further
        // child is started.
        if (!WIFEXITED(stato) || WEXITSTATUS(stato) != 0) {
            kill(figlio, SIGKILL);
            waitpid(figlio, nullptr, 0);
            tuttiFiniti = false;
        }
    }
    fine = true;
    altro.join();
    return tuttiFiniti;
}

} // namespace vel::test
