// Form4: the related-links window. An address box and a web view that shows
// the program's own page of links. The web view comes from a plugin loaded
// when the window first opens, so the rest of the program never loads the
// web engine.
#pragma once

#include "secondary.h"

#include <QPointer>
#include <QStringList>

namespace smith {

class WebViewFactory;

// Where the program looks for its web view plugin: the library folder beside
// the program's folder (build/lib next to build/bin), the program's own folder
// in the installed library folder (/usr/lib/<multiarch>/smithchart beside
// /usr/bin), then the program's folder. The first form is the running
// program's; the second is for a program in `programFolder`.
QStringList webViewPluginFolders();
QStringList webViewPluginFolders(const QString &programFolder);

// Why the links window has no web view: a source text (translated in "Form4";
// its %1, if it has one, is the detail, else the detail follows it), told in
// the language shown whenever it is asked for.
struct NoViewReason {
    const char *text = nullptr;
    QString detail;
    QString told() const;
};

// Loads the web view plugin from the first of `folders` that holds it. Null,
// with the reason in `why`, when there is none or it cannot be loaded.
WebViewFactory *loadWebViewFactory(const QStringList &folders, NoViewReason *why);

// The web engine ends the whole process when its sandbox cannot start: as root,
// or where the system forbids user namespaces (unless the sandbox is turned
// off in the environment). The engine is not started then: true, with the
// reason in `why`.
bool engineRefusedBySandbox(NoViewReason *why);

class Form4 : public SecondaryWindow
{
    Q_OBJECT
public:
    // The address the box opens with: the public address of the first reference.
    static QString defaultAddress();
    // The page the view opens with: the program's own page of links.
    static QString pageAddress();

    // The first opening loads the web view plugin; later ones reuse it.
    explicit Form4(Form1 &form1);

    // With a given web view plugin; null: the browser area shows why there is no view.
    Form4(Form1 &form1, WebViewFactory *factory, const NoViewReason &why);
    ~Form4() override;

protected:
    // The page and the message grow with the window's scale.
    void resizeEvent(QResizeEvent *e) override;
    // The message in the browser area in the language shown.
    void changeEvent(QEvent *e) override;

private:
    void buildBrowser(WebViewFactory *factory, const NoViewReason &why);
    NoViewReason m_why; // why there is no view

    // The factory's view shown here, given back when the window goes.
    WebViewFactory *m_factory = nullptr;
    QPointer<QWidget> m_view;
};

} // namespace smith
