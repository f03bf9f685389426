#include "reports/WebReportView.h"

#include "reports/ReportView.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QLoggingCategory>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QWebEngineFindTextResult>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>
#include <unistd.h>

namespace
{

const QByteArray Scheme = QByteArrayLiteral("lumo-report");
const QUrl DocumentUrl(QStringLiteral("lumo-report:document"));

// Hands the document over from memory: setHtml() refuses documents above 2 MB, and a listing of
// a large dictionary is far larger.
class DocumentSchemeHandler : public QWebEngineUrlSchemeHandler
{
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    std::function<QIODevice*(const QString&)> open;
    // The address of the document last asked for.
    QUrl asked = DocumentUrl;

    void requestStarted(QWebEngineUrlRequestJob* job) override
    {
        const QUrl url = job->requestUrl();
        QIODevice* device =
            open && url.adjusted(QUrl::RemoveQuery) == DocumentUrl ? open(url.query()) : nullptr;
        if (!device) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        asked = url;
        device->setParent(job);
        // The listing's meta line names the Cyrillic code page the documents were once written
        // in; the text is UTF-8 now, and the content type, which wins over the meta line, says
        // so.
        job->reply(QByteArrayLiteral("text/html;charset=utf-8"), device);
    }
};

// Shows only our own documents. A link leaves for the desktop's browser, in whatever way it is
// followed.
class ReportPage : public QWebEnginePage
{
public:
    ReportPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent)
    {
        connect(this, &QWebEnginePage::newWindowRequested, this,
                [](QWebEngineNewWindowRequest& request) {
                    QDesktopServices::openUrl(request.requestedUrl());
                });
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool) override
    {
        if (url.scheme().toLatin1() == Scheme)
            return true;
        if (type == NavigationTypeLinkClicked)
            QDesktopServices::openUrl(url);
        return false;
    }
};

class WebReportView : public QWebEngineView, public ReportView
{
public:
    explicit WebReportView(QWidget* parent)
        : QWebEngineView(parent)
          // Off the record: nothing of the documents is kept on disk, and the engine's memory goes
          // with the window.
          ,
          m_profile(new QWebEngineProfile(this)), m_handler(new DocumentSchemeHandler(m_profile))
    {
        m_profile->installUrlSchemeHandler(Scheme, m_handler);
        auto* page = new ReportPage(m_profile, this);
        // The documents are ours and need no script; whatever a word holds is never run.
        page->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
        setPage(page);
        connect(page, &QWebEnginePage::linkHovered, this, [this](const QString& url) {
            if (m_statusText)
                m_statusText(url);
        });
    }

    ~WebReportView() override
    {
        // The page must go before its profile.
        delete page();
    }

    QWidget* widget() override { return this; }

    void setDocument(const std::function<QIODevice*(const QString&)>& open) override
    {
        m_handler->open = open;
        load(DocumentUrl);
    }

    // The address the document was asked for, not the view's: while the first page still
    // loads, the view has no address yet.
    void reloadDocument() override { load(m_handler->asked); }

    void setStatusTextHandler(const std::function<void(const QString&)>& handler) override
    {
        m_statusText = handler;
    }

    void setContextActions(const QList<QAction*>& actions) override { m_actions = actions; }

    void findText(const QString& text, bool backward,
                  const std::function<void(bool)>& done) override
    {
        page()->findText(text,
                         backward ? QWebEnginePage::FindBackward : QWebEnginePage::FindFlags(),
                         [done](const QWebEngineFindTextResult& result) {
                             if (done)
                                 done(result.numberOfMatches() > 0);
                         });
    }

    void printToPdf(const QString& path, const std::function<void(bool)>& done) override
    {
        QObject::disconnect(m_printed);
        m_printed = connect(page(), &QWebEnginePage::pdfPrintingFinished, this,
                            [done](const QString&, bool ok) { done(ok); });
        page()->printToPdf(path);
    }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        QMenu* menu = createStandardContextMenu();
        // What would save, show or open the page in another way than ours.
        for (const auto action :
             {QWebEnginePage::SavePage, QWebEnginePage::ViewSource, QWebEnginePage::InspectElement,
              QWebEnginePage::OpenLinkInNewWindow, QWebEnginePage::OpenLinkInNewTab,
              QWebEnginePage::OpenLinkInNewBackgroundTab, QWebEnginePage::DownloadLinkToDisk,
              QWebEnginePage::DownloadImageToDisk, QWebEnginePage::DownloadMediaToDisk})
            menu->removeAction(page()->action(action));
        if (!m_actions.isEmpty()) {
            menu->addSeparator();
            menu->addActions(m_actions);
        }
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPos());
    }

private:
    QWebEngineProfile* m_profile;
    DocumentSchemeHandler* m_handler;
    std::function<void(const QString&)> m_statusText;
    QList<QAction*> m_actions;
    QMetaObject::Connection m_printed;
};

} // namespace

void prepareWebReportViews()
{
    // The engine's sandbox does not start for root, and without it the engine shows nothing.
    // The view shows only the editor's own documents, scripts off, and hands every link to the
    // desktop's browser, so it runs unsandboxed rather than blank.
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The engine describes its set-up on every start; the program does not log.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
    // The engine shares its GL contexts with the application's.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QWebEngineUrlScheme scheme(Scheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    scheme.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed);
    QWebEngineUrlScheme::registerScheme(scheme);
}

ReportView* createWebReportView(QWidget* parent)
{
    return new WebReportView(parent);
}
