// An engine error escaping an event handler ends that action with a message, not the program.
#include <QtTest>

#include "platform/gui/Applicazione.h"
#include "archive/Database.h"
#include "support/Supporto.h"

namespace {
class Guasto : public QObject {
public:
    int eventi = 0;
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User) {
            ++eventi;
            throw vel::DbError(vel::ErrNessunRecordCorrente, QStringLiteral("Nessun record corrente."));
        }
        return QObject::event(e);
    }
};
} // namespace

class TestApplicazione : public QObject {
    Q_OBJECT
private slots:
    void erroreDelMotoreFermaSoloLAzione()
    {
        vel::test::RegistroMessaggi msg;
        Guasto g;
        QCoreApplication::postEvent(&g, new QEvent(QEvent::User));
        QCoreApplication::postEvent(&g, new QEvent(QEvent::User));
        QCoreApplication::processEvents();
        QCOMPARE(g.eventi, 2);                 // the program went on to the next event
        QCOMPARE(msg.messaggi.size(), 2);
        QCOMPARE(msg.messaggi[0].testo, QStringLiteral("Errore: 3021 Nessun record corrente."));
        QCOMPARE(msg.messaggi[0].icona, int(vel::vbCritical));
    }
};

int main(int argc, char **argv)
{
    vel::gui::Applicazione app(argc, argv);
    TestApplicazione t;
    return QTest::qExec(&t, argc, argv);
}
#include "test_applicazione.moc"
