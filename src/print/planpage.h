#pragma once

#include "publisher.h"

#include <QString>

class QPainter;
struct tema;

// What a plan page shows besides its topic. Taken once when a run starts, so
// every page of the run shows the same.
struct PlanPageTexts
{
    QString teacher;  // Ucitelj
    QString subtitle; // Podnaslov
    QString credit = publisherCreditLine();
};

// The monthly plan page of one topic: header, table and footer, painted on
// any painter whose coordinates are the page in hundredths of a millimetre
// from the sheet's top-left corner. The topic is only read. Preview pages,
// thumbnails, print jobs and PDF files all come from here.
void paintPlanPage(QPainter &page, const tema &topic, const PlanPageTexts &texts);

// The three zones of the page, in the order paintPlanPage draws them; each
// sets every font and pen it uses.
void DrawPlanHeader(QPainter &page, const PlanPageTexts &texts);
void DrawPlanBody(QPainter &page, const tema &Topic);
void DrawPlanFooter(QPainter &page, const PlanPageTexts &texts);

// Draws Text with its top-left corner at Y, centred between X1 and X2 in the
// canvas' current font.
void TextOutCentered(QPainter *Canvas, int X1, int X2, int Y, const QString &Text);
// Where TextOutCentered puts a text `width` wide: halves truncate toward zero.
int CenteredTextX(int X1, int X2, int width);
