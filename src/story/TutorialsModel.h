#pragma once
// The tutorial states in memory, loaded from `tutorials` (newest id first).
#include "data/MainModel.h"
#include "story/Tutorial.h"

#include <QList>
#include <QVariantMap>

class TutorialsModel : public MainModel {
public:
    TutorialsModel();

    const QList<Tutorial>& tutorials() const { return tutorials_; }
    // Replaces the records in memory, the table stays as it is (a test's story).
    void replaceTutorials(QList<Tutorial> tutorials) { tutorials_ = std::move(tutorials); }

    // The status of the first tutorial of that kind; 0 when there is none.
    int getStatusByKind(const QString& kind) const;
    // The model's own record, which callers change in place; null when there is none.
    Tutorial* getTutorialByKind(const QString& kind);
    // Writes the given columns (`kind`, `status`) into the record's row; the record in memory
    // stays as it is. Other column names are refused.
    void saveTutorial(const Tutorial& tutorial, const QVariantMap& columns);
    // A tutorial of that kind still waiting (status 0) is marked shown (1) and saved; true only
    // then, so its caller shows it once.
    bool markShown(const QString& kind);

private:
    QList<Tutorial> tutorials_;
};
