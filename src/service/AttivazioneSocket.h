#pragma once
// Sockets handed over by the service manager (systemd socket activation): the environment says
// LISTEN_PID=<our pid> and LISTEN_FDS=<n>, and the sockets are the descriptors from 3 on. This is
// how the service answers on port 80, which a user's program cannot open: a system socket unit
// opens it and starts the service as the user.
#include <QString>

namespace vel {

inline constexpr int PrimoDescrittoreAttivato = 3;

// The listening TCP socket handed over, or -1 when none was (the variables are missing or meant
// for another process). Reads and removes the variables, so that no child inherits them, and
// marks the descriptors close-on-exec. When the variables are for us but the first descriptor is
// not a listening TCP socket, -1 with the reason in `errore`.
int SocketAttivato(QString *errore = nullptr);

} // namespace vel
