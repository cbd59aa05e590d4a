#pragma once
// What the loading view's error panel reports.
enum class LoadingErrorKind {
    Update,            // an update step failed: support and skip; the line shows the app id
    StorageUnwritable, // the storage cannot be written; the line shows the folder
    SaveDamaged,       // the saved game is damaged and was set aside; the line shows where
    GameFilesMissing,  // the shipped database is missing; the line shows where it belongs
};
