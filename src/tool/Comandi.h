#pragma once
// Sub-commands of velmorin-tool. Each source file registers its own commands with a
// static RegistraComando object.
#include <QStringList>
#include <QTextStream>
#include <functional>

namespace vel {
class Database;
}

namespace vel::tool {

struct Contesto {
    QStringList argomenti;   // after the sub-command's name
    QTextStream &out;
    QTextStream &err;
};

// Exit status: 0 success, 1 failure of the work, 2 wrong arguments.
using Comando = std::function<int(Contesto &)>;

struct RegistraComando {
    // grafico: the command draws (fonts, PDF pages) and needs a graphical application, which the
    // tool then starts on the offscreen platform (no display needed).
    RegistraComando(const char *nome, const char *uso, Comando comando, bool grafico = false);
};

// The usage line on standard error, after the reason when there is one; returns status 2.
int Uso(Contesto &ctx, const char *uso, const QString &motivo = QString());

// An output file that is one of the files the command reads (the archive, an input), whatever
// path spells it: the reason on standard error and status 2; 0 when it may be written.
int RifiutaUscita(Contesto &ctx, const QString &uscita, const QStringList &protetti);

// Opens the archive, which must exist, and runs lavoro on it. A missing archive or an engine
// error is printed on standard error and gives status 1.
int ConArchivio(Contesto &ctx, const QString &archivio, const std::function<int(Database &)> &lavoro);

} // namespace vel::tool
