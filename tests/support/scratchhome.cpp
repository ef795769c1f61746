/*
 * Points XDG_DATA_HOME and XDG_CONFIG_HOME at new subfolders of a temporary folder, all open to
 * every user, and puts the previous values back on destruction.
 */
#include "support/scratchhome.h"

#include <QDir>
#include <QFile>

namespace {

constexpr QFile::Permissions kAnybody = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                        QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                        QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;

QString folderForAnybody(const QTemporaryDir &dir, const QString &name)
{
    const QString path = dir.filePath(name);
    QDir().mkpath(path);
    QFile::setPermissions(path, kAnybody);
    return path;
}

} // namespace

ScratchHome::ScratchHome() : m_data(qgetenv("XDG_DATA_HOME")), m_config(qgetenv("XDG_CONFIG_HOME"))
{
    // The temporary folder is created owner-only, so it too must be opened before another user can
    // reach the subfolders.
    QFile::setPermissions(m_dir.path(), kAnybody);
    qputenv("XDG_DATA_HOME", folderForAnybody(m_dir, QStringLiteral("data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", folderForAnybody(m_dir, QStringLiteral("config")).toUtf8());
}

ScratchHome::~ScratchHome()
{
    qputenv("XDG_DATA_HOME", m_data);
    qputenv("XDG_CONFIG_HOME", m_config);
}
