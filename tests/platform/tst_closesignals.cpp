// The close signals: caught from the start, acted on once armed, one close
// however many arrive, and the interrupted code never sees errno change.

#include "platform/closesignals.h"

#include <QObject>
#include <QTest>

#include <cerrno>
#include <csignal>

class TestCloseSignals : public QObject
{
    Q_OBJECT
private slots:
    void signalsWaitForArmAndLeaveErrnoAlone();
};

void TestCloseSignals::signalsWaitForArmAndLeaveErrnoAlone()
{
    CloseSignals::install();
    // Enough signals to fill the wake-up pipe, so the handler's write fails
    // the way it does when signals come faster than the loop reads them.
    for (int i = 0; i < 200000; ++i)
        ::raise(i % 2 ? SIGTERM : SIGHUP);
    errno = ERANGE;
    ::raise(SIGINT);
    QCOMPARE(errno, ERANGE);

    int closes = 0;
    QObject context;
    CloseSignals::arm(&context, [&closes]() { ++closes; });
    QTRY_COMPARE(closes, 1);
    // The pipe was drained: a later signal closes again.
    ::raise(SIGTERM);
    QTRY_COMPARE(closes, 2);
}

QTEST_GUILESS_MAIN(TestCloseSignals)
#include "tst_closesignals.moc"
