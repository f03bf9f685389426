#include "saver/RunMode.h"

#include "store/WordOrder.h"

RunMode chooseRunMode(const QStringList& arguments, bool canRun)
{
    const QString first = arguments.value(0);
    if (first.size() < 2)
        return canRun ? RunMode::FullScreen : RunMode::Nothing;
    const QChar switchChar = first[0];
    if (switchChar != QLatin1Char('/') && switchChar != QLatin1Char('-'))
        return RunMode::Nothing;
    // Only the letters a to z match in either case, so that no other alphabet's letter that
    // happens to have C, S or P as its capital chooses a mode.
    const QChar letter = upperAscii(first[1]);
    if (letter == QLatin1Char('C') && canRun)
        return RunMode::Configuration;
    if (letter == QLatin1Char('S') && canRun)
        return RunMode::FullScreen;
    if (letter == QLatin1Char('P'))
        return RunMode::Preview;
    return RunMode::Nothing;
}

quint64 previewHost(const QStringList& arguments)
{
    bool ok = false;
    const quint64 id = arguments.value(1).toULongLong(&ok, 10);
    return ok ? id : 0;
}

namespace
{

std::optional<quint64> windowId(const QString& text)
{
    bool ok = false;
    const quint64 id = text.trimmed().toULongLong(&ok, 0); // 0x... hex, else decimal
    return ok && id != 0 ? std::optional(id) : std::nullopt;
}

} // namespace

std::optional<BorrowedWindow> borrowedWindow(const QStringList& arguments,
                                             const QString& environmentWindow)
{
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("-window-id") || argument == QLatin1String("--window-id")) {
            const auto id = windowId(arguments.value(i + 1));
            return id ? std::optional(BorrowedWindow{false, *id}) : std::nullopt;
        }
    }
    // The daemon's variable counts only where no command line of our own asks for another mode.
    const bool root =
        arguments.contains(QLatin1String("-root")) || arguments.contains(QLatin1String("--root"));
    if (!root && !arguments.isEmpty())
        return std::nullopt;
    if (const auto id = windowId(environmentWindow))
        return BorrowedWindow{false, *id};
    return root ? std::optional(BorrowedWindow{true, 0}) : std::nullopt;
}
