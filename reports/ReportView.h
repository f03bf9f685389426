#pragma once

#include <QList>
#include <QString>
#include <functional>

class QAction;
class QIODevice;
class QWidget;

// The HTML view of the information window. The one that shows the documents is the web engine's
// (WebReportView.h), in the report program only; the tests give the window one of their own.
class ReportView
{
public:
    virtual ~ReportView() = default;

    // The view's widget, owned by the parent it was made for.
    virtual QWidget* widget() = 0;
    // Shows the document that open() gives, read as UTF-8 HTML. The view calls open() whenever
    // it loads the document, with the query of the address it loads: empty at first, the
    // query of a link such as "?page=2" when one within the document is followed. It takes the
    // device it gets; null means there is no such document.
    virtual void setDocument(const std::function<QIODevice*(const QString& query)>& open) = 0;
    // Loads the document it shows again, at the address it shows.
    virtual void reloadDocument() = 0;
    // Called with the view's status text: the address of the link under the mouse, or nothing.
    virtual void setStatusTextHandler(const std::function<void(const QString&)>& handler) = 0;
    // Added to the view's context menu.
    virtual void setContextActions(const QList<QAction*>& actions) = 0;
    // Marks and scrolls to the next (or previous) place of text; an empty text clears the marks.
    virtual void findText(const QString& text, bool backward,
                          const std::function<void(bool found)>& done) = 0;
    virtual void printToPdf(const QString& path, const std::function<void(bool ok)>& done) = 0;
};
