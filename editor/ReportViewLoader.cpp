#include "editor/ReportView.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPluginLoader>
#include <stdexcept>

namespace
{

// Installed beside the editor's other libraries; in the build tree where CMake put it.
QString modulePath()
{
    const QString installed = QCoreApplication::applicationDirPath() +
                              QStringLiteral("/../lib/lumo-vocabulary/" LUMO_REPORT_VIEW_NAME);
    if (QFileInfo::exists(installed))
        return installed;
    return QStringLiteral(LUMO_REPORT_VIEW_BUILD_PATH);
}

} // namespace

ReportView* loadReportView(QWidget* parent)
{
    // The engine cannot be unloaded and started again in one process, so the module stays.
    static QPluginLoader loader(modulePath());
    auto* plugin = qobject_cast<ReportViewPlugin*>(loader.instance());
    if (!plugin)
        throw std::runtime_error("The report view could not be loaded: " +
                                 loader.errorString().toStdString());
    return plugin->createView(parent);
}
