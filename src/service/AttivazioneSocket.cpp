/*
 * Takes over a listening socket handed down through the LISTEN_PID and LISTEN_FDS environment
 * variables of socket activation. It reads both variables and then removes them, so child
 * processes do not inherit them. It marks the passed descriptors close-on-exec. It accepts the
 * first descriptor only if it is a listening IPv4 or IPv6 stream socket, and otherwise returns -1
 * with an explanation when the caller asks for one.
 */
#include "service/AttivazioneSocket.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vel {
namespace {

// A whole positive decimal number, or -1.
long numero(const char *testo)
{
    // A missing or empty variable, trailing characters such as "3x", a negative number or an
    // overflow reported through errno all give -1.
    if (!testo || !*testo)
        return -1;
    char *fine = nullptr;
    errno = 0;
    const long n = std::strtol(testo, &fine, 10);
    return (errno != 0 || *fine != '\0' || n < 0) ? -1 : n;
}

} // namespace

int SocketAttivato(QString *errore)
{
    const long pid = numero(std::getenv("LISTEN_PID"));
    const long quanti = numero(std::getenv("LISTEN_FDS"));
    ::unsetenv("LISTEN_PID");
    ::unsetenv("LISTEN_FDS");
    ::unsetenv("LISTEN_FDNAMES");
    // Variables meant for another process, or announcing no descriptors, are ignored; they are
    // still removed from the environment above.
    if (pid <= 0 || quanti <= 0 || pid != static_cast<long>(::getpid()))
        return -1;
    // At most 1024 descriptors are marked, however large LISTEN_FDS is.
    for (long i = 0; i < quanti && i < 1024; ++i)
        ::fcntl(PrimoDescrittoreAttivato + static_cast<int>(i), F_SETFD, FD_CLOEXEC);
    const int fd = PrimoDescrittoreAttivato;
    int tipo = 0, ascolta = 0;
    socklen_t n = sizeof tipo;
    const bool flusso = ::getsockopt(fd, SOL_SOCKET, SO_TYPE, &tipo, &n) == 0 && tipo == SOCK_STREAM;
    n = sizeof ascolta;
    const bool inAscolto = ::getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &ascolta, &n) == 0 && ascolta != 0;
    sockaddr_storage indirizzo{};
    socklen_t lunghezza = sizeof indirizzo;
    const bool ip = ::getsockname(fd, reinterpret_cast<sockaddr *>(&indirizzo), &lunghezza) == 0
        && (indirizzo.ss_family == AF_INET || indirizzo.ss_family == AF_INET6);
    // Only the first descriptor is checked and used; it must pass all three tests.
    if (!flusso || !inAscolto || !ip) {
        if (errore)
            *errore = QStringLiteral("Il descrittore %1 ricevuto dal gestore dei servizi non è un socket TCP in ascolto "
                                     "(nell'unità socket serve ListenStream= e Accept=no).")
                          .arg(fd);
        return -1;
    }
    return fd;
}

} // namespace vel
