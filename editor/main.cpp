#include "editor/EditorEntry.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // The reports' web engine, loaded when the first report opens, shares its GL contexts with
    // the application's, which must be set before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    return runEditor(QCoreApplication::arguments().mid(1));
}
