#include "speech/Pronouncer.h"

#include "speech/SpeechError.h"

Pronouncer::Pronouncer(std::unique_ptr<AudioOutput> output, const QString& dataPath,
                       QObject* parent)
    : QObject(parent), m_engine(dataPath), m_output(std::move(output))
{
    m_player.setMaxThreadCount(1);
    m_player.setObjectName(QStringLiteral("Pronouncer"));
}

Pronouncer::~Pronouncer()
{
    m_player.clear();
    m_player.waitForDone();
}

QString Pronouncer::transcription(const QString& text)
{
    try {
        return m_engine.transcription(text);
    } catch (const SpeechError& error) {
        report(error.text());
        return QString();
    }
}

void Pronouncer::speak(const QString& text)
{
    if (text.trimmed().isEmpty())
        return;
    auto audio = std::make_shared<SpokenAudio>();
    try {
        *audio = m_engine.synthesize(text);
    } catch (const SpeechError& error) {
        report(error.text());
        return;
    }
    // A word still waiting is stale by now; the one playing plays to its end.
    m_player.clear();
    m_player.start([this, audio] {
        try {
            m_output->play(*audio);
        } catch (const SpeechError& error) {
            QMetaObject::invokeMethod(
                this, [this, text = error.text()] { report(text); }, Qt::QueuedConnection);
        }
    });
}

void Pronouncer::waitUntilSilent()
{
    m_player.waitForDone();
}

void Pronouncer::report(const QString& text)
{
    if (m_reported.contains(text))
        return;
    m_reported.insert(text);
    Q_EMIT problem(text);
}
