#pragma once

#include <QString>

// The base folders of the XDG Base Directory rules, where a user's settings and data go. A
// variable that is unset, empty or relative is to be ignored, as if it were not set: the
// folder is then the one below the home folder that the rules name.
namespace BaseFolders
{

// ${XDG_CONFIG_HOME:-~/.config}
QString configHome();
// ${XDG_DATA_HOME:-~/.local/share}
QString dataHome();

} // namespace BaseFolders
