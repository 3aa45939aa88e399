#include "demo/GeneraDemo.h"

#include <QSet>
#include <random>

#include "archive/Archivio.h"
#include "archive/Database.h"
#include "archive/Recordset.h"
#include "demo/DatiDemo.h"
#include "geo/Geo.h"

namespace vel {

void CreaArchivioDemo(const QString &percorso, const QString &chiave, int recordDemo)
{
    CreaArchivio(percorso, chiave, [recordDemo](Database &db) {
        if (recordDemo > 0)
            InserisciRecordDemo(db, recordDemo);
    });
}

void InserisciRecordDemo(Database &db, int quanti, unsigned seme)
{
    std::mt19937 gen(seme);
    auto scegli = [&](int n) { return static_cast<int>(gen() % static_cast<unsigned>(n)); };
    auto percento = [&](int p) { return scegli(100) < p; };
    auto lettere = [&](int n) {
        QString s;
        for (int i = 0; i < n; ++i)
            s += QChar('A' + scegli(26));
        return s;
    };
    const auto &comuni = dati::comuni();
    const auto &cognomi = dati::cognomi();
    const auto &femminili = dati::nomiFemminili();
    const auto &maschili = dati::nomiMaschili();
    const auto &vie = dati::vie();

    QSet<QString> usati;
    {
        auto rs = db.apriRecordset(QStringLiteral("SELECT NOMINATIVO FROM VELMORIN"));
        while (!rs->eof()) {
            usati.insert(rs->text(0).toUpper());
            rs->moveNext();
        }
    }
    auto nuovoNominativo = [&](const dati::Comune &c) {
        const QString area = QString::fromLatin1(c.prefissoCall);
        for (;;) {
            QString call;
            if (area == QLatin1String("IS0") || area == QLatin1String("IT9") || area == QLatin1String("IV3"))
                call = area + lettere(percento(70) ? 3 : 2);
            else if (area == QLatin1String("T7"))
                call = QStringLiteral("T7") + QChar('0' + scegli(10)) + lettere(percento(50) ? 3 : 2);
            else {
                const QString cifra = area.mid(1);
                const int r = scegli(100);
                if (r < 15)
                    call = QStringLiteral("I") + cifra + lettere(r < 5 ? 2 : 3);
                else if (r < 50)
                    call = QStringLiteral("IK") + cifra + lettere(3);
                else if (r < 80)
                    call = QStringLiteral("IZ") + cifra + lettere(3);
                else
                    call = QStringLiteral("IW") + cifra + lettere(3);
            }
            if (!usati.contains(call)) {
                usati.insert(call);
                return call;
            }
        }
    };

    Transazione t(db);
    Statement st = db.prepara(QStringLiteral(
        "INSERT INTO VELMORIN (NOMINATIVO, COGNOME, NOME, INDIRIZZO, CAP, CITTA, PR, PRECEDENTE, TEL, QRA, BBS, EMAIL) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    const QVariant nullo;
    auto vuoto = [&]() { return percento(50) ? nullo : QVariant(QString()); };
    for (int i = 0; i < quanti; ++i) {
        const auto &c = comuni[scegli(static_cast<int>(comuni.size()))];
        const QString call = nuovoNominativo(c);
        const bool yl = percento(8);
        const QString cognome = QString::fromUtf8(cognomi[scegli(static_cast<int>(cognomi.size()))]);
        const QString nome = QString::fromUtf8(yl ? femminili[scegli(static_cast<int>(femminili.size()))]
                                                 : maschili[scegli(static_cast<int>(maschili.size()))]);
        QVariant indirizzo;
        if (percento(6))
            indirizzo = QStringLiteral("C.P. %1").arg(1 + scegli(999));
        else if (percento(2))
            indirizzo = vuoto();
        else
            indirizzo = QStringLiteral("%1 %2").arg(QString::fromUtf8(vie[scegli(static_cast<int>(vie.size()))])).arg(1 + scegli(150));
        QVariant precedente = vuoto();
        const int r = scegli(100);
        if (r < 10) {
            // an earlier callsign of the same operator
            precedente = QString(QStringLiteral("IW") + QString::fromLatin1(c.prefissoCall).right(1) + lettere(3));
        } else if (r < 13) {
            static const char *const stati[] = {"DECED.", "SCAD.", "REVOC.", "SOSP."};
            precedente = QString::fromLatin1(stati[scegli(4)]);
        }
        QVariant tel = percento(20) ? vuoto()
                                    : QVariant(QStringLiteral("%1 %2").arg(QString::fromLatin1(c.prefissoTel))
                                                   .arg(100000 + scegli(8999999)));
        const double lat = c.lat + (scegli(2001) - 1000) / 10000.0;
        const double lon = c.lon + (scegli(2001) - 1000) / 10000.0;
        QVariant qra = percento(10) ? vuoto() : QVariant(LocatorFromCoord(lat, lon));
        QVariant bbs = percento(15) ? QVariant(QString(QStringLiteral("I") + QString::fromLatin1(c.prefissoCall).right(1)
                                                       + lettere(3)))
                                    : vuoto();
        QVariant email = percento(25) ? QVariant(QString(call.toLower() + QStringLiteral("@esempio.it"))) : vuoto();
        st.azzera();
        st.lega({call, cognome, nome, indirizzo, QString::fromLatin1(c.cap), QString::fromUtf8(c.nome),
                 QString::fromLatin1(c.pr), precedente, tel, qra, bbs, email});
        st.passo();
    }
    t.conferma();
}

} // namespace vel
