#pragma once
// A named pipe that nobody writes to: whoever opens it to read waits for ever. A helper thread
// watches it and, as soon as a reader has it open, opens and closes its writing end: the reader
// gets the end of the file at once and the test learns that the pipe was opened (instead of
// hanging until the test's time runs out).
#include <QString>
#include <atomic>
#include <thread>

namespace vel::test {

class PipeSenzaScrittore {
public:
    explicit PipeSenzaScrittore(const QString &percorso);
    ~PipeSenzaScrittore();
    PipeSenzaScrittore(const PipeSenzaScrittore &) = delete;
    PipeSenzaScrittore &operator=(const PipeSenzaScrittore &) = delete;

    bool pronta() const { return m_pronta; }
    // True once someone opened the pipe to read it.
    bool aperta() const { return m_aperta; }

private:
    QString m_percorso;
    bool m_pronta = false;
    std::atomic<bool> m_fine{false};
    std::atomic<bool> m_aperta{false};
    std::thread m_guardia;
};

} // namespace vel::test
