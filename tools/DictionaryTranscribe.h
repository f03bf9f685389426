#pragma once

#include <QString>
#include <functional>

struct TranscribeOptions {
    // Every word, not only those without a transcription.
    bool all = false;
    // Told the share of the work done, in steps of 10 percent, when there are enough words for
    // a user to wonder whether anything is happening.
    std::function<void(int percent)> progress;
};

struct TranscribeCounts {
    qint64 transcribed = 0; // rows given a transcription
    qint64 withoutOne = 0;  // words the engine has none for (blank, not Latin), left as they were
    qint64 cut = 0;         // transcriptions shortened to the column's width
};

// Gives the words of the dictionary at path the transcription that transcribe returns for the
// English word (empty: none, the row stays as it is), cut to the column's width as an import
// cuts it. Only the words without a transcription, or all of them with options.all. One
// transaction: a failure of the dictionary or of transcribe (which may throw) leaves every row
// as it was. Throws VocabError.
TranscribeCounts transcribeDictionary(const QString& path,
                                      const std::function<QString(const QString&)>& transcribe,
                                      const TranscribeOptions& options = {});
