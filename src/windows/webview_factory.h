// What the web view plugin offers. The web engine is large and only the links
// window needs it, so it lives in a plugin loaded when that window first opens.
#pragma once

#include <QLabel>
#include <QPalette>
#include <QString>
#include <QUrl>
#include <QtPlugin>

class QWidget;

namespace smith {

// What the view's area shows where it cannot show pages: plain text, centred on
// white, named "message" (the window sizes its font with the window's scale).
inline QLabel *makeViewMessage(const QString &text, QWidget *parent)
{
    auto *message = new QLabel(text, parent);
    message->setObjectName(QStringLiteral("message"));
    message->setWordWrap(true);
    message->setAlignment(Qt::AlignCenter);
    message->setAutoFillBackground(true);
    QPalette pal = message->palette();
    pal.setColor(QPalette::Window, Qt::white);
    message->setPalette(pal);
    return message;
}

class WebViewFactory
{
public:
    virtual ~WebViewFactory() = default;

    // A web view showing `start`, made a child of `parent`. Links open inside
    // it. Should the engine stop being able to show pages (its page process
    // ends abnormally), the view's area shows `failure` as plain text instead.
    // The factory keeps one view for each start page for the whole run: each
    // call hands it out again, back at `start` with no history, unless it is
    // still in use.
    virtual QWidget *createView(QWidget *parent, const QUrl &start, const QString &failure) = 0;

    // Takes a view from `createView` back before its parent goes: the kept one
    // waits hidden for the next call, any other is left to its parent.
    virtual void releaseView(QWidget *view) = 0;

    // How many views the factory has made in the run (each costs the engine
    // memory it never gives back all of): one for each start page while the
    // views come back to it unbrowsed.
    virtual int viewsCreated() const = 0;
};

} // namespace smith

#define SMITH_WEBVIEW_FACTORY_IID "org.smithchart.WebViewFactory/1.2"
Q_DECLARE_INTERFACE(smith::WebViewFactory, SMITH_WEBVIEW_FACTORY_IID)
