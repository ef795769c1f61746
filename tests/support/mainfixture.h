#pragma once

#include "main/main.h"

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class Node;
class NodeList;
struct tema;

// A real main window in a temporary data folder, with fake printers and
// recorded message boxes, as a test drives it.
class MainFixture
{
public:
    explicit MainFixture(const QStringList &printers = {QStringLiteral("Ured"), QStringLiteral("Zbornica")},
                         int defaultPrinter = 1);
    ~MainFixture();

    QString folder() const { return m_dir.path(); }
    QString dataPath() const;
    void writeData(const QByteArray &bytes) const;
    QByteArray readData() const;

    // Creates and shows the window (which reads data.xml), as a new run
    // would: the printer object starts again at the default printer.
    TMainForm *start();
    // Closes and destroys the window (which writes data.xml).
    void stop();
    // stop() then start(): a new run over the same folder.
    TMainForm *restart();

    TMainForm *form() const { return m_form.get(); }
    // The next start() opens the plan read-only, as when another copy holds it.
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }

private:
    QTemporaryDir m_dir;
    QStringList m_printers;
    int m_defaultPrinter;
    bool m_readOnly = false;
    std::unique_ptr<TMainForm> m_form;
};

// Row helpers for list assertions.
QStringList rowTexts(NodeList *list, int column = 0);
int rowOf(NodeList *list, Node node);
// A list's rows, "|" between them: "[text]" when selected, "text*" when
// focused.
QString markedRows(NodeList *list);
// The topics tab as the teacher sees it: the chosen class, ":", the topic
// list's marked rows.
QString shownTopics(TMainForm *form);
// The topic the property grid shows, if any.
tema *gridTopic(TMainForm *form);
