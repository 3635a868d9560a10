// Between the design window and Form1: a measured point sent to Form1's own
// procedures, and a measured-data file dropped on Form1.
#include "app.h"

#include "designwindow.h"
#include "form1.h"
#include "prompter.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>

#include <complex>
#include <limits>

namespace smith {

void App::linkDesign()
{
    m_design->setMainLink([this](double r, double x) { return sendToForm1(r, x); });
}

QString App::sendToForm1(double r, double x)
{
    // The design window goes with Form1, so Form1 is always there to send to.
    if (!m_form1 || !m_form1->isEnabled() || m_form1->secondary())
        return tr("主窗口正在等待另一个窗口：先关闭那个窗口，再发送。");
    Form1 &f = *m_form1;
    if (!std::isfinite(r) || !std::isfinite(x))
        return tr("这一点没有有限的阻抗，不能发送。");
    // The student's own steps: the impedance chart, the typed r and x, "计算".
    if (f.admittanceChart())
        f.Option1->click();
    Form1::put(f.Text1, r);
    Form1::put(f.Text2, x);
    f.Command1->click();
    // A new point, picked as a press on the chart picks one: a held point is
    // let go first, and each press takes the stub results back to 0 and
    // their lengths out of reach. Held, moving the pointer over the chart
    // does not replace it before the stub procedures run. The standing-wave
    // extremes were the earlier point's too.
    const std::complex<double> z(r, x);
    const std::complex<double> gamma = (z - 1.0) / (z + 1.0);
    const QPointF at(2500 + 2500 * gamma.real(), 2500 - 2500 * gamma.imag());
    for (int press = f.lesson.pointPicked() ? 2 : 1; press > 0; --press) {
        f.Picture1->deliverPress(at, Qt::LeftButton);
        f.Picture1->deliverRelease(at, Qt::LeftButton);
    }
    f.lesson.fields.clearResults({Field::MaximumDistance, Field::MinimumDistance});
    f.show();
    f.raise();
    f.activateWindow();
    return {};
}

bool App::sendToDesign()
{
    if (!m_form1 || m_ended)
        return false;
    Form1 &f = *m_form1;
    Prompter &ask = m_prompter ? *m_prompter : dialogPrompter();
    const auto refuse = [&](const QString &text) {
        ask.warning(&f, tr("发送到匹配设计"), text);
        return false;
    };
    if (!f.lesson.pointPicked())
        return refuse(tr("圆图上没有选定的点：先在圆图上单击（或按空格键）选定一点，再发送。"));
    const auto modulus = f.lesson.fields.value(Field::GammaModulus);
    const auto angle = f.lesson.fields.value(Field::GammaAngle);
    if (!modulus || !angle)
        return refuse(tr("选定的点没有数值（|Γ| 或幅角不是数字），不能发送。"));
    const std::complex<double> gamma = std::polar(*modulus, *angle);
    // At the open circuit the resistance keeps its earlier text: Γ decides first.
    const auto r = f.lesson.fields.value(Field::Resistance);
    const auto x = f.lesson.fields.value(Field::Reactance);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::complex<double> z(r ? *r : nan, x ? *x : nan);
    if (const auto problem = mainPointProblem(z, gamma))
        return refuse(*problem);
    showDesign();
    if (!m_design)
        return false;
    return m_design->document()->takeLoadFromMain(z, gamma);
}

void App::openMeasured(const QString &path)
{
    showDesign();
    if (m_design)
        m_design->document()->openMeasuredFile(path);
}

bool App::eventFilter(QObject *watched, QEvent *event)
{
    // The program's keys in every window (the main window's own menu takes
    // them first where it is active).
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        const QKeyCombination key = static_cast<QKeyEvent *>(event)->keyCombination();
        if (key == QKeyCombination(Qt::ControlModifier, Qt::Key_Q)) {
            end();
            return true;
        }
        if (key == QKeyCombination(Qt::NoModifier, Qt::Key_F1)) {
            showHelp();
            return true;
        }
        if (key == QKeyCombination(Qt::ControlModifier, Qt::Key_F1)) {
            // The design window's own help, from it and the windows it opened.
            for (QWidget *w = static_cast<QWidget *>(watched)->window(); m_design && w;
                 w = w->parentWidget() ? w->parentWidget()->window() : nullptr)
                if (w == m_design) {
                    m_design->showHelp();
                    return true;
                }
        }
    }
    // Only a drag or a drop is looked at: the watched window may be on its way
    // out (its base class's destructor sends events of its own).
    const bool dragOrDrop = event->type() == QEvent::DragEnter || event->type() == QEvent::Drop;
    if (dragOrDrop && watched == m_form1 && m_form1->isEnabled()) {
        if (event->type() == QEvent::DragEnter) {
            auto *e = static_cast<QDragEnterEvent *>(event);
            if (!DesignWindow::droppedTouchstone(e->mimeData()).isEmpty()) {
                e->acceptProposedAction();
                return true;
            }
        } else if (event->type() == QEvent::Drop) {
            auto *e = static_cast<QDropEvent *>(event);
            const QString path = DesignWindow::droppedTouchstone(e->mimeData());
            if (!path.isEmpty()) {
                e->acceptProposedAction();
                openMeasured(path);
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace smith
