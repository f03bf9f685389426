#pragma once

#include <QStringList>

// The dictionary editor's program, given its command line without the program name and a
// running QApplication. The first start runs the editor until it ends; a later one makes the
// running editor show itself and ends at once. Returns the exit code: 0 in both cases.
int runEditor(const QStringList& parameters);
