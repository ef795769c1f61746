#pragma once

#include <QString>

// What a refusal of the print spooler means, said in Croatian: `status` is
// the spooler's status code (an IPP status), `words` its own message and
// `printerReasons` the printer's state reasons at that moment (space- or
// comma-separated keywords, as the spooler lists them). The common
// refusals are explained; for the rest the spooler's own words follow
// "Sustav za ispis javlja:".
QString spoolerRefusal(int status, const QString &words, const QString &printerReasons);
