/*
 * Creates the FIFO with owner-only permissions and starts a thread that polls it every 5 ms until
 * the destructor stops it. The destructor joins the thread before it removes the FIFO.
 */
#include "support/PipeProva.h"

#include <QFile>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vel::test {

PipeSenzaScrittore::PipeSenzaScrittore(const QString &percorso) : m_percorso(percorso)
{
    const QByteArray nome = QFile::encodeName(percorso);
    // mkfifo fails if the path already exists; in that case no thread runs and the destructor
    // leaves the file alone.
    m_pronta = ::mkfifo(nome.constData(), 0600) == 0;
    if (!m_pronta)
        return;
    m_guardia = std::thread([this, nome] {
        while (!m_fine) {
            // Opening the writing end without waiting succeeds only while a reader has it open.
            const int fd = ::open(nome.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                m_aperta = true;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
}

PipeSenzaScrittore::~PipeSenzaScrittore()
{
    m_fine = true;
    if (m_guardia.joinable())
        m_guardia.join();
    if (m_pronta)
        QFile::remove(m_percorso);
}

} // namespace vel::test
