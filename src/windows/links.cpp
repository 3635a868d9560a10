#include "links.h"

#include "language.h"
#include "webview_factory.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QOpenGLContext>
#include <QPluginLoader>
#include <QVBoxLayout>

#include <cmath>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#if QT_CONFIG(opengl)
// Exported by Qt GUI without a public header; Qt WebEngine sets it up the same
// way when it is linked into a program rather than loaded later.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);
#endif

namespace smith {

namespace {

const std::vector<LayoutRow> &form4Layout()
{
    using K = Kind;
    static const std::vector<LayoutRow> table = {
        {"Label1", K::Label, nullptr, QT_TRANSLATE_NOOP("Form4", "地址栏："), 120, 360, 1215, 255},
        // The public address of the page's first reference; the view shows the
        // program's own page of links, which the box never drives.
        {"cboAddress", K::Combo, nullptr, "https://en.wikipedia.org/wiki/Smith_chart", 1560, 360, 3795, 300},
        // The browser area: a sunken frame that holds the web view.
        {"brwWebBrowser", K::Frame, nullptr, nullptr, 120, 840, 5280, 4215},
    };
    return table;
}

const char *const kNoView = QT_TRANSLATE_NOOP("Form4", "网页浏览组件无法运行，这里不能显示网页。");

// The plugin once loaded stays loaded for the rest of the run.
WebViewFactory *loadedFactory = nullptr;

// The web engine draws through an OpenGL context shared with the program's
// own. A program linked with the engine gets one as it starts; loaded later,
// the engine needs it made before the plugin is loaded. Should the context
// fail to be created, the engine draws without the GPU.
//
// Qt's documented set-up (Qt::AA_ShareOpenGLContexts, or
// QtWebEngineQuick::initialize, which sets it) must come before the
// application object and makes the context at every start, links window or
// not, web view plugin installed or not. Measured under Xvfb (smithchart-bench
// startup --share-gl-contexts against startup, nine runs each, medians) it
// took the resident memory with Form1 drawn from 47 MB to 105 MB and the start
// to the splash drawn from 521 ms to 784 ms on a loaded machine; so the
// context is made here, the first time the links window opens.
void shareGlContexts()
{
#if QT_CONFIG(opengl)
    if (QOpenGLContext::globalShareContext())
        return;
    auto *context = new QOpenGLContext;
    context->create();
    qt_gl_set_global_share_context(context);
    qAddPostRoutine([] {
        delete QOpenGLContext::globalShareContext();
        qt_gl_set_global_share_context(nullptr);
    });
#endif
}

} // namespace

QStringList webViewPluginFolders(const QString &programFolder)
{
    // The build tree keeps the plugin in build/lib beside build/bin; an
    // installed program finds it in its own folder under the library folder
    // (/usr/bin/smithchart: /usr/lib/<multiarch>/smithchart).
    const QDir bin(programFolder);
    return {QDir::cleanPath(bin.filePath(QStringLiteral("../lib"))),
        QDir::cleanPath(bin.filePath(QStringLiteral(SMITH_WEBVIEW_PLUGIN_DIR))), bin.absolutePath()};
}

QStringList webViewPluginFolders() { return webViewPluginFolders(QCoreApplication::applicationDirPath()); }

QString NoViewReason::told() const
{
    if (!text)
        return detail;
    const QString said = QCoreApplication::translate("Form4", text);
    return said.contains(QLatin1String("%1")) ? said.arg(detail) : said + detail;
}

WebViewFactory *loadWebViewFactory(const QStringList &folders, NoViewReason *why)
{
    const QString fileName = QStringLiteral(SMITH_WEBVIEW_PLUGIN);
    for (const QString &folder : folders) {
        const QFileInfo file(QDir(folder).filePath(fileName));
        if (!file.exists())
            continue;
        shareGlContexts();
        // The loader lives as long as the application; the plugin stays loaded.
        auto *loader = new QPluginLoader(file.absoluteFilePath(), QCoreApplication::instance());
        QObject *instance = loader->instance();
        if (auto *factory = qobject_cast<WebViewFactory *>(instance))
            return factory;
        if (why)
            *why = {QT_TRANSLATE_NOOP("Form4", "网页浏览插件无法加载："), loader->errorString()};
        loader->unload();
        delete loader;
        return nullptr;
    }
    if (why)
        *why = {QT_TRANSLATE_NOOP("Form4", "找不到网页浏览插件 %1。"), fileName};
    return nullptr;
}

bool engineRefusedBySandbox(NoViewReason *why)
{
    if (qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")
        || qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").contains(QLatin1String("--no-sandbox")))
        return false;
    if (::geteuid() == 0) {
        if (why)
            *why = {QT_TRANSLATE_NOOP("Form4", "以 root 身份运行时，网页浏览组件的沙箱不能启用。"), {}};
        return true;
    }
    // The sandbox needs user namespaces; where the system forbids them the
    // engine would end the process as well. Try one in a child, as the engine does.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(::unshare(CLONE_NEWUSER) == 0 ? 0 : 1);
    int status = 0;
    if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return false;
    if (why)
        *why = {QT_TRANSLATE_NOOP("Form4", "系统不允许网页浏览组件启用沙箱。"), {}};
    return true;
}

QString Form4::defaultAddress() { return QString::fromUtf8(form4Layout()[1].text); }

QString Form4::pageAddress()
{
    return englishInterface() ? QStringLiteral("qrc:/links/index_en.html") : QStringLiteral("qrc:/links/index.html");
}

Form4::Form4(Form1 &form1)
    : SecondaryWindow(form1, "Form4", QT_TRANSLATE_NOOP("Form4", "相关链接"), 5565, 5220)
{
    NoViewReason why;
    WebViewFactory *factory = nullptr;
    if (!engineRefusedBySandbox(&why)) {
        if (!loadedFactory)
            loadedFactory = loadWebViewFactory(webViewPluginFolders(), &why);
        factory = loadedFactory;
    }
    buildBrowser(factory, why);
}

Form4::Form4(Form1 &form1, WebViewFactory *factory, const NoViewReason &why)
    : SecondaryWindow(form1, "Form4", QT_TRANSLATE_NOOP("Form4", "相关链接"), 5565, 5220)
{
    buildBrowser(factory, why);
}

void Form4::buildBrowser(WebViewFactory *factory, const NoViewReason &why)
{
    build(form4Layout());
    // The address box is the user's to type in; nothing reads it, and Enter
    // adds nothing to its list.
    auto *address = get<QComboBox>("cboAddress");
    address->setInsertPolicy(QComboBox::NoInsert);
    setCaption(address, "Form4", QT_TRANSLATE_NOOP("Form4", "地址栏"), CaptionRole::AccessibleName);

    auto *area = get<QFrame>("brwWebBrowser");
    setCaption(area, "Form4", QT_TRANSLATE_NOOP("Form4", "网页"), CaptionRole::AccessibleName);
    auto *layout = new QVBoxLayout(area);
    layout->setContentsMargins(area->frameWidth(), area->frameWidth(), area->frameWidth(), area->frameWidth());
    QWidget *content = nullptr;
    const QString noView = QCoreApplication::translate("Form4", kNoView);
    if (factory) {
        content = factory->createView(area, QUrl(pageAddress()), noView);
        m_factory = factory;
        m_view = content;
    } else {
        m_why = why;
        content = makeViewMessage(noView + QLatin1Char('\n') + why.told(), area);
    }
    layout->addWidget(content);
}

Form4::~Form4()
{
    // The view outlives the window: the next opening shows it again.
    if (m_factory && m_view)
        m_factory->releaseView(m_view);
}

void Form4::changeEvent(QEvent *e)
{
    SecondaryWindow::changeEvent(e);
    if (e->type() != QEvent::LanguageChange)
        return;
    if (auto *message = findChild<QLabel *>(QStringLiteral("message")))
        message->setText(QCoreApplication::translate("Form4", kNoView) + QLatin1Char('\n') + m_why.told());
}

void Form4::resizeEvent(QResizeEvent *e)
{
    SecondaryWindow::resizeEvent(e);
    const double factor = scaleOf(this);
    if (QObject *view = findChild<QObject *>(QStringLiteral("view")))
        view->setProperty("zoomFactor", factor);
    if (auto *message = findChild<QLabel *>(QStringLiteral("message"))) {
        QFont font = message->font();
        font.setPixelSize(int(std::lround(pointsToPixels(9) * factor)));
        message->setFont(font);
    }
}

} // namespace smith
