#pragma once
// One logging category per subsystem, so that QT_LOGGING_RULES can quiet or select them
// (e.g. QT_LOGGING_RULES="vesperine.story.warning=false"). The run's trace is separate.
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(logApp)      // vesperine.app: the hub, start-up, navigation, storage
Q_DECLARE_LOGGING_CATEGORY(logAssets)   // vesperine.assets: pictures, atlases
Q_DECLARE_LOGGING_CATEGORY(logBoard)    // vesperine.board: the puzzle board
Q_DECLARE_LOGGING_CATEGORY(logData)     // vesperine.data: the database, content updates, the server client
Q_DECLARE_LOGGING_CATEGORY(logMedia)    // vesperine.media: downloads, players, galleries, cards
Q_DECLARE_LOGGING_CATEGORY(logFrame)    // vesperine.frame: pages, backgrounds, themes
Q_DECLARE_LOGGING_CATEGORY(logStory)    // vesperine.story: nodes, chat types
Q_DECLARE_LOGGING_CATEGORY(logChat)     // vesperine.chat: the chat and its entries
Q_DECLARE_LOGGING_CATEGORY(logMinigame) // vesperine.minigame: categories, levels, the page
Q_DECLARE_LOGGING_CATEGORY(logApps)     // vesperine.apps: the phone's own apps
