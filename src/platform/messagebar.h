#pragma once

#include <QFrame>
#include <QString>

#include <functional>

class QHBoxLayout;
class QLabel;
class QPushButton;

// A strip inside a window that tells of something without interrupting:
// showing it never takes the focus (an editor open elsewhere keeps what is
// being typed into it), and its buttons are reached by Tab or the mouse.
// It stays until the window changes or clears it.
class MessageBar : public QFrame
{
    Q_OBJECT
public:
    enum class Kind { Information, Warning, Error };

    explicit MessageBar(QWidget *parent = nullptr);

    // Replaces what the bar says and its buttons, and shows it. The text is
    // plain (it names the user's own files).
    void say(Kind kind, const QString &text);
    // A button at the end of the bar; `objectName` names it for tests and,
    // with its caption, for screen readers.
    QPushButton *addButton(const char *objectName, const QString &caption, std::function<void()> pressed);
    // A small button that hides the bar.
    void addCloseButton();
    // Hides the bar and drops its buttons.
    void clear();

    Kind kind() const { return m_kind; }
    QString text() const;

private:
    void removeButtons();

    QLabel *m_icon;
    QLabel *m_text;
    QHBoxLayout *m_buttons;
    Kind m_kind = Kind::Information;
};
