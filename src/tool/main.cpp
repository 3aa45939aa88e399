// velmorin-tool: the callbook's companion for scripts (archive creation, locators, updates).
#include <QCoreApplication>
#include <QMap>
#include <QTextStream>

#include "platform/Impostazioni.h"
#include "tool/Comandi.h"

namespace vel::tool {
namespace {
struct Voce {
    QString uso;
    Comando comando;
};
QMap<QString, Voce> &registro()
{
    static QMap<QString, Voce> r;
    return r;
}
} // namespace

RegistraComando::RegistraComando(const char *nome, const char *uso, Comando comando)
{
    registro().insert(QString::fromUtf8(nome), Voce{QString::fromUtf8(uso), std::move(comando)});
}
} // namespace vel::tool

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("VELMORIN"));
    QCoreApplication::setApplicationName(QStringLiteral("VELMORIN"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = app.arguments().mid(1);

    if (args.size() >= 2 && args.first() == QLatin1String("--impostazioni")) {
        vel::impostazioni::usaFileIni(args.at(1));
        args = args.mid(2);
    }
    auto &reg = vel::tool::registro();
    if (args.isEmpty() || !reg.contains(args.first())) {
        if (!args.isEmpty() && args.first() != QLatin1String("--help"))
            err << "velmorin-tool: comando sconosciuto: " << args.first() << Qt::endl;
        err << "uso: velmorin-tool [--impostazioni FILE] COMANDO ..." << Qt::endl;
        for (auto it = reg.cbegin(); it != reg.cend(); ++it)
            err << "  " << it.value().uso << Qt::endl;
        return 2;
    }
    const QString nome = args.takeFirst();
    vel::tool::Contesto ctx{args, out, err};
    const int rc = reg.value(nome).comando(ctx);
    out.flush();
    err.flush();
    return rc;
}
