#pragma once

#include "collections.h"
#include "incoming.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <vector>

// Copying topics into classes in one step, the classes made where missing.
// Carrying plans into the next school year and taking topics from another
// plan file both come down to this.

// Whether a topic's class name and a class name match as the topic list
// matches them: ASCII a to z without regard to case, every other byte as it is.
bool sameClassName(QByteArrayView a, QByteArrayView b);

struct TopicCopy
{
    const tema *source = nullptr; // not changed; may belong to another file
    QByteArray target;            // the class name the user chose
};

struct CopyPlan
{
    // Every class the step copies into, in the order missing ones are made;
    // a class may receive no copies and is still made.
    QList<QByteArray> targets;
    // In the order the copies are appended to the topics.
    std::vector<TopicCopy> copies;
    bool raiseYear = false;
};

// Where the copies of a plan land. A chosen name that matches an existing
// class (as the topic list matches) is that class, and the copies take its
// name exactly, so that moving and copying them later finds them; so is a
// name matching a target made earlier in the same step.
struct CopyTarget
{
    QByteArray name;
    bool isNew = false;
    qsizetype topics = 0;
};
QList<CopyTarget> copyTargets(const RazredList &razredi, const CopyPlan &plan);

// The same, with the entry of `targets` that each of the plan's targets and
// each of its copies goes to.
struct CopyRouting
{
    QList<CopyTarget> targets;
    std::vector<qsizetype> ofTarget; // one per plan.targets
    std::vector<qsizetype> ofCopy;   // one per plan.copies
};
CopyRouting routeCopyPlan(const RazredList &razredi, const CopyPlan &plan);

// Which of the plan's copies already exist in the class they go to: a topic
// that class's list shows with the same title and month (years aside, so a
// topic carried into next year counts too).
std::vector<bool> existingCopies(const RazredList &razredi, const TemaList &teme, const CopyPlan &plan);
// The plan without the copies marked.
CopyPlan withoutCopies(const CopyPlan &plan, const std::vector<bool> &left);

// What a step leaves out, and why, in the user's words.
struct LeftOut
{
    QString what; // "razred „7.c“", "tema „Biljke“"
    QString reason;
};
// The plan without what may not be copied (see incoming.h): topics with a
// value the rule refuses, and classes whose name, as the copies would carry
// it, the rule refuses, together with every copy into them. What is left
// out is added to `leftOut`, classes first.
CopyPlan screenCopyPlan(const RazredList &razredi, const CopyPlan &plan, ValueSource source,
                        QList<LeftOut> *leftOut);

// What a step added, in the order it was added: classes at the end of the
// class list, copies at the end of the topics. `targets` holds the class
// of every entry of copyTargets(), in that order.
struct CopyResult
{
    std::vector<razred *> addedClasses;
    std::vector<tema *> addedTopics;
    std::vector<razred *> targets;
};

// Each copy is DuplicateTema of its source into its target's name, its year
// raised by one when the plan asks for it; titles stay as they are.
CopyResult applyCopyPlan(RazredList &razredi, TemaList &teme, const CopyPlan &plan);
