/*
 * Makes a folder read and search only for everyone. When running as root, it also moves the
 * effective user away from root, and the destructor reverses both.
 */
#include "support/readonlyfolder.h"

#include <QFile>

#include <unistd.h>

ReadOnlyFolder::ReadOnlyFolder(const QString &folder) : m_folder(folder)
{
    QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                                        QFile::ReadOther | QFile::ExeOther);
    if (::geteuid() == 0 && ::seteuid(65534) == 0)
        m_wasRoot = true;
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    // Root comes back first, so the mode can be changed again.
    if (m_wasRoot && ::seteuid(0) != 0)
        qFatal("cannot become root again");
    QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
