#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <optional>

// Both kinds of source are UTF-8 text; anything else is refused instead of being imported as
// replacement characters.
inline std::optional<QString> decodeUtf8(QByteArrayView bytes)
{
    // A byte order mark inside the text is kept as it is: only the caller knows whether the
    // bytes are the start of a file.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless |
                                                     QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}
