#pragma once

#include <QByteArray>

// The topic list takes a topic to belong to a class when the two names are
// equal after upper-casing the ASCII letters a to z; every other byte, the
// Croatian letters included, keeps its case. Views that group topics by class
// use the same key, so they never disagree with the list.
QByteArray classKey(const QByteArray &naziv);
