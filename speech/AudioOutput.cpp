/*
 * Plays synthesized speech on the system sound device through pcaudiolib. Each play() creates a
 * device object, opens it for mono signed 16-bit little-endian samples at the audio's rate, writes
 * every sample and drains, while scope guards undo each step that succeeded even when a later one
 * throws.
 */
#include "speech/AudioOutput.h"

#include "speech/SpeechError.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <pcaudiolib/audio.h>

namespace
{

class DeviceOutput : public AudioOutput
{
public:
    void play(const SpokenAudio& audio) override
    {
        // Empty audio returns before any device is made, so silence never fails for want of a
        // device.
        if (audio.samples.empty())
            return;
        audio_object* device = create_audio_device_object(nullptr, "wordbench", "Pronunciation");
        if (!device)
            throw SpeechError(
                QCoreApplication::translate("Speech", "No sound device to speak on."));
        const auto destroy = qScopeGuard([device] { audio_object_destroy(device); });
        if (const int error =
                audio_object_open(device, AUDIO_OBJECT_FORMAT_S16LE, uint32_t(audio.sampleRate), 1))
            throw failure(device, error);
        // Armed only once open succeeded, and unwound before the destroy guard, so the device is
        // closed before it is destroyed.
        const auto close = qScopeGuard([device] { audio_object_close(device); });
        if (const int error = audio_object_write(device, audio.samples.data(),
                                                 audio.samples.size() * sizeof(qint16)))
            throw failure(device, error);
        // Drain waits until everything written has been played, so play() lasts as long as the
        // sound.
        if (const int error = audio_object_drain(device))
            throw failure(device, error);
    }

private:
    static SpeechError failure(audio_object* device, int error)
    {
        return SpeechError(QCoreApplication::translate("Speech", "No sound device to speak on: %1")
                               .arg(QString::fromLocal8Bit(audio_object_strerror(device, error))));
    }
};

} // namespace

std::unique_ptr<AudioOutput> systemAudioOutput()
{
    return std::make_unique<DeviceOutput>();
}
