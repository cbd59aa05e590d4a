#pragma once
// The profile's lowest block: a title, the input rows for status, favourite film and favourite
// music, and the mood row. Each submitted text is stored at once in its story variable; a
// stored status also dispatches "statusHasChanged" for the profile's status line.
#include "core/MainView.h"

class UserProfileInfo;
class UserProfileMood;

class UserprofileStatusEdit : public MainView {
public:
    static inline const QString STATUS_CHANGED = QStringLiteral("statusHasChanged");

    UserprofileStatusEdit();

    UserProfileInfo* statusRow() const { return rows_[0]; }
    UserProfileInfo* filmRow() const { return rows_[1]; }
    UserProfileInfo* musicRow() const { return rows_[2]; }
    UserProfileMood* moodRow() const { return mood_; }

private:
    void build();
    void store(const QString& variableName, const QString& value);

    UserProfileInfo* rows_[3] = {nullptr, nullptr, nullptr};
    UserProfileMood* mood_ = nullptr;
};
