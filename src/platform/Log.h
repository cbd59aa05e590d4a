#pragma once
// The platform's own logging category, apart from the game's (core/Log.h), since platform/
// knows nothing of the game: QT_LOGGING_RULES="vesperine.platform=false" quiets it.
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(logPlatform) // vesperine.platform: devices, links, files, network
