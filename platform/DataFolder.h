#pragma once

#include <QString>
#include <QStringList>

// Where the dictionary named by a DataFile setting lives.
//
// A dictionary named without a folder ("english.mdb", the default) cannot lie beside the program:
// an installed program's folder is not the user's to write. So a relative name means a file in
// the user's data folder,
// ${XDG_DATA_HOME:-~/.local/share}/lumo-vocabulary; an absolute name is used as it is.
//
// The package installs a starter dictionary beside the programs. When the setting names that
// dictionary (the default does) and the user has none yet, the starter is copied into the data
// folder first, so that the first start shows words instead of a missing-file error.
namespace DataFolder
{

// ${XDG_DATA_HOME:-~/.local/share}/lumo-vocabulary
QString folder();

// The starter dictionary of this program: share/lumo-vocabulary/english.mdb next to the folder
// the program runs from (bin/ when installed; the build folder's editor/, saver/ or tools/ when
// run from there).
QString starterDictionary();

// Whether dataFile names a dictionary on a PostgreSQL server (a postgresql:// or postgres:// URI)
// rather than a file: it is then used as it is.
bool namesServer(const QString& dataFile);

// The file the programs open for the setting dataFile. A relative name is taken in folder(); when
// it is the starter's own file name, the file does not exist yet and the starter does, the starter
// is copied there (atomically: no program ever opens half a copy). What stops the copy is added to
// messages, one readable line; the path is still returned, so the opening that follows reports the
// missing file as it always did.
QString resolve(const QString& dataFile, QStringList& messages,
                const QString& starter = starterDictionary());

} // namespace DataFolder
