#pragma once

#include "platform/speller.h"

#include <QTest>

// The Croatian dictionary, read beside the window at start. Tests of
// spelling need it; where it is not installed they skip, but under CI
// (which installs it) they fail.
inline bool dictionaryReady()
{
    Speller *speller = Speller::instance();
    if (!speller->hasDictionary() && !speller->isLoading())
        speller->loadDictionary(Speller::systemDictionary());
    (void)QTest::qWaitFor([speller]() { return !speller->isLoading(); }, 20000);
    return speller->hasDictionary();
}

#define REQUIRE_DICTIONARY()                                                                                 \
    do {                                                                                                     \
        if (!dictionaryReady()) {                                                                            \
            if (qEnvironmentVariableIsSet("CI"))                                                             \
                QFAIL("the Croatian dictionary (hunspell-hr) is not installed");                             \
            QSKIP("the Croatian dictionary (hunspell-hr) is not installed");                                 \
        }                                                                                                    \
    } while (false)
