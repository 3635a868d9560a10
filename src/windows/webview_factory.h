// What the web view plugin offers. The web engine is large and only the links
// window needs it, so it lives in a plugin loaded when that window first opens.
#pragma once

#include <QString>
#include <QUrl>
#include <QtPlugin>

class QWidget;

namespace smith {

class WebViewFactory
{
public:
    virtual ~WebViewFactory() = default;

    // A web view showing `start`, made a child of `parent`. Links open inside
    // it. Should the engine stop being able to show pages (its page process
    // ends abnormally), the view's area shows `failure` as plain text instead.
    virtual QWidget *createView(QWidget *parent, const QUrl &start, const QString &failure) = 0;
};

} // namespace smith

#define SMITH_WEBVIEW_FACTORY_IID "org.smithchart.WebViewFactory/1.0"
Q_DECLARE_INTERFACE(smith::WebViewFactory, SMITH_WEBVIEW_FACTORY_IID)
