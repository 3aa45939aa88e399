#pragma once
// Shared helpers of the tests: scripted message boxes and throw-away archives.
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "platform/Messaggi.h"

namespace vel::test {

// Records every message box and answers it: from the queued answers, else the first button.
class RegistroMessaggi {
public:
    RegistroMessaggi();
    ~RegistroMessaggi();
    void accoda(int risposta) { m_risposte.append(risposta); }
    QList<Messaggio> messaggi;
    QString ultimoTesto() const { return messaggi.isEmpty() ? QString() : messaggi.last().testo; }

private:
    QList<int> m_risposte;
    GestoreMessaggi m_precedente;
};

// A temporary program folder with a fresh archive (schema, base data, demo records),
// opened as dbArchivio with PercorsoApp pointing at the folder. Closed on destruction.
class ArchivioProva {
public:
    explicit ArchivioProva(int recordDemo = 0);
    ~ArchivioProva();
    QString cartella() const;      // with trailing '/'
    QString percorso() const;      // the archive file

private:
    QTemporaryDir m_dir;
};

// A whole file's bytes (empty when it cannot be read); a file written whole (false on failure).
QByteArray LeggiFile(const QString &percorso);
bool ScriviFile(const QString &percorso, const QByteArray &dati);

// Forks `volte` children while another thread runs `inThread` over and over; each child runs
// `nelFiglio` and exits with its result (0: good). True when every child ended well within 5 s
// (one that hangs, e.g. on a lock the other thread held at the fork, is killed).
bool FigliDuranteUnThread(int volte, const std::function<void()> &inThread, const std::function<int()> &nelFiglio);

} // namespace vel::test
