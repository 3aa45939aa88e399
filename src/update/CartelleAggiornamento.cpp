#include "update/CartelleAggiornamento.h"

#include <QDir>
#include <QFileInfo>

#include "startup/Modulo1.h"

namespace vel {
namespace {

// The first file of the folder whose upper-cased name is the expected one.
QString trovaFile(const QDir &dir, const QString &nomeMaiuscolo)
{
    const QFileInfoList file = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo &f : file)
        if (f.fileName().toUpper() == nomeMaiuscolo)
            return f.absoluteFilePath();
    return {};
}

} // namespace

std::optional<CartellaDisponibile> EsaminaCartella(const QString &percorso, QString *motivo)
{
    const auto rifiuta = [&](const QString &m) -> std::optional<CartellaDisponibile> {
        if (motivo)
            *motivo = m;
        return std::nullopt;
    };
    // The folder's own name, also when the path ends with a separator or is "." (a path typed
    // on the command line).
    const QFileInfo info(percorso.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(percorso).absoluteFilePath()));
    if (!info.isDir())
        return rifiuta(QStringLiteral("La cartella %1 non esiste.").arg(percorso));
    const QString nome = info.fileName();
    const QString mese = nome.right(4);
    const QDate data = mese.size() == 4 ? DataDaMMAA(mese) : QDate();
    if (!data.isValid())
        return rifiuta(QStringLiteral("Il nome della cartella %1 non termina con un mese valido (MMAA).").arg(nome));

    const QDir dir(info.absoluteFilePath());
    CartellaDisponibile c;
    c.percorso = QDir::cleanPath(info.absoluteFilePath());
    c.mese = mese;
    c.data = data;
    const QString attesoVelm = QStringLiteral("VELM") + mese.toUpper() + QStringLiteral(".DBF");
    c.fileAggiornamento = trovaFile(dir, attesoVelm);
    if (c.fileAggiornamento.isEmpty())
        return rifiuta(QStringLiteral("Nella cartella %1 manca velm%2.dbf.").arg(nome, mese));
    c.fileModem = trovaFile(dir, QStringLiteral("MODEM.DBF"));
    if (c.fileModem.isEmpty())
        return rifiuta(QStringLiteral("Nella cartella %1 manca modem.dbf.").arg(nome));
    return c;
}

QVector<CartellaDisponibile> TrovaCartelleAggiornamento(const QString &cartellaAggiornamento)
{
    QVector<CartellaDisponibile> elenco;
    const QDir base(cartellaAggiornamento);
    if (!base.exists())
        return elenco;
    // Subfolders in the order a folder list shows them: by name, letter case ignored.
    const QFileInfoList sotto = base.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &d : sotto)
        if (auto c = EsaminaCartella(d.absoluteFilePath()))
            elenco.append(*c);

    // Bubble sort by month; strictly earlier only, so same-month folders keep their order.
    const qsizetype n = elenco.size();
    for (qsizetype k = 1; k <= n - 1; ++k)
        for (qsizetype l = 0; l <= n - 1 - k; ++l)
            if (elenco.at(l + 1).data < elenco.at(l).data)
                elenco.swapItemsAt(l, l + 1);
    return elenco;
}

QString PercorsoCartellaAggiornamento()
{
    if (!PercorsoAggiornamento.isEmpty())
        return PercorsoAggiornamento;
    QString base = PercorsoApp;
    if (!base.isEmpty() && !base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return base + CartellaAggiornamento;
}

} // namespace vel
