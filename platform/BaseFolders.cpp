/*
 * Works out the XDG config and data folders from their environment variables, or from a folder
 * below home when a variable cannot be used.
 */
#include "platform/BaseFolders.h"

#include <QDir>

namespace
{

QString baseFolder(const char* variable, const QString& belowHome)
{
    const QString set = qEnvironmentVariable(variable);
    // An unset variable reads as empty here, so this one test covers both the unset and the empty
    // case.
    if (set.isEmpty() || QDir::isRelativePath(set))
        return QDir::homePath() + u'/' + belowHome;
    return set;
}

} // namespace

namespace BaseFolders
{

QString configHome()
{
    return baseFolder("XDG_CONFIG_HOME", QStringLiteral(".config"));
}

QString dataHome()
{
    return baseFolder("XDG_DATA_HOME", QStringLiteral(".local/share"));
}

} // namespace BaseFolders
