#pragma once
// Whether sound can be heard on this machine, and how long a sound file lasts without playing it.
//
// GStreamer fails an audio-only file at once when no audio device exists, so every player here
// attaches a QAudioOutput only when hasAudioOutput() says so and otherwise lets the clock end a
// sound after its length, read from the file itself.
#include <QString>
#include <optional>

namespace media {

// True when the system lists at least one audio output (asked once, then remembered).
bool hasAudioOutput();
// Tests force the answer (nullopt: ask the system again).
void setAudioOutputOverride(std::optional<bool> available);

// The playing time of an MP3 (MPEG audio frames, an ID3v2 tag skipped) or a PCM WAV file in
// milliseconds; -1 when the file cannot be read or is neither. The answer for a path is kept
// while the file's size and time of change stay the same.
qint64 soundDurationMs(const QString& path);

} // namespace media
