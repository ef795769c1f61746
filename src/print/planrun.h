#pragma once

#include <memory>
#include <vector>

class PlanPagePainter;
class PlanTopicText;
class QPainter;
struct PlanPageTexts;
struct tema;

// The pages of a run of plan pages (preview, print job, PDF file): the run's
// own copies of its topics, each on as many sheets as it takes, in order.
// The sheets are counted once, when the run starts; nearly every topic is
// told at a glance, only one that may not fit is laid out to count it. Used
// on the thread that paints.
class PlanRunPages
{
public:
    PlanRunPages(std::shared_ptr<const std::vector<tema>> topics, const PlanPageTexts &texts);
    ~PlanRunPages();
    PlanRunPages(const PlanRunPages &) = delete;
    PlanRunPages &operator=(const PlanRunPages &) = delete;

    const std::shared_ptr<const std::vector<tema>> &topics() const { return m_topics; }
    int pageCount() const { return m_firstPage.back(); }

    // Where page `index` (0-based) comes from: a topic, and which of its sheets.
    struct Place
    {
        int topic = 0;
        int sheet = 0;
    };
    Place place(int index) const;

    // Paints page `index`. `text` is its topic's own text, shaped ahead;
    // without it the run shapes it, and keeps it for the topic's next sheets.
    void paint(QPainter &page, int index, const std::shared_ptr<const PlanTopicText> &text = {});

private:
    std::shared_ptr<const PlanTopicText> shaped(int topic);

    std::shared_ptr<const std::vector<tema>> m_topics;
    std::unique_ptr<PlanPagePainter> m_painter;
    std::vector<int> m_firstPage; // of each topic, then the run's page count
    int m_shapedTopic = -1;
    std::shared_ptr<const PlanTopicText> m_shaped;
};
