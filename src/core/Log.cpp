/*
 * Defines each logging category that the header declares, once for the whole program; the quoted
 * text is the name that the logging rules match.
 */
#include "core/Log.h"

Q_LOGGING_CATEGORY(logApp, "vesperine.app")
Q_LOGGING_CATEGORY(logAssets, "vesperine.assets")
Q_LOGGING_CATEGORY(logBoard, "vesperine.board")
Q_LOGGING_CATEGORY(logData, "vesperine.data")
Q_LOGGING_CATEGORY(logFrame, "vesperine.frame")
Q_LOGGING_CATEGORY(logMedia, "vesperine.media")
Q_LOGGING_CATEGORY(logStory, "vesperine.story")
Q_LOGGING_CATEGORY(logChat, "vesperine.chat")
Q_LOGGING_CATEGORY(logMinigame, "vesperine.minigame")
Q_LOGGING_CATEGORY(logApps, "vesperine.apps")
