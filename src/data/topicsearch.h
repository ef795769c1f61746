#pragma once

#include "collections.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <array>

// What the user typed into the search box, ready for matching topics.
//
// Letter case and the marks on letters are ignored: č ć → c, š → s, ž → z,
// so "cisc" finds "Čišćenje" and "dz" finds "džep"; lj, nj and dž are two
// letters each anyway. đ has no mark to drop and is written both as d and as
// dj: a d in the query finds đ, a dj finds đ, and an đ finds đ, d and dj.
// The query is trimmed. A match never runs across a line break.
class TopicQuery
{
public:
    explicit TopicQuery(const QString &text);

    bool isEmpty() const { return m_folded.isEmpty(); }
    // The title, key terms, activities, correlation, units or hours hold it.
    bool matches(const tema &topic) const;
    // One text as the records hold it (Windows-1250).
    bool matchesText(QByteArrayView text) const;

private:
    QByteArray m_folded;
    // The query holds a character no topic can hold.
    bool m_impossible = false;
    // Bytes of the text at which a match may begin.
    std::array<bool, 256> m_canStart{};
};

// Every topic that matches, the topics of each class together in the order of
// Razredi (a class listing the same topics as an earlier one counting as that
// one), each class's in the order of Teme; topics of no class come last.
QList<tema *> findTopics(const RazredList &razredi, const TemaList &teme, const TopicQuery &query);
