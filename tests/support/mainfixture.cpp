/*
 * Drives the real main window over a temporary data folder. The fixture installs font
 * substitutions and records Boxes for its whole life. start() builds and shows a TMainForm on that
 * folder with fake printers, and stop() closes and destroys it, so restart() is a new run over the
 * same data.xml. The free functions turn list contents into strings for assertions.
 */
#include "support/mainfixture.h"

#include "platform/boxes.h"
#include "platform/fonts.h"
#include "platform/nodelist.h"
#include "platform/printerobject.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTest>

MainFixture::MainFixture(const QStringList &printers, int defaultPrinter)
    : m_printers(printers), m_defaultPrinter(defaultPrinter)
{
    installFontSubstitutions();
    Boxes::setRecording(true);
    Boxes::takeShown();
}

MainFixture::~MainFixture()
{
    // The form goes before recording is switched off, so boxes shown while it is torn down are
    // still recorded.
    m_form.reset();
    Boxes::setRecording(false);
}

QString MainFixture::dataPath() const
{
    return QDir(m_dir.path()).filePath(QStringLiteral("data.xml"));
}

void MainFixture::writeData(const QByteArray &bytes) const
{
    QFile f(dataPath());
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write fixture data");
    f.write(bytes);
}

QByteArray MainFixture::readData() const
{
    QFile f(dataPath());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

TMainForm *MainFixture::start()
{
    // Set before the form is built, so the new form finds the fake printers.
    Printers::setFakePrinters(m_printers, m_defaultPrinter);
    // A second start() without stop() replaces, and so destroys, the previous form.
    m_form = std::make_unique<TMainForm>();
    m_form->setDataFolder(m_dir.path());
    if (m_readOnly)
        m_form->setReadOnly();
    m_form->show();
    if (!QTest::qWaitForWindowExposed(m_form.get()))
        qWarning("main window not exposed");
    return m_form.get();
}

void MainFixture::stop()
{
    if (!m_form)
        return;
    m_form->close();
    m_form.reset();
}

TMainForm *MainFixture::restart()
{
    stop();
    return start();
}

QStringList rowTexts(NodeList *list, int column)
{
    QStringList texts;
    // Only root nodes are read, rows 0 to rootNodeCount() - 1.
    for (int i = 0; i < list->rootNodeCount(); ++i)
        texts << list->model()->index(i, column).data().toString();
    return texts;
}

int rowOf(NodeList *list, Node node)
{
    return list->indexOf(node);
}

QString markedRows(NodeList *list)
{
    QStringList rows;
    for (Node node = list->firstNode(); node; node = list->nextNode(node)) {
        QString text = list->model()->index(list->indexOf(node), list->mainColumn()).data().toString();
        if (list->isSelected(node))
            text = u'[' + text + u']';
        // A node both selected and focused reads "[text]*", since the brackets are added before
        // the star.
        if (list->focusedNode() == node)
            text += u'*';
        rows << text;
    }
    return rows.join(u'|');
}

QString shownTopics(TMainForm *form)
{
    return form->RazrediFilter->currentText() + u':' + markedRows(form->TemeTree);
}

tema *gridTopic(TMainForm *form)
{
    NodeData *data = form->TemaTree->nodeData(form->TemaTree->firstNode());
    return data ? static_cast<tema *>(data->Item) : nullptr;
}
