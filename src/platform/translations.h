#pragma once

#include <QLocale>

class QTranslator;

// Qt's own texts (the file and print dialogs, the context menus of edit
// fields, the standard buttons) in the user's language, from the
// translations the system ships with Qt. Returns the installed translator,
// owned by the application, or null when there is none for that language.
QTranslator *installQtTranslations(const QLocale &locale = QLocale());
