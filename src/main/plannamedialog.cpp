/*
 * Builds the dialog that asks for a plan's name, either for a new plan or for renaming the open
 * one; only a new plan also gets the two choices of what it starts with. Each edit of the field
 * runs check(), which passes the trimmed name to the supplied problem function, shows its answer
 * under the field and enables OK only when that answer is empty.
 */
#include "plannamedialog.h"

#include "platform/controls.h"
#include "platform/help.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

PlanNameDialog::PlanNameDialog(Purpose purpose, const QString &name,
                               std::function<QString(const QString &)> problem, QWidget *parent)
    : QDialog(parent), m_problem(std::move(problem))
{
    // The purpose sets the title, the OK button's text, and whether the start choices are built at
    // all.
    const bool isNew = purpose == Purpose::New;
    setObjectName(QStringLiteral("PlanNameDialog"));
    setWindowTitle(isNew ? QStringLiteral("Novi plan") : QStringLiteral("Preimenuj plan"));
    Help::install(this, QStringLiteral("planovi"));
    auto *layout = new QVBoxLayout(this);

    auto *label = new QLabel(QStringLiteral("&Ime plana (npr. predmet):"), this);
    layout->addWidget(label);
    // The field starts with the given name, and selectAll() below makes the first keystroke
    // replace it.
    ImePlana = new QLineEdit(name, this);
    Controls::name(ImePlana, "ImePlana", QStringLiteral("Ime plana"));
    ImePlana->setMinimumWidth(320);
    label->setBuddy(ImePlana);
    layout->addWidget(ImePlana);
    ImePlanaNapomena = new QLabel(this);
    Controls::name(ImePlanaNapomena, "ImePlanaNapomena", QStringLiteral("Napomena uz ime"));
    ImePlanaNapomena->setTextFormat(Qt::PlainText);
    ImePlanaNapomena->setWordWrap(true);
    // Dark red window text sets the note apart as a warning.
    QPalette warning = ImePlanaNapomena->palette();
    warning.setColor(QPalette::WindowText, QColor(180, 0, 0));
    ImePlanaNapomena->setPalette(warning);
    layout->addWidget(ImePlanaNapomena);

    // When renaming, PrazanPlan and RazrediPlana stay null, and copyClasses() depends on that to
    // return false.
    if (isNew) {
        PrazanPlan = new QRadioButton(QStringLiteral("&Prazan plan"), this);
        Controls::name(PrazanPlan, "PrazanPlan", PrazanPlan->text().remove(QLatin1Char('&')));
        RazrediPlana = new QRadioButton(QStringLiteral("&Razredi ovog plana, bez tema"), this);
        Controls::name(RazrediPlana, "RazrediPlana", RazrediPlana->text().remove(QLatin1Char('&')));
        PrazanPlan->setChecked(true);
        layout->addWidget(PrazanPlan);
        layout->addWidget(RazrediPlana);
        auto *note = new QLabel(QStringLiteral("Učitelj, podnaslov i pisač prenose se iz ovog plana."), this);
        note->setWordWrap(true);
        layout->addWidget(note);
    }

    Gumbi = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    Controls::name(Gumbi, "Gumbi", QString());
    QPushButton *ok = Gumbi->button(QDialogButtonBox::Ok);
    ok->setText(isNew ? QStringLiteral("Napravi") : QStringLiteral("Preimenuj"));
    Controls::name(ok, "PlanNameOk", ok->text());
    QPushButton *cancel = Gumbi->button(QDialogButtonBox::Cancel);
    cancel->setText(QStringLiteral("Odustani"));
    Controls::name(cancel, "PlanNameCancel", cancel->text());
    layout->addWidget(Gumbi);
    connect(Gumbi, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Gumbi, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(ImePlana, &QLineEdit::textChanged, this, &PlanNameDialog::check);
    ImePlana->selectAll();
    // Run once here so that a given name that already has a problem starts with OK disabled and
    // its note shown.
    check();
}

QString PlanNameDialog::name() const
{
    // Trimmed, so "  Fizika " is both checked and returned as "Fizika".
    return ImePlana->text().trimmed();
}

bool PlanNameDialog::copyClasses() const
{
    // The null test covers the rename dialog, which has no such button.
    return RazrediPlana && RazrediPlana->isChecked();
}

void PlanNameDialog::check()
{
    // With no problem function, every name passes.
    const QString problem = m_problem ? m_problem(name()) : QString();
    // Nothing typed yet is not a fault to point at.
    ImePlanaNapomena->setText(ImePlana->text().isEmpty() ? QString() : problem);
    // OK follows the problem even when the note is hidden, so an empty field can stay
    // unconfirmable without a word.
    Gumbi->button(QDialogButtonBox::Ok)->setEnabled(problem.isEmpty());
}
