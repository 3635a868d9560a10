// The practice window: a set of practice problems, drawn from chosen topics,
// a count and a seed or opened from a problem set file, worked one at a time.
// Each problem shows its statement in the language of the interface, a chart
// of its own on which the student marks and reads points, and the fields of
// its answer. 检查 checks the answer with the practice library (src/practice):
// ✓ or ✗, what is right or which classic slip the answer looks like, and the
// construction of the right answer on the chart; 提示 draws its first step.
// The answers are saved in the answers file smithchart-exercise reads, and a
// report of the results is exported to PDF.
#pragma once

#include "practice.h"
#include "problem_set.h"

#include <QMainWindow>

#include <map>
#include <optional>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace smith {

class PracticeChart;
class Prompter;

class PracticeWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit PracticeWindow(QWidget *parent = nullptr);
    ~PracticeWindow() override;

    // Whom the window asks for file names and answers (Qt's dialogs unless set).
    void setPrompter(Prompter *prompter);

    const practice::ProblemSet &problemSet() const { return m_set; }
    int currentProblem() const { return m_current; }
    PracticeChart *chart() const { return m_chart; }

    // Draws a new set; false (nothing changed) without a topic or a count from 1 to 1000.
    bool drawSet(const std::vector<practice::Topic> &topics, int count, std::uint64_t seed);
    // Reads a problem set file; false with one message, nothing changed, when it cannot be read.
    bool openSet(const QString &path);
    // Each returns false with one message on failure.
    bool saveAnswersTo(const QString &path);
    bool exportReportTo(const QString &path);
    // Shows problem `index` (from 0), keeping what was typed into the one shown.
    void showProblem(int index);

    // The answers file of the answers checked so far (null for a problem not checked).
    QByteArray answersFileText() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // What the student has done on one problem: the texts of its fields, the
    // answer last checked and its verdict, whether the hint was asked for.
    struct Work {
        std::map<QString, QString> texts;
        std::map<QString, int> choices;
        bool impossible = false;
        std::optional<practice::Answer> answer;
        std::optional<practice::Verdict> verdict;
        bool hint = false;
    };

    void buildActions();
    void buildMenus();
    void buildCentral();
    void retranslateUi();

    void drawFromControls();
    void open();
    void saveAnswers();
    void exportReport();
    void check();
    void hint();

    void setSet(practice::ProblemSet set);
    void keepFields();
    void buildAnswerFields();
    void refreshProblem();
    void refreshChart();
    void refreshScore();
    QString feedbackText(const Work &w) const;
    QString hintText(practice::Topic t) const;
    // The answer in the fields, or none (the fields that hold no number marked).
    std::optional<practice::Answer> readFields();
    // Whether answers checked since the last save may be dropped.
    bool maybeDiscard();
    QString chooseFile(const QString &caption, const QString &filter, bool save, const QString &suffix);
    void inform(const QString &text);

    Prompter *m_prompter = nullptr;
    practice::ProblemSet m_set;
    // What a drawn set was drawn from, so that its title is said in the language shown.
    struct Drawn {
        std::vector<practice::Topic> topics;
        std::uint64_t seed = 0;
    };
    std::optional<Drawn> m_drawn;
    QString setTitle() const;
    std::vector<Work> m_work;
    int m_current = 0;
    bool m_unsaved = false;

    PracticeChart *m_chart = nullptr;
    QLabel *m_readout = nullptr;
    QGroupBox *m_drawBox = nullptr;
    std::vector<QCheckBox *> m_topicBoxes;
    QLabel *m_countLabel = nullptr;
    QSpinBox *m_count = nullptr;
    QLabel *m_seedLabel = nullptr;
    QSpinBox *m_seed = nullptr;
    QPushButton *m_drawButton = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_number = nullptr;
    QLabel *m_statement = nullptr;
    QGroupBox *m_answerBox = nullptr;
    QWidget *m_answers = nullptr;
    QFormLayout *m_answerForm = nullptr;
    QPushButton *m_previousButton = nullptr;
    QPushButton *m_hintButton = nullptr;
    QPushButton *m_checkButton = nullptr;
    QPushButton *m_nextButton = nullptr;
    QLabel *m_feedback = nullptr;
    QLabel *m_hint = nullptr;
    QLabel *m_score = nullptr;

    QAction *m_open = nullptr;
    QAction *m_saveAnswers = nullptr;
    QAction *m_exportReport = nullptr;
    QAction *m_close = nullptr;
    QAction *m_draw = nullptr;
    QAction *m_check = nullptr;
    QAction *m_hintAction = nullptr;
    QAction *m_previous = nullptr;
    QAction *m_next = nullptr;
    QMenu *m_fileMenu = nullptr;
    QMenu *m_practiceMenu = nullptr;
};

} // namespace smith
