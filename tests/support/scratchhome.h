#pragma once

#include <QByteArray>
#include <QTemporaryDir>

// While this lives, the user's data and config folders are fresh ones that
// anybody may write, so that what the program keeps there (emergency
// copies, preferences) can be read back, also after a ReadOnlyFolder has
// made the test run as nobody.
class ScratchHome
{
public:
    ScratchHome();
    ~ScratchHome();
    ScratchHome(const ScratchHome &) = delete;
    ScratchHome &operator=(const ScratchHome &) = delete;

private:
    QTemporaryDir m_dir;
    QByteArray m_data;
    QByteArray m_config;
};
