#include "editor/EditorEntry.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    return runEditor(QCoreApplication::arguments().mid(1));
}
