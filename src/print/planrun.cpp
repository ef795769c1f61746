/*
 * Maps each page of a run to a topic and one of its sheets, and paints it. The constructor counts
 * every topic's sheets once into m_firstPage, shaping a topic only when the painter cannot tell at
 * a glance that it fits on one sheet. place() searches that table, and paint() draws with text
 * shaped ahead or with the one topic text that shaped() keeps.
 */
#include "planrun.h"

#include "data/records.h"
#include "planpage.h"
#include "plantopictext.h"

#include <algorithm>

PlanRunPages::PlanRunPages(std::shared_ptr<const std::vector<tema>> topics, const PlanPageTexts &texts)
    : m_topics(std::move(topics)), m_painter(std::make_unique<PlanPagePainter>(texts))
{
    m_firstPage.reserve(m_topics->size() + 1);
    int pages = 0;
    for (int t = 0; t < int(m_topics->size()); ++t) {
        m_firstPage.push_back(pages);
        const tema &topic = (*m_topics)[size_t(t)];
        // Shaping here to count also leaves the topic cached, so painting its first sheet may
        // reuse it.
        pages += m_painter->surelyFits(topic) ? 1 : m_painter->sheetCount(*shaped(t));
    }
    m_firstPage.push_back(pages);
}

PlanRunPages::~PlanRunPages() = default;

PlanRunPages::Place PlanRunPages::place(int index) const
{
    // The last topic whose first page is at or before the index.
    const auto after = std::upper_bound(m_firstPage.begin(), m_firstPage.end() - 1, index);
    // With m_firstPage {0, 1, 3, 4}, index 2 finds 3 at position 2, so topic 1, sheet 2 - 1 = 1;
    // the final total is left out of the search.
    const int topic = int(after - m_firstPage.begin()) - 1;
    return {topic, index - m_firstPage[size_t(topic)]};
}

std::shared_ptr<const PlanTopicText> PlanRunPages::shaped(int topic)
{
    // Only the last shaped topic is kept, so consecutive sheets of one topic shape it once.
    if (topic != m_shapedTopic) {
        m_shaped = PlanTopicText::shape((*m_topics)[size_t(topic)]);
        m_shapedTopic = topic;
    }
    return m_shaped;
}

void PlanRunPages::paint(QPainter &page, int index, const std::shared_ptr<const PlanTopicText> &text)
{
    if (index < 0 || index >= pageCount())
        return;
    const Place at = place(index);
    const std::shared_ptr<const PlanTopicText> own = text ? text : shaped(at.topic);
    m_painter->paint(page, (*m_topics)[size_t(at.topic)], at.sheet, own.get());
}
