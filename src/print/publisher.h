#pragma once

#include <QString>

// The program's publisher, named on every printed page and linked from the
// main window.
inline const QString kPublisherName = QStringLiteral("Brezovac Učila d.o.o.");
inline const QString kPublisherBusiness = QStringLiteral("školski programi i učila");
inline const QString kPublisherTown = QStringLiteral("Koprivnica");
inline const QString kPublisherUrl = QStringLiteral("https://www.brezovac-ucila.example/");
inline const QString kPublisherUrlText = QStringLiteral("www.brezovac-ucila.example");

// The one-line credit at the foot of every plan page.
inline QString publisherCreditLine()
{
    return kPublisherName + QStringLiteral(", ") + kPublisherBusiness + QStringLiteral(", ") + kPublisherTown +
           QStringLiteral(" - ") + kPublisherUrlText;
}
