#pragma once

#include "speech/SpeechEngine.h"

#include <memory>

// Where spoken words are heard. play() may take as long as the sound lasts, so callers run it
// off the window's thread.
class AudioOutput
{
public:
    virtual ~AudioOutput() = default;
    // Plays the audio to its end; throws SpeechError when it cannot be heard (no sound device,
    // the device refusing the format).
    virtual void play(const SpokenAudio& audio) = 0;
};

// The system's default sound device, through PulseAudio or ALSA, whichever answers. The device
// is opened for each word and closed after it, so that the editor holds no device while silent.
std::unique_ptr<AudioOutput> systemAudioOutput();
