/*
 * Builds a plan's XML text with CRLF line breaks: one RAZRED per class name, one TEMA per (class,
 * title) pair carrying the subject and fixed values elsewhere, then the subject once more after
 * the list.
 */
#include "support/planfile.h"

QByteArray planFile(const QList<QByteArray> &classes, const QList<std::pair<QByteArray, QByteArray>> &topics,
                    const QByteArray &subject)
{
    QByteArray out = "<RAZREDI>\r\n";
    for (const QByteArray &c : classes)
        out += "<RAZRED><NAZIV>" + c + "</NAZIV></RAZRED>\r\n";
    out += "</RAZREDI>\r\n<TEME>\r\n";
    // For example, topics {("5.a", "Voda")} give exactly one TEMA element with RAZRED 5.a and
    // NAZIV Voda.
    for (const auto &[cls, title] : topics)
        out += "<TEMA><RAZRED>" + cls + "</RAZRED><PREDMET>" + subject + "</PREDMET><NAZIV>" + title +
               "</NAZIV><MJESEC>9</MJESEC><GODINA>2008</GODINA><KEYWORDS>a\r\nb\r\n</KEYWORDS>"
               "<AKTIVNOSTI></AKTIVNOSTI><KORELACIJA></KORELACIJA><CJELINA></CJELINA>"
               "<BRSATI>2</BRSATI></TEMA>\r\n";
    out += "</TEME>\r\n<PREDMET>" + subject +
           "</PREDMET>\r\n<PSETTINGS>0</PSETTINGS>\r\n"
           "<UCITELJ></UCITELJ>\r\n<PODNASLOV></PODNASLOV>\r\n";
    return out;
}
