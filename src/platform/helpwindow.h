#pragma once

#include <QList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QTextBrowser;
class QToolButton;

// The program's guide: a contents list of its parts beside the text, and a
// search field that marks every place the text holds the words typed and
// moves between them. The text is one HTML page from the resources; its parts
// begin with second-level headings that carry an anchor (their topic).
class HelpWindow : public QWidget
{
    Q_OBJECT
public:
    explicit HelpWindow(QWidget *parent = nullptr);

    // Shows the part of the guide named `topic` (an unknown one: the start).
    void showTopic(const QString &topic);
    // The part chosen in the contents list, which follows the text.
    QString currentTopic() const;
    // Whether the heading of the part is in view.
    bool topicInView(const QString &topic) const;
    // Where the text holds the search field's words, in the text's order,
    // and which of them is the current one (-1: none).
    int hitCount() const { return int(m_hits.size()); }
    int currentHit() const { return m_current; }

    QLineEdit *Trazi = nullptr;
    QToolButton *Prethodni = nullptr;
    QToolButton *Sljedeci = nullptr;
    QLabel *Pogodci = nullptr;
    QListWidget *Sadrzaj = nullptr;
    QTextBrowser *Vodic = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Section
    {
        QString topic;
        int position = 0; // where its heading begins in the text
    };
    void readSections();
    // Pictures wider than the text shrink to its width, so the text never
    // needs scrolling sideways.
    void readPictures();
    void fitPictures();
    int headingTop(int section) const;
    void followScroll();
    void search();
    void moveHit(int step);
    void markHits();

    QList<Section> m_sections;
    struct Picture
    {
        int position = 0;
        QSizeF size; // as the page gives it
    };
    QList<Picture> m_pictures;
    int m_fittedTo = -1;
    QString m_shown;               // the part last asked for
    QList<QPair<int, int>> m_hits; // start and length
    int m_current = -1;
};
