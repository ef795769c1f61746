#pragma once

#include <QByteArray>
#include <QList>
#include <utility>

// Builds a data file the way the program writes it, from class names and
// (class, title) pairs; the other fields take plain values.
QByteArray planFile(const QList<QByteArray> &classes, const QList<std::pair<QByteArray, QByteArray>> &topics,
                    const QByteArray &subject = "Priroda");
