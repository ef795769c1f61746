#pragma once

#include <QSaveFile>
#include <QString>

// A file that is written whole or not at all. The new content goes to a
// file beside the old one, which it replaces only once every byte is on
// disk; when anything fails the old file stays as it was, and reason() says
// why in the user's words.
//
// QSaveFile alone is not enough: Qt 6.4's commit() replaces the file even
// when the bytes it still held in its buffer could not be written (a full
// disk leaves an empty or cut file in place of the old one), so the last
// flush is checked here before the rename.
class WholeFile : public QSaveFile
{
public:
    explicit WholeFile(const QString &fileName);

    // Opens the new file for writing; false when it cannot be made there.
    bool openForWriting();
    // Replaces the file with everything written; false, and the old file
    // untouched, when any write failed or the replacement did.
    bool finish();
    // Why openForWriting() or finish() failed, a sentence part in Croatian.
    QString reason() const;
    // "The file ... could not be written: <reason>", and when a file of that
    // name was there, that it stays as it was.
    QString failureMessage() const;

protected:
    qint64 writeData(const char *data, qint64 len) override;

private:
    void noteFailure(int errorNumber);

    bool m_existed = false;
    int m_errno = 0;
    bool m_failed = false;
};
