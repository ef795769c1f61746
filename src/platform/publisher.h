#pragma once

#include <QString>

// The program's publisher, named on every printed page and linked from the
// main window. UTF-8; the web address is given without its scheme, as it is
// shown.
inline constexpr char kPublisherName[] = "Brezovac Učila d.o.o.";
inline constexpr char kPublisherBusiness[] = "školski programi i učila";
inline constexpr char kPublisherTown[] = "Koprivnica";
inline constexpr char kPublisherUrl[] = "www.brezovac-ucila.example";

// The one-line credit at the foot of every plan page.
inline QString publisherCreditLine()
{
    return QString::fromUtf8(kPublisherName) + QStringLiteral(", ") + QString::fromUtf8(kPublisherBusiness) +
           QStringLiteral(", ") + QString::fromUtf8(kPublisherTown) + QStringLiteral(" - ") +
           QString::fromUtf8(kPublisherUrl);
}
