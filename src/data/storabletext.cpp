#include "storabletext.h"

#include "datafile.h"
#include "win1250.h"

QString storableTextProblem(const QString &text)
{
    // By code point, so a character outside the basic plane is named whole.
    for (char32_t u : text.toUcs4()) {
        if (u == 0 || u > 0xFFFF || !Win1250::canEncode(QChar(char16_t(u))))
            return QStringLiteral("Znak „%1“ ne može se spremiti u datoteku s podacima.")
                .arg(QString::fromUcs4(&u, 1));
    }
    for (const QByteArray &name : dataFileElementNames()) {
        const QString open = QLatin1Char('<') + QString::fromLatin1(name) + QLatin1Char('>');
        const QString close = QLatin1String("</") + QString::fromLatin1(name) + QLatin1Char('>');
        for (const QString &tag : {open, close})
            if (text.contains(tag))
                return QStringLiteral("Oznaka %1 ne može se spremiti u datoteku s podacima.").arg(tag);
    }
    return {};
}
