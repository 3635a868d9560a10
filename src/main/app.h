// The running program: the splash window, the main window and the calculators
// wired to the main window's buttons. The application object owns every
// window: the windows that refer to Form1 (its secondary windows and the
// design window) are kept as they open and deleted before Form1 is.
#pragma once

#include <QObject>
#include <QPointer>

#include <vector>

#include "form6.h"
#include "lesson.h"

namespace smith {

class Form1;
class DesignWindow;
class PracticeWindow;
class Prompter;

class App : public QObject
{
    Q_OBJECT
public:
    App();
    // Deletes the windows still there, open or closing, Form1 last.
    ~App() override;

    // Shows the splash window: the state right after start-up.
    void start();
    Form1 *form1() const;
    Form6 *form6() const { return m_form6; }
    // The matching-design window, once opened (Form1's actionDesign).
    DesignWindow *designWindow() const;
    // The practice window, once opened (Form1's actionPractice).
    PracticeWindow *practiceWindow() const;
    // Opens the practice window beside Form1, or brings it to the front.
    void showPractice();
    // Whom the windows ask for file names and answers (Qt's dialogs unless set).
    void setPrompter(Prompter *prompter) { m_prompter = prompter; }
    // Opens the matching-design window beside Form1, or brings it to the front.
    void showDesign();
    // F1: the help window (Form7), from whichever window.
    void showHelp();
    bool ended() const { return m_ended; }

    // Writes a normalized impedance r + jx into Form1 as the student would type
    // it and converts it with Command1 in the impedance chart; the point is then
    // held for the stub procedures and Form1 comes to the front. Returns why it
    // could not (empty on success): Form1 waits while a secondary window is open.
    QString sendToForm1(double r, double x);
    // The held point of Form1's chart, z normalized, as the design window's
    // load R + jX = z·Z0 at the design's Z0, one step of its undo; the design
    // window opens or comes to the front. No point held, the open circuit
    // (Γ = 1) or a point that is not a passive load is refused with a message
    // over Form1 and changes nothing; an amplifier in the design window is
    // refused there (it has no load to replace). True when the load was taken.
    bool sendToDesign();
    // Opens the design window with a measured load from `path` (a file dropped on Form1).
    void openMeasured(const QString &path);

    // Reset ("复位").
    void reset();

signals:
    // The program ends: "退出", or the last window closed.
    void ending();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showMain();
    void linkDesign();
    void end();
    // Keeps a window that refers to Form1 until it is deleted, by closing or
    // with the application.
    void own(QWidget *window);
    void deleteOwnedWindows();

    // The lesson Form1 shows; it outlives Form1, whoever deletes that.
    Lesson m_lesson;
    QPointer<Form1> m_form1;
    std::vector<QPointer<QWidget>> m_owned;
    QPointer<Form6> m_form6;
    QPointer<DesignWindow> m_design;
    QPointer<PracticeWindow> m_practice;
    Prompter *m_prompter = nullptr;
    bool m_ended = false;
};

} // namespace smith
