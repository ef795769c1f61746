#include "planlock.h"

#include "data/planversions.h"
#include "platform/boxes.h"
#include "platform/closesignals.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSysInfo>
#include <QThread>
#include <QWidget>

#include <unistd.h>

namespace {

// How long a copy on this computer that holds the lock may take to answer:
// it may be starting this very moment, its socket not open yet.
constexpr int kAnswerMs = 1500;

QString canonicalPlanPath(const QString &planPath)
{
    const QFileInfo plan(planPath);
    QString path = plan.canonicalFilePath();
    if (path.isEmpty()) {
        const QString folder = QFileInfo(plan.absolutePath()).canonicalFilePath();
        path = folder.isEmpty() ? plan.absoluteFilePath() : QDir(folder).filePath(plan.fileName());
    }
    return path;
}

} // namespace

PlanLock::PlanLock(const QString &planPath, QObject *parent)
    : QObject(parent), m_planPath(planPath), m_lock(lockPathFor(planPath))
{
    // A lock is never stale for its age: a plan stays open all day. Only a
    // lock whose copy no longer runs on this computer is.
    m_lock.setStaleLockTime(0);
}

PlanLock::~PlanLock() = default;

QString PlanLock::lockPathFor(const QString &planPath)
{
    const QFileInfo plan(planPath);
    return QDir(plan.absolutePath()).filePath(QLatin1Char('.') + plan.fileName() + QStringLiteral(".lock"));
}

QString PlanLock::serverNameFor(const QString &planPath)
{
    const QByteArray hash =
        QCryptographicHash::hash(canonicalPlanPath(planPath).toUtf8(), QCryptographicHash::Sha256).toHex();
    return QStringLiteral("zorvan-%1-%2").arg(::getuid()).arg(QString::fromLatin1(hash.left(24)));
}

PlanLock::Access PlanLock::claim(QWidget *parent)
{
    if (m_lock.tryLock(0)) {
        listen();
        return Access::Edit;
    }
    if (m_lock.error() != QLockFile::LockFailedError) {
        // No lock can be written here (a read-only folder): a copy on this
        // computer still answers on its socket, and the plan opens anyway.
        if (handOver(0))
            return Access::Quit;
        listen();
        return Access::Edit;
    }
    qint64 pid = 0;
    QString host;
    QString program;
    const bool known = m_lock.getLockInfo(&pid, &host, &program);
    if (!known || host == QSysInfo::machineHostName()) {
        QElapsedTimer waited;
        waited.start();
        forever
        {
            if (handOver(100))
                return Access::Quit;
            // It may have ended meanwhile, or be gone without a word (its
            // lock is then taken over here).
            if (m_lock.tryLock(0)) {
                listen();
                return Access::Edit;
            }
            if (waited.elapsed() >= kAnswerMs)
                break;
            QThread::msleep(50);
        }
    }
    return askAboutHolder(parent);
}

bool PlanLock::handOver(int msecs)
{
    QLocalSocket socket;
    socket.connectToServer(serverNameFor(m_planPath));
    if (socket.state() != QLocalSocket::ConnectedState && !socket.waitForConnected(msecs))
        return false;
    socket.write("raise\n");
    socket.waitForBytesWritten(qMax(msecs, 100));
    socket.disconnectFromServer();
    return true;
}

void PlanLock::listen()
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    const QString name = serverNameFor(m_planPath);
    // A socket left by a copy that was killed: the lock is ours now, so no
    // copy listens there any more.
    if (!m_server->listen(name)) {
        QLocalServer::removeServer(name);
        m_server->listen(name);
    }
    connect(m_server, &QLocalServer::newConnection, this, [this]() {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            socket->disconnectFromServer();
            socket->deleteLater();
            emit raiseRequested();
        }
    });
}

PlanLock::Access PlanLock::askAboutHolder(QWidget *parent)
{
    qint64 pid = 0;
    QString host;
    QString program;
    m_lock.getLockInfo(&pid, &host, &program);
    const QDateTime since = QFileInfo(m_lock.fileName()).lastModified();
    const QString where =
        host.isEmpty() ? QStringLiteral("na drugom računalu") : QStringLiteral("na računalu „%1“").arg(host);
    const QString when =
        since.isValid() ? QStringLiteral(" od %1").arg(versionTimeText(since, QDateTime::currentDateTime()))
                        : QString();
    const QString plan = QDir::toNativeSeparators(m_planPath);

    // A signal or the end of the session answers "Izlaz": nothing is open yet.
    bool signalled = false;
    QObject context;
    CloseSignals::arm(&context, [&signalled]() {
        signalled = true;
        if (QWidget *box = QApplication::activeModalWidget())
            box->close();
    });

    forever
    {
        const int answer = Boxes::choose(
            parent,
            QStringLiteral("Plan „%1“ otvoren je %2%3 i ondje se možda još uređuje.\n\n"
                           "Ovdje ga možete otvoriti samo za čitanje: sve se vidi i može se ispisati, "
                           "a ništa se ne mijenja ni ne sprema.")
                .arg(plan, where, when),
            {QStringLiteral("Otvori samo za čitanje"), QStringLiteral("Ipak otvori za uređivanje"),
             QStringLiteral("Izlaz")},
            0, 2);
        if (signalled || answer == 2)
            return Access::Quit;
        if (answer == 0)
            return Access::ReadOnly;
        const int sure = Boxes::choose(
            parent,
            QStringLiteral("Ako je plan %1 još otvoren, ondje i ovdje spremat će se svaki svoje izmjene, "
                           "a one koje se spreme prve mogu se izgubiti.\n\n"
                           "Otvorite ga za uređivanje samo ako znate da ondje više nije otvoren "
                           "(na primjer, računalo je ugašeno bez zatvaranja programa).")
                .arg(where),
            {QStringLiteral("Otvori za uređivanje"), QStringLiteral("Natrag")}, 1, 1);
        if (signalled)
            return Access::Quit;
        if (sure == 0) {
            takeOver();
            return Access::Edit;
        }
    }
}

bool PlanLock::takeOver()
{
    if (!m_lock.removeStaleLockFile())
        QFile::remove(m_lock.fileName());
    const bool locked = m_lock.tryLock(0);
    listen();
    return locked;
}
