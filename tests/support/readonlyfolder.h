#pragma once

#include <QString>

// While this lives, the folder cannot be written by this process: its mode
// says so, and root, who writes anyway, becomes nobody meanwhile (for every
// thread).
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const QString &folder);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

private:
    QString m_folder;
    bool m_wasRoot = false;
};
