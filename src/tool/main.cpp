// velmorin-tool: the callbook's companion for scripts (archive creation, locators, updates).
#include <QCoreApplication>
#include <QFileInfo>
#include <QMap>
#include <QTextStream>
#include <cstring>
#include <memory>
#ifdef VELMORIN_TOOL_GRAFICO
#include <QGuiApplication>
#else
#include <cerrno>
#include <climits>
#include <cstdio>
#include <string>
#include <unistd.h>
#endif

#include "platform/FileIngresso.h"
#include "platform/Impostazioni.h"
#include "tool/Comandi.h"
#include "tool/ComandiGrafici.h"

namespace vel::tool {
namespace {
struct Voce {
    QString uso;
    Comando comando;
    bool grafico = false;
};
QMap<QString, Voce> &registro()
{
    static QMap<QString, Voce> r;
    return r;
}
} // namespace

RegistraComando::RegistraComando(const char *nome, const char *uso, Comando comando, bool grafico)
{
    registro().insert(QString::fromUtf8(nome), Voce{QString::fromUtf8(uso), std::move(comando), grafico});
}

// The command named on the command line, or null.
const char *nomeComando(int argc, char **argv)
{
    int i = 1;
    if (argc > 2 && std::strcmp(argv[1], "--impostazioni") == 0)
        i = 3;
    return i < argc ? argv[i] : nullptr;
}

// The command named on the command line draws: it needs a graphical application.
bool comandoGrafico(int argc, char **argv)
{
    const char *nome = nomeComando(argc, argv);
    return nome && registro().value(QString::fromLocal8Bit(nome)).grafico;
}

#ifndef VELMORIN_TOOL_GRAFICO
// A command of the graphical program: that program, beside this one, takes this process's place
// with the same arguments. Returns only when it cannot be started.
int passaAlProgrammaGrafico(char **argv)
{
    char proprio[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", proprio, sizeof proprio - 1);
    std::string percorso = n > 0 ? std::string(proprio, static_cast<size_t>(n)) : std::string(argv[0]);
    const size_t barra = percorso.rfind('/');
    percorso = (barra == std::string::npos ? std::string() : percorso.substr(0, barra + 1)) + ProgrammaGrafico;
    argv[0] = percorso.data();
    execv(percorso.c_str(), argv);
    std::fprintf(stderr, "velmorin-tool: impossibile avviare %s: %s\n", percorso.c_str(), std::strerror(errno));
    return 1;
}
#endif
} // namespace vel::tool

int main(int argc, char **argv)
{
#ifndef VELMORIN_TOOL_GRAFICO
    if (const char *nome = vel::tool::nomeComando(argc, argv))
        for (const vel::tool::ComandoGrafico &g : vel::tool::ComandiGrafici)
            if (std::strcmp(nome, g.nome) == 0)
                return vel::tool::passaAlProgrammaGrafico(argv);
    // listed in the usage like the others
    for (const vel::tool::ComandoGrafico &g : vel::tool::ComandiGrafici)
        vel::tool::RegistraComando(g.nome, g.uso, {}, true);
#endif
    std::unique_ptr<QCoreApplication> applicazione;
#ifdef VELMORIN_TOOL_GRAFICO
    if (vel::tool::comandoGrafico(argc, argv)) {
        // drawing needs fonts, never a display
        qputenv("QT_QPA_PLATFORM", "offscreen");
        applicazione = std::make_unique<QGuiApplication>(argc, argv);
    }
#endif
    if (!applicazione)
        applicazione = std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication &app = *applicazione;
    QCoreApplication::setOrganizationName(QStringLiteral("VELMORIN"));
    QCoreApplication::setApplicationName(QStringLiteral("VELMORIN"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = app.arguments().mid(1);

    if (args.size() >= 2 && args.first() == QLatin1String("--impostazioni")) {
        // A settings file that is there must be a regular file: a pipe would block the reading.
        if (QFileInfo::exists(args.at(1))) {
            if (const QString e = vel::ControllaFileIngresso(args.at(1)); !e.isEmpty()) {
                err << "velmorin-tool: " << e << Qt::endl;
                return 2;
            }
        }
        vel::impostazioni::usaFileIni(args.at(1));
        args = args.mid(2);
    }
    auto &reg = vel::tool::registro();
    if (!args.isEmpty() && (args.first() == QLatin1String("--version") || args.first() == QLatin1String("-v"))) {
        out << "velmorin-tool " << VELMORIN_VERSIONE_MAGGIORE << '.' << VELMORIN_VERSIONE_MINORE << '.'
            << VELMORIN_VERSIONE_REVISIONE << Qt::endl;
        return 0;
    }
    if (args.isEmpty() || !reg.contains(args.first())) {
        // asked for: the help on standard output, status 0; a mistake: on standard error, status 2
        const bool chiesto = !args.isEmpty() && (args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h"));
        QTextStream &uso = chiesto ? out : err;
        if (!args.isEmpty() && !chiesto)
            err << "velmorin-tool: comando sconosciuto: " << args.first() << Qt::endl;
        uso << "uso: velmorin-tool [--impostazioni FILE] COMANDO ..." << Qt::endl;
        uso << "     velmorin-tool --help | --version" << Qt::endl;
        for (auto it = reg.cbegin(); it != reg.cend(); ++it)
            uso << "  " << it.value().uso << Qt::endl;
        uso << Qt::endl
            << "ARCHIVIO si indica sempre: lo strumento non cerca l'archivio del programma (velmorin --help" << Qt::endl
            << "dice dove si trova, di solito ~/.local/share/velmorin/velmorin_cfr.mdb)." << Qt::endl;
        return chiesto ? 0 : 2;
    }
    const QString nome = args.takeFirst();
    vel::tool::Contesto ctx{args, out, err};
    const int rc = reg.value(nome).comando(ctx);
    out.flush();
    err.flush();
    return rc;
}
