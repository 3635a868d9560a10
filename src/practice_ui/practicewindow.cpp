/*
 * The practice window: it draws or opens a problem set, shows one problem at a time with a chart
 * and answer fields built for its topic, and checks and scores the answers. It can also save the
 * answers and a PDF report. Per-problem state lives in m_work, one Work per problem, indexed like
 * m_set.problems by m_current. keepFields copies whatever is typed into the current Work before
 * the fields are rebuilt, the problem changes, the answers are saved or the window closes. setSet
 * resets all of it; refreshProblem rewrites the labels and, through refreshChart, the chart from
 * the Work's verdict or hint.
 */
#include "practicewindow.h"

#include "form1.h"
#include "language.h"
#include "numtext.h"
#include "practice_text.h"
#include "practicechart.h"
#include "practiceconstruction.h"
#include "prompter.h"
#include "savefile.h"
#include "settings_keys.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPdfWriter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QSpinBox>
#include <QStatusBar>
#include <QTextDocument>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace smith {

using design::ElementKind;
using practice::Answer;
using practice::Measure;
using practice::Problem;
using practice::Topic;

namespace {

// The library's texts follow the same interface setting as the tr() strings, so both appear in one
// language.
practice::Language shownLanguage()
{
    return englishInterface() ? practice::Language::English : practice::Language::Chinese;
}

// Built from the string's explicit size, so every byte of the std::string is converted, not just
// those up to a null.
QString fromUtf8(const std::string &s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// The givens in the language shown: the library writes them in English words.
QString givensText(const Problem &p)
{
    QStringList items;
    for (const std::string &item : practice::givenItems(p))
        items << fromUtf8(item);
    // Only these three English phrases are replaced; numbers and symbols stay as the library wrote
    // them, and the items are joined with the Chinese comma.
    if (shownLanguage() == practice::Language::Chinese) {
        for (QString &item : items) {
            item.replace(QStringLiteral("line length "), QStringLiteral("线长 "));
            item.replace(QStringLiteral(" at the first stub"), QStringLiteral("（第一个短截线处）"));
            item.replace(QStringLiteral("stub spacing "), QStringLiteral("短截线间距 "));
        }
        return items.join(QStringLiteral("，"));
    }
    return items.join(QStringLiteral(", "));
}

// An answer as the library writes it, its words in the language shown.
QString answerShown(const Answer &a)
{
    QString text = fromUtf8(practice::answerText(a));
    if (shownLanguage() == practice::Language::Chinese) {
        // The phrases are replaced in this order, each wherever it occurs; any other English in
        // the answer text stays as it is.
        const std::pair<const char *, const char *> words[]
            = {{"impossible: the load lies in the forbidden region", "无法匹配：负载在禁区内"},
                {" (from the load)", "（从负载起）"}, {"series-l ", "串联电感 "}, {"series-c ", "串联电容 "},
                {"shunt-l ", "并联电感 "}, {"shunt-c ", "并联电容 "}};
        for (const auto &[english, chinese] : words)
            text.replace(QLatin1String(english), QString::fromUtf8(chinese));
    }
    return text;
}

// The element kinds an L-network's answer may hold, as the kind boxes list
// them after "—" (no element).
const ElementKind kLumpedKinds[]
    = {ElementKind::SeriesL, ElementKind::SeriesC, ElementKind::ShuntL, ElementKind::ShuntC};
// Two element rows are offered, so at most two elements are read into an L-network answer.
constexpr int kElementRows = 2;

// Inductors are typed in nH and capacitors in pF; this choice sets both the unit label and the
// scaling in readFields.
bool isInductor(ElementKind k) { return k == ElementKind::SeriesL || k == ElementKind::ShuntL; }

// fieldName("z", "re") gives "answer_z_re", and without a part it gives "answer_z"; keepFields,
// readFields and the impossible box's handler find the fields by these names.
QString fieldName(const char *key, const char *part = nullptr)
{
    return QStringLiteral("answer_") + QLatin1String(key) + (part ? QLatin1Char('_') + QLatin1String(part) : QString());
}

// The names count rows from 1: row 0 gives "answer_elements_kind1".
QString kindBoxName(int row) { return QStringLiteral("answer_elements_kind%1").arg(row + 1); }
QString valueFieldName(int row) { return QStringLiteral("answer_elements_value%1").arg(row + 1); }
QString unitLabelName(int row) { return QStringLiteral("answer_elements_unit%1").arg(row + 1); }

} // namespace

PracticeWindow::PracticeWindow(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Practice"));
    // A null prompter falls back to the dialog prompter, so m_prompter is set before anything can
    // call inform.
    setPrompter(nullptr);
    // Actions come first, because the central widget's buttons trigger them and the menus list
    // them; retranslateUi comes last, because it sets the texts of all of them.
    buildActions();
    buildCentral();
    buildMenus();
    retranslateUi();

    // With no saved geometry, or one that cannot be restored, the window takes a default size.
    if (!restoreGeometry(QSettings().value(QLatin1String(settingsKeys::practiceGeometry)).toByteArray())) {
        resize(1060, 700);
    } else if (const QScreen *shown = screen()) {
        // No larger than the screen's free area, whatever the file said.
        const QSize free = shown->availableGeometry().size();
        if (width() > free.width() || height() > free.height())
            resize(size().boundedTo(free).expandedTo(minimumSizeHint()));
    }

    // A set to start with: every topic, as the controls say.
    drawFromControls();
}

PracticeWindow::~PracticeWindow()
{
    // Children's connections to this window are cut here, because the children are destroyed only
    // later, in QObject's destructor; a signal sent then would otherwise reach slots of a window
    // already taken apart.
    for (QObject *child : findChildren<QObject *>())
        child->disconnect(this);
}

// m_prompter is never left null: a null argument restores the dialog prompter.
void PracticeWindow::setPrompter(Prompter *prompter) { m_prompter = prompter ? prompter : &dialogPrompter(); }

// ---------------------------------------------------------------- building

void PracticeWindow::buildActions()
{
    // Each action is added to the window itself, so its shortcut works while the window is active,
    // whether or not a menu is open.
    auto make = [this](const char *name, QKeySequence key = {}) {
        auto *a = new QAction(this);
        a->setObjectName(QLatin1String(name));
        if (!key.isEmpty())
            a->setShortcut(key);
        addAction(a);
        return a;
    };
    m_open = make("actionOpen", QKeySequence::Open);
    connect(m_open, &QAction::triggered, this, &PracticeWindow::open);
    m_saveAnswers = make("actionSaveAnswers", QKeySequence::Save);
    connect(m_saveAnswers, &QAction::triggered, this, &PracticeWindow::saveAnswers);
    m_exportReport = make("actionExportReport");
    connect(m_exportReport, &QAction::triggered, this, &PracticeWindow::exportReport);
    m_close = make("actionClose", QKeySequence(Qt::CTRL | Qt::Key_W));
    connect(m_close, &QAction::triggered, this, &QWidget::close);
    m_draw = make("actionDraw", QKeySequence(Qt::CTRL | Qt::Key_D));
    connect(m_draw, &QAction::triggered, this, &PracticeWindow::drawFromControls);
    m_check = make("actionCheck", QKeySequence(Qt::CTRL | Qt::Key_Return));
    connect(m_check, &QAction::triggered, this, &PracticeWindow::check);
    m_hintAction = make("actionHint", QKeySequence(Qt::CTRL | Qt::Key_H));
    connect(m_hintAction, &QAction::triggered, this, &PracticeWindow::hint);
    m_previous = make("actionPrevious", QKeySequence(Qt::ALT | Qt::Key_Left));
    // showProblem ignores an index out of range, so these handlers need no bounds check of their
    // own.
    connect(m_previous, &QAction::triggered, this, [this] { showProblem(m_current - 1); });
    m_next = make("actionNext", QKeySequence(Qt::ALT | Qt::Key_Right));
    connect(m_next, &QAction::triggered, this, [this] { showProblem(m_current + 1); });
}

void PracticeWindow::buildMenus()
{
    // Menu titles start empty; retranslateUi sets them.
    m_fileMenu = menuBar()->addMenu(QString());
    m_fileMenu->setObjectName(QStringLiteral("menuFile"));
    m_fileMenu->addAction(m_open);
    m_fileMenu->addAction(m_saveAnswers);
    m_fileMenu->addAction(m_exportReport);
    m_fileMenu->addSeparator();
    m_fileMenu->addAction(m_close);
    m_practiceMenu = menuBar()->addMenu(QString());
    m_practiceMenu->setObjectName(QStringLiteral("menuPractice"));
    m_practiceMenu->addAction(m_draw);
    m_practiceMenu->addSeparator();
    m_practiceMenu->addAction(m_check);
    m_practiceMenu->addAction(m_hintAction);
    m_practiceMenu->addSeparator();
    m_practiceMenu->addAction(m_previous);
    m_practiceMenu->addAction(m_next);
}

void PracticeWindow::buildCentral()
{
    auto *central = new QWidget(this);
    auto *columns = new QHBoxLayout(central);

    // The chart and the readout of the point under the pointer.
    auto *left = new QVBoxLayout;
    m_chart = new PracticeChart(central);
    m_chart->setObjectName(QStringLiteral("chart"));
    m_chart->setMinimumSize(300, 300);
    left->addWidget(m_chart, 1);
    m_readout = new QLabel(pointReadout(std::nullopt), central);
    m_readout->setObjectName(QStringLiteral("readout"));
    m_readout->setTextInteractionFlags(Qt::TextSelectableByMouse);
    left->addWidget(m_readout);
    columns->addLayout(left, 3);
    // When the pointer leaves and a mark exists, the readout falls back to the mark instead of
    // showing dashes.
    connect(m_chart, &PracticeChart::pointed, this, [this](std::optional<std::complex<double>> g) {
        if (g || !m_chart->mark())
            m_readout->setText(pointReadout(g));
        else
            m_readout->setText(pointReadout(m_chart->mark()));
    });
    connect(
        m_chart, &PracticeChart::marked, this, [this](std::complex<double> g) { m_readout->setText(pointReadout(g)); });

    auto *right = new QVBoxLayout;
    // Drawing a set: its topics, count and seed.
    m_drawBox = new QGroupBox(central);
    m_drawBox->setObjectName(QStringLiteral("drawBox"));
    auto *drawGrid = new QGridLayout(m_drawBox);
    const auto &topics = practice::allTopics();
    // The topic boxes go two to a row in allTopics order, and m_topicBoxes keeps that order;
    // drawFromControls and retranslateUi pair boxes with topics by index.
    for (std::size_t i = 0; i < topics.size(); ++i) {
        auto *box = new QCheckBox(m_drawBox);
        box->setObjectName(QStringLiteral("topic_") + QLatin1String(practice::topicName(topics[i])));
        box->setChecked(true);
        drawGrid->addWidget(box, int(i / 2), int(i % 2));
        m_topicBoxes.push_back(box);
    }
    auto *drawRow = new QHBoxLayout;
    m_countLabel = new QLabel(m_drawBox);
    m_count = new QSpinBox(m_drawBox);
    m_count->setObjectName(QStringLiteral("count"));
    // The count is bounded by the library's maximum, so a draw from the controls always passes
    // drawSet's count check.
    m_count->setRange(1, practice::maxProblems);
    m_count->setValue(8);
    m_countLabel->setBuddy(m_count);
    m_seedLabel = new QLabel(m_drawBox);
    m_seed = new QSpinBox(m_drawBox);
    m_seed->setObjectName(QStringLiteral("seed"));
    // The spin box holds the seed as a non-negative int; drawFromControls widens it to 64 bits for
    // the draw.
    m_seed->setRange(0, std::numeric_limits<int>::max());
    m_seed->setValue(1);
    m_seedLabel->setBuddy(m_seed);
    m_drawButton = new QPushButton(m_drawBox);
    m_drawButton->setObjectName(QStringLiteral("drawButton"));
    // The button triggers the action, so the button, the menu entry and the shortcut all run the
    // same slot.
    connect(m_drawButton, &QPushButton::clicked, m_draw, &QAction::trigger);
    drawRow->addWidget(m_countLabel);
    drawRow->addWidget(m_count);
    drawRow->addSpacing(12);
    drawRow->addWidget(m_seedLabel);
    drawRow->addWidget(m_seed);
    drawRow->addStretch(1);
    drawRow->addWidget(m_drawButton);
    drawGrid->addLayout(drawRow, 4, 0, 1, 2);
    right->addWidget(m_drawBox);

    // The problem shown.
    m_title = new QLabel(central);
    m_title->setObjectName(QStringLiteral("setTitle"));
    m_title->setWordWrap(true);
    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    right->addWidget(m_title);
    m_number = new QLabel(central);
    m_number->setObjectName(QStringLiteral("problemNumber"));
    right->addWidget(m_number);
    m_statement = new QLabel(central);
    m_statement->setObjectName(QStringLiteral("statement"));
    m_statement->setWordWrap(true);
    m_statement->setTextInteractionFlags(Qt::TextSelectableByMouse);
    right->addWidget(m_statement);

    m_answerBox = new QGroupBox(central);
    m_answerBox->setObjectName(QStringLiteral("answerBox"));
    auto *answerLayout = new QVBoxLayout(m_answerBox);
    m_answers = new QWidget(m_answerBox);
    m_answers->setObjectName(QStringLiteral("answers"));
    answerLayout->addWidget(m_answers);
    right->addWidget(m_answerBox);

    auto *buttons = new QHBoxLayout;
    auto button = [&](const char *name, QAction *action) {
        auto *b = new QPushButton(central);
        b->setObjectName(QLatin1String(name));
        connect(b, &QPushButton::clicked, action, &QAction::trigger);
        buttons->addWidget(b);
        return b;
    };
    m_previousButton = button("previousButton", m_previous);
    m_hintButton = button("hintButton", m_hintAction);
    m_checkButton = button("checkButton", m_check);
    // As the default button, Check is pressed by Enter anywhere in the window that does not
    // consume the key itself.
    m_checkButton->setDefault(true);
    m_nextButton = button("nextButton", m_next);
    right->addLayout(buttons);

    m_feedback = new QLabel(central);
    m_feedback->setObjectName(QStringLiteral("feedback"));
    m_feedback->setWordWrap(true);
    m_feedback->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Plain text, so feedback built from library texts is never interpreted as rich text.
    m_feedback->setTextFormat(Qt::PlainText);
    right->addWidget(m_feedback);
    m_hint = new QLabel(central);
    m_hint->setObjectName(QStringLiteral("hint"));
    m_hint->setWordWrap(true);
    m_hint->setTextFormat(Qt::PlainText);
    right->addWidget(m_hint);
    right->addStretch(1);
    m_score = new QLabel(central);
    m_score->setObjectName(QStringLiteral("score"));
    right->addWidget(m_score);

    // On a small screen the problem's side scrolls rather than push the window off it.
    auto *rightWidget = new QWidget;
    rightWidget->setLayout(right);
    auto *scroll = new QScrollArea(central);
    scroll->setObjectName(QStringLiteral("problemArea"));
    scroll->setWidget(rightWidget);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setMinimumWidth(420);
    columns->addWidget(scroll, 2);
    setCentralWidget(central);
    // Calling statusBar() creates the status bar now, so it is part of the layout from the start.
    statusBar();
}

void PracticeWindow::retranslateUi()
{
    m_open->setText(tr("打开题目(&O)…"));
    m_saveAnswers->setText(tr("保存答案(&S)…"));
    m_exportReport->setText(tr("导出报告(&E)…"));
    m_close->setText(tr("关闭(&C)"));
    m_draw->setText(tr("抽题(&D)"));
    m_check->setText(tr("检查(&K)"));
    m_hintAction->setText(tr("提示(&H)"));
    m_previous->setText(tr("上一题(&P)"));
    m_next->setText(tr("下一题(&N)"));
    m_fileMenu->setTitle(tr("文件(&F)"));
    m_practiceMenu->setTitle(tr("练习(&P)"));
    m_drawBox->setTitle(tr("抽一组题"));
    const auto &topics = practice::allTopics();
    for (std::size_t i = 0; i < topics.size() && i < m_topicBoxes.size(); ++i)
        m_topicBoxes[i]->setText(QString::fromUtf8(practice::topicTitle(topics[i], shownLanguage())));
    m_countLabel->setText(tr("题数(&U)："));
    m_seedLabel->setText(tr("种子(&E)："));
    m_drawButton->setText(tr("抽题"));
    m_answerBox->setTitle(tr("你的答案"));
    m_previousButton->setText(tr("上一题"));
    m_hintButton->setText(tr("提示"));
    m_checkButton->setText(tr("检查"));
    m_nextButton->setText(tr("下一题"));
    m_chart->setAccessibleName(tr("练习圆图"));
    m_chart->setToolTip(tr("单击或拖动在圆图上作图；滚轮缩放，中键拖动平移"));
    // The problem's labels are built from translated texts too, so they are rebuilt with the new
    // language.
    refreshProblem();
}

// ---------------------------------------------------------------- the set

bool PracticeWindow::drawSet(const std::vector<Topic> &topics, int count, std::uint64_t seed)
{
    // Invalid input changes nothing and returns false.
    if (topics.empty() || count < 1 || count > practice::maxProblems)
        return false;
    // setSet clears m_drawn, so the drawn topics and seed are stored after it; refreshProblem then
    // runs again so the title is built from them.
    setSet(practice::drawProblemSet(topics, count, seed));
    m_drawn = Drawn{topics, seed};
    refreshProblem();
    return true;
}

void PracticeWindow::drawFromControls()
{
    std::vector<Topic> topics;
    const auto &all = practice::allTopics();
    for (std::size_t i = 0; i < all.size() && i < m_topicBoxes.size(); ++i)
        if (m_topicBoxes[i]->isChecked())
            topics.push_back(all[i]);
    // Checked before maybeDiscard, so nobody is asked to discard answers for a draw that cannot
    // happen.
    if (topics.empty()) {
        inform(tr("请至少选择一种题型。"));
        return;
    }
    if (!maybeDiscard())
        return;
    drawSet(topics, m_count->value(), std::uint64_t(m_seed->value()));
}

bool PracticeWindow::openSet(const QString &path)
{
    // encodeName gives the path in the local file-system encoding, which the library receives as a
    // byte string.
    const practice::SetReadResult r = practice::readProblemSet(QFile::encodeName(path).toStdString());
    if (!r.ok) {
        inform(fromUtf8(r.error));
        return false;
    }
    // An opened set leaves m_drawn empty, so setTitle shows its title as the file has it.
    setSet(r.set);
    return true;
}

void PracticeWindow::setSet(practice::ProblemSet set)
{
    m_set = std::move(set);
    m_drawn.reset();
    // One empty Work per problem, so m_work and m_set.problems keep the same length and share
    // their indices.
    m_work.assign(m_set.problems.size(), Work{});
    m_current = 0;
    m_unsaved = false;
    // The old mark is cleared before refreshProblem builds the new scene, because refreshChart
    // carries over whatever mark the chart still has.
    m_chart->setScene(ChartScene{});
    buildAnswerFields();
    refreshProblem();
    refreshScore();
}

void PracticeWindow::showProblem(int index)
{
    // An index out of range, or the problem already shown, changes nothing.
    if (index < 0 || index >= int(m_set.problems.size()) || index == m_current)
        return;
    // The typed text is kept for the problem being left, before m_current moves on.
    keepFields();
    m_current = index;
    // The student's mark belongs to the problem it was put on.
    m_chart->setScene(ChartScene{});
    buildAnswerFields();
    refreshProblem();
}

// ---------------------------------------------------------------- the answer's fields

void PracticeWindow::keepFields()
{
    // With no problem shown there is nothing to keep.
    if (m_current < 0 || m_current >= int(m_work.size()))
        return;
    Work &w = m_work[std::size_t(m_current)];
    // Every line edit and combo box under m_answers is stored by object name, so fields rebuilt
    // under the same names get their contents back.
    for (QLineEdit *e : m_answers->findChildren<QLineEdit *>())
        w.texts[e->objectName()] = e->text();
    for (QComboBox *c : m_answers->findChildren<QComboBox *>())
        w.choices[c->objectName()] = c->currentIndex();
    if (auto *box = m_answers->findChild<QCheckBox *>(QStringLiteral("answer_impossible")))
        w.impossible = box->isChecked();
}

void PracticeWindow::buildAnswerFields()
{
    // A new widget for each problem: the old fields go with the old one.
    auto *fresh = new QWidget(m_answerBox);
    fresh->setObjectName(QStringLiteral("answers"));
    // The layout hands back the old widget's item, which is ours to delete.
    delete m_answerBox->layout()->replaceWidget(m_answers, fresh);
    // Nothing of the old fields is running: they are rebuilt from the menu,
    // the buttons below them or a change of language.
    delete m_answers;
    m_answers = fresh;
    m_answerForm = new QFormLayout(m_answers);
    m_answerForm->setContentsMargins(0, 0, 0, 0);
    // An empty set leaves the form empty.
    if (m_set.problems.empty())
        return;
    const Problem &p = m_set.problems[std::size_t(m_current)];
    const Work &w = m_work[std::size_t(m_current)];

    auto field = [&](const QString &name) {
        auto *e = new QLineEdit(m_answers);
        e->setObjectName(name);
        // Each field accepts at most 200 characters, and its text is restored from the Work when a
        // kept one exists under the same name.
        e->setMaxLength(200);
        if (auto it = w.texts.find(name); it != w.texts.end())
            e->setText(it->second);
        // A mark of a field that held no number goes once its text changes.
        connect(e, &QLineEdit::textChanged, e, [e] { showRefusal(e, Refusal::None); });
        // Enter in a field checks the answer.
        connect(e, &QLineEdit::returnPressed, m_check, &QAction::trigger);
        return e;
    };
    // Keys not named here are lengths in wavelengths; for example, "d" is captioned "d（波长）=".
    auto caption = [](const char *key) -> QString {
        const QString k = QLatin1String(key);
        if (k == QLatin1String("magnitude"))
            return QStringLiteral("|Γ| =");
        if (k == QLatin1String("angle_deg"))
            return tr("∠Γ（度）=");
        if (k == QLatin1String("vswr"))
            return tr("驻波比 VSWR =");
        if (k == QLatin1String("zc"))
            return tr("Zc / Z0 =");
        if (k == QLatin1String("y") || k == QLatin1String("z"))
            return k + QStringLiteral(" =");
        return tr("%1（波长）=").arg(k);
    };

    for (const practice::AskedValue &v : practice::askedValues(p.topic)) {
        switch (v.measure) {
        // A complex value takes two fields, the "_re" and "_im" parts of the same key.
        case Measure::Complex: {
            auto *row = new QWidget(m_answers);
            auto *h = new QHBoxLayout(row);
            h->setContentsMargins(0, 0, 0, 0);
            h->addWidget(field(fieldName(v.key, "re")), 1);
            h->addWidget(new QLabel(QStringLiteral("+ j"), row));
            h->addWidget(field(fieldName(v.key, "im")), 1);
            m_answerForm->addRow(caption(v.key), row);
            break;
        }
        case Measure::Flag: {
            auto *box = new QCheckBox(tr("无法匹配：负载在禁区内"), m_answers);
            box->setObjectName(fieldName(v.key));
            box->setChecked(w.impossible);
            // As wide as its caption: a click beside it does not tick it.
            box->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
            m_answerForm->addRow(QString(), box);
            break;
        }
        case Measure::Elements: {
            for (int row = 0; row < kElementRows; ++row) {
                auto *line = new QWidget(m_answers);
                auto *h = new QHBoxLayout(line);
                h->setContentsMargins(0, 0, 0, 0);
                auto *kind = new QComboBox(line);
                kind->setObjectName(kindBoxName(row));
                // Index 0, "—", means no element; items 1 to 4 follow the order of kLumpedKinds.
                kind->addItem(QStringLiteral("—"));
                kind->addItem(tr("串联电感 L"));
                kind->addItem(tr("串联电容 C"));
                kind->addItem(tr("并联电感 L"));
                kind->addItem(tr("并联电容 C"));
                auto *value = field(valueFieldName(row));
                // field() made the edit a child of m_answers; here it moves under the row's own
                // widget.
                value->setParent(line);
                auto *unit = new QLabel(line);
                unit->setObjectName(unitLabelName(row));
                // Greys out the value field for "—" and labels the unit nH for an inductor or pF
                // for a capacitor.
                auto units = [kind, unit, value] {
                    const int k = kind->currentIndex();
                    value->setEnabled(k > 0);
                    unit->setText(k <= 0                      ? QString()
                            : isInductor(kLumpedKinds[k - 1]) ? QStringLiteral("nH")
                                                              : QStringLiteral("pF"));
                };
                // Connected before the kept choice is restored, so setting the index runs units;
                // the explicit call below covers an index that did not change.
                connect(kind, &QComboBox::currentIndexChanged, line, units);
                if (auto it = w.choices.find(kind->objectName()); it != w.choices.end())
                    kind->setCurrentIndex(it->second);
                units();
                h->addWidget(kind);
                h->addWidget(value, 1);
                h->addWidget(unit);
                // The unit label is at least as wide as "nH ", so the row's layout does not shift
                // when the unit changes or is blank.
                unit->setMinimumWidth(unit->fontMetrics().horizontalAdvance(QStringLiteral("nH ")));
                m_answerForm->addRow(tr("从负载起第 %1 个元件").arg(row + 1), line);
            }
            break;
        }
        default:
            m_answerForm->addRow(caption(v.key), field(fieldName(v.key)));
            break;
        }
    }
    // With the load in the forbidden region the lengths are not asked.
    if (auto *box = m_answers->findChild<QCheckBox *>(QStringLiteral("answer_impossible"))) {
        auto lengths = [this, box] {
            for (const char *key : {"l1", "l2"})
                if (auto *e = m_answers->findChild<QLineEdit *>(fieldName(key)))
                    e->setEnabled(!box->isChecked());
        };
        connect(box, &QCheckBox::toggled, m_answers, lengths);
        lengths();
    }
    m_answers->show();
}

std::optional<Answer> PracticeWindow::readFields()
{
    const Problem &p = m_set.problems[std::size_t(m_current)];
    Answer a;
    bool sound = true;
    // Reads one field as a number. An unparsable or infinite value marks the field, makes the
    // answer unsound and yields 0, so reading goes on and every bad field is marked in one pass.
    auto number = [&](const QString &name) -> double {
        auto *e = m_answers->findChild<QLineEdit *>(name);
        // A field that does not exist reads as 0 and does not make the answer unsound.
        if (!e)
            return 0;
        const std::optional<double> v = parseNumber(e->text().toStdString());
        if (!v || !std::isfinite(*v)) {
            showRefusal(e, Refusal::NotANumber);
            sound = false;
            return 0;
        }
        return *v;
    };
    const auto *impossible = m_answers->findChild<QCheckBox *>(QStringLiteral("answer_impossible"));
    // A ticked impossible box is the whole answer: no other field is read or marked.
    if (impossible && impossible->isChecked()) {
        a.set("impossible", true);
        return a;
    }
    for (const practice::AskedValue &v : practice::askedValues(p.topic)) {
        switch (v.measure) {
        case Measure::Complex: {
            const double re = number(fieldName(v.key, "re")), im = number(fieldName(v.key, "im"));
            a.set(v.key, practice::Complex(re, im));
            break;
        }
        case Measure::Flag:
            break;
        case Measure::Elements: {
            std::vector<practice::Element> elements;
            for (int row = 0; row < kElementRows; ++row) {
                auto *kind = m_answers->findChild<QComboBox *>(kindBoxName(row));
                const int k = kind ? kind->currentIndex() : 0;
                // Rows set to "—" are skipped, so an answer may hold fewer elements than there are
                // rows.
                if (k <= 0)
                    continue;
                const ElementKind ek = kLumpedKinds[k - 1];
                // The typed value is scaled to henries or farads; for example, 2.5 in an inductor
                // row becomes 2.5e-9.
                const double value = number(valueFieldName(row)) * (isInductor(ek) ? 1e-9 : 1e-12);
                elements.push_back(practice::Element::lumped(ek, value));
            }
            a.set(v.key, elements);
            break;
        }
        default:
            a.set(v.key, number(fieldName(v.key)));
            break;
        }
    }
    // Every field is read before refusing, so each bad field is marked in the same check.
    if (!sound)
        return std::nullopt;
    return a;
}

// ---------------------------------------------------------------- checking

void PracticeWindow::check()
{
    if (m_set.problems.empty())
        return;
    const std::optional<Answer> a = readFields();
    if (!a) {
        // The refusal is shown in the status bar for ten seconds; the answer and verdict already
        // stored stay as they were.
        statusBar()->showMessage(tr("请在标红的框中输入数字。"), 10000);
        return;
    }
    Work &w = m_work[std::size_t(m_current)];
    // The new answer and verdict replace any earlier ones for this problem; checkAnswer is given
    // the set's tolerance.
    w.answer = *a;
    w.verdict = practice::checkAnswer(m_set.problems[std::size_t(m_current)], &*a, m_set.tolerance);
    // Any check counts as unsaved work until saveAnswersTo succeeds.
    m_unsaved = true;
    // The fields are kept again so the stored texts match the answer just checked.
    keepFields();
    refreshProblem();
    refreshScore();
}

void PracticeWindow::hint()
{
    if (m_set.problems.empty())
        return;
    // The hint stays on for this problem; refreshChart then shows the first construction step,
    // unless a verdict shows the whole construction.
    m_work[std::size_t(m_current)].hint = true;
    refreshProblem();
}

QString PracticeWindow::hintText(Topic t) const
{
    switch (t) {
    case Topic::Admittance:
        return tr("在圆图上找到 z，沿等|Γ|圆转 180°（过圆心到对面的点），那一点读出的就是 y。");
    case Topic::Reflection:
        return tr(
            "在圆图上找到 z：圆心到它的距离是 |Γ|，它与正实轴的夹角是 ∠Γ；过它的等|Γ|圆与正实轴的交点读出驻波比。");
    case Topic::Line:
        return tr("在圆图上找到 z，沿等|Γ|圆向电源方向（顺时针）转过线长。");
    case Topic::StandingWave:
        return tr("在圆图上找到 z，沿等|Γ|圆向电源方向（顺时针）转：到正实轴是电压最大点，到负实轴是电压最小点。");
    case Topic::SingleStub:
        return tr("在圆图上找到 z，沿等|Γ|圆向电源方向（顺时针）转到 g = 1 圆上：转过的就是 d。");
    case Topic::DoubleStub:
        return tr("在圆图上找到 y，沿等 g 圆移动到转过间距后的 g = 1 圆上：第一个短截线加上的就是这段电纳。");
    case Topic::LNetwork:
        return tr("把负载归一化（z = Z/Z0）找到它，第一个元件沿等 r 圆（串联）或等 g 圆（并联）把它移到 g = 1 或 r = 1 "
                  "圆上。");
    case Topic::QuarterWave:
        return tr("在圆图上找到 z，沿等|Γ|圆向电源方向（顺时针）转到实轴：电压最大点或最小点，那里的阻抗是实数。");
    }
    // Reached only for a topic value that none of the cases lists.
    return QString();
}

QString PracticeWindow::feedbackText(const Work &w) const
{
    // With no verdict there is no feedback at all.
    if (!w.verdict)
        return QString();
    const practice::Verdict &v = *w.verdict;
    const QString right = answerShown(v.right);
    if (v.correct)
        return QStringLiteral("✓ ") + tr("正确。答案：%1").arg(right);
    QString text = QStringLiteral("✗ ");
    // A recognised mistake is named in the language shown; otherwise a general sentence is used.
    // The right answer follows in either case.
    if (v.mistake) {
        const bool english = shownLanguage() == practice::Language::English;
        text += QString::fromUtf8(english ? v.mistake->english : v.mistake->chinese);
        // Chinese sentences follow each other without a space.
        if (english)
            text += QLatin1Char(' ');
    } else {
        text += tr("答案不对。");
    }
    return text + tr("正确答案：%1").arg(right);
}

// ---------------------------------------------------------------- showing

QString PracticeWindow::setTitle() const
{
    // A drawn set's title in the language shown; an opened one's as its file has it.
    if (!m_drawn || shownLanguage() == practice::Language::English)
        return fromUtf8(m_set.title);
    // Topic names are deduplicated, in the order drawn; when there are as many names as topics,
    // the all-topics wording replaces the list.
    QStringList names;
    for (const Topic t : m_drawn->topics) {
        const QString name = QString::fromUtf8(practice::topicTitle(t, practice::Language::Chinese));
        if (!names.contains(name))
            names << name;
    }
    const QString which = names.size() == int(practice::allTopics().size()) ? tr("全部题型") : names.join(tr("、"));
    return tr("Smith 圆图练习：%1（种子 %2）").arg(which).arg(m_drawn->seed);
}

void PracticeWindow::refreshProblem()
{
    // The title and window title are refreshed even for an empty set; everything after needs a
    // current problem.
    const int n = int(m_set.problems.size());
    const QString title = setTitle();
    m_title->setText(title);
    setWindowTitle(title.isEmpty() ? tr("练习") : tr("练习 — %1").arg(title));
    if (n == 0)
        return;
    const Problem &p = m_set.problems[std::size_t(m_current)];
    const Work &w = m_work[std::size_t(m_current)];
    const practice::Language l = shownLanguage();
    m_number->setText(tr("第 %1 题，共 %2 题 · %3")
                          .arg(m_current + 1)
                          .arg(n)
                          .arg(QString::fromUtf8(practice::topicTitle(p.topic, l))));
    m_statement->setText(
        tr("已知：%1").arg(givensText(p)) + QLatin1Char('\n') + QString::fromUtf8(practice::questionText(p.topic, l)));
    m_feedback->setText(feedbackText(w));
    QPalette pal = m_feedback->palette();
    // The feedback is coloured green for right, red for wrong, and the window's normal text colour
    // when nothing is checked.
    pal.setColor(QPalette::WindowText,
        !w.verdict               ? palette().color(QPalette::WindowText)
            : w.verdict->correct ? QColor(0, 120, 40)
                                 : QColor(190, 0, 0));
    m_feedback->setPalette(pal);
    m_hint->setText(w.hint ? tr("提示：") + hintText(p.topic) : QString());
    // The previous and next controls are enabled only when a problem exists in that direction.
    m_previous->setEnabled(m_current > 0);
    m_next->setEnabled(m_current + 1 < n);
    m_previousButton->setEnabled(m_current > 0);
    m_nextButton->setEnabled(m_current + 1 < n);
    refreshChart();
}

void PracticeWindow::refreshChart()
{
    const Problem &p = m_set.problems[std::size_t(m_current)];
    const Work &w = m_work[std::size_t(m_current)];
    // The student's mark is read before the scene is replaced, then put back into the new one.
    const std::optional<std::complex<double>> mark = m_chart->mark();
    ChartScene scene;
    // Without a verdict, the grid comes from the topic alone, with no VSWR circle.
    ChartOptions options = practicechart::problemOptions(p);
    if (w.verdict) {
        scene = practicechart::constructionScene(p, w.verdict->right);
        options = practicechart::problemOptions(p, &w.verdict->right);
    } else if (w.hint) {
        // A hint shows the first step of the first right answer, or just the load when there is no
        // right answer.
        const std::vector<Answer> rights = practice::rightAnswers(p);
        scene
            = rights.empty() ? practicechart::problemScene(p) : practicechart::constructionScene(p, rights.front(), 1);
    } else {
        scene = practicechart::problemScene(p);
    }
    scene.marker = mark;
    m_chart->setOptions(options);
    m_chart->setScene(std::move(scene));
}

void PracticeWindow::refreshScore()
{
    int right = 0, checked = 0;
    for (const Work &w : m_work)
        if (w.verdict) {
            ++checked;
            right += w.verdict->correct ? 1 : 0;
        }
    // The score counts right answers out of all the problems in the set, not just those checked.
    m_score->setText(tr("得分：%1 / %2（已检查 %3 题）").arg(right).arg(m_work.size()).arg(checked));
}

// ---------------------------------------------------------------- files

void PracticeWindow::inform(const QString &text)
{
    // The message is shown both in the status bar for ten seconds and as a warning through the
    // prompter.
    statusBar()->showMessage(text, 10000);
    m_prompter->warning(this, tr("练习"), text);
}

QString PracticeWindow::chooseFile(const QString &caption, const QString &filter, bool save, const QString &suffix)
{
    Prompter::FileRequest request;
    request.caption = caption;
    request.filter = filter;
    request.save = save;
    request.suffix = suffix;
    // Open, save and export all share this settings key for the folder last used.
    request.folderKey = QLatin1String(settingsKeys::practiceFolder);
    if (save)
        request.proposedName = tr("答案") + QLatin1Char('.') + suffix;
    return m_prompter->fileName(this, request);
}

bool PracticeWindow::maybeDiscard()
{
    // The question is asked only when checked answers are unsaved; Cancel, the default, keeps
    // them.
    if (!m_unsaved)
        return true;
    const auto answer = m_prompter->question(this, tr("练习"), tr("检查过的答案还没有保存。放弃它们吗？"),
        QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Cancel);
    return answer == QMessageBox::Discard;
}

void PracticeWindow::open()
{
    if (!maybeDiscard())
        return;
    const QString path = chooseFile(tr("打开题目"), tr("练习题 (*.json);;所有文件 (*)"), false, QString());
    // The folder is remembered only when the set opened.
    if (!path.isEmpty() && openSet(path))
        rememberFolder(QLatin1String(settingsKeys::practiceFolder), path);
}

QByteArray PracticeWindow::answersFileText() const
{
    // Writes one entry per problem, in order, with "null" for a problem never checked; an empty
    // set gives an empty array.
    QByteArray text = "{\"answers\": [";
    for (std::size_t i = 0; i < m_work.size(); ++i) {
        text += i == 0 ? "\n    " : ",\n    ";
        const std::string a = m_work[i].answer ? practice::answerToJson(*m_work[i].answer) : std::string("null");
        text += QByteArray(a.data(), qsizetype(a.size()));
    }
    text += "\n]}\n";
    return text;
}

bool PracticeWindow::saveAnswersTo(const QString &path)
{
    QString error;
    // On failure the reason is shown and m_unsaved stays as it was.
    if (!saveWhole(path, answersFileText(), error)) {
        inform(error);
        return false;
    }
    m_unsaved = false;
    statusBar()->showMessage(tr("答案已保存到 %1").arg(QFileInfo(path).fileName()), 10000);
    return true;
}

void PracticeWindow::saveAnswers()
{
    keepFields();
    const QString path = chooseFile(tr("保存答案"), tr("答案 (*.json)"), true, QStringLiteral("json"));
    if (!path.isEmpty() && saveAnswersTo(path))
        rememberFolder(QLatin1String(settingsKeys::practiceFolder), path);
}

bool PracticeWindow::exportReportTo(const QString &path)
{
    const practice::Language l = shownLanguage();
    int right = 0;
    // The score counts correct verdicts over all the problems.
    for (const Work &w : m_work)
        right += w.verdict && w.verdict->correct ? 1 : 0;
    // Every text put into the HTML is escaped, so a "<" in a title or an answer stays visible
    // text.
    QString html = QStringLiteral("<h2>%1</h2>").arg(setTitle().toHtmlEscaped());
    html += QStringLiteral("<p>%1</p>").arg(tr("得分：%1 / %2").arg(right).arg(m_work.size()).toHtmlEscaped());
    html += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\" width=\"100%\"><tr>");
    for (const QString &head : {tr("题"), tr("题型"), tr("已知"), tr("你的答案"), tr("结果")})
        html += QStringLiteral("<th>%1</th>").arg(head.toHtmlEscaped());
    html += QStringLiteral("</tr>");
    // Rows run to the shorter of the problems and their work.
    for (std::size_t i = 0; i < m_set.problems.size() && i < m_work.size(); ++i) {
        const Problem &p = m_set.problems[i];
        const Work &w = m_work[i];
        const QString given = givensText(p);
        const QString answer = w.answer ? answerShown(*w.answer) : tr("（未检查）");
        const QString result = w.verdict ? feedbackText(w) : QString();
        html += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td><td>%5</td></tr>")
                    .arg(i + 1)
                    .arg(QString::fromUtf8(practice::topicTitle(p.topic, l)).toHtmlEscaped(), given.toHtmlEscaped(),
                        answer.toHtmlEscaped(), result.toHtmlEscaped());
    }
    html += QStringLiteral("</table>");

    QString error;
    const bool ok = saveThrough(path, error, [&html](QIODevice &device) {
        QPdfWriter writer(&device);
        writer.setPageSize(QPageSize(QPageSize::A4));
        // The writer is set to A4 at 150 dpi with 15 mm margins; QTextDocument::print lays the
        // table out across as many pages as it needs.
        writer.setResolution(150);
        writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        QTextDocument doc;
        doc.setHtml(html);
        doc.print(&writer);
        return true;
    });
    if (!ok) {
        inform(error);
        return false;
    }
    statusBar()->showMessage(tr("报告已导出到 %1").arg(QFileInfo(path).fileName()), 10000);
    return true;
}

void PracticeWindow::exportReport()
{
    keepFields();
    const QString path = chooseFile(tr("导出报告"), tr("PDF (*.pdf)"), true, QStringLiteral("pdf"));
    if (!path.isEmpty() && exportReportTo(path))
        rememberFolder(QLatin1String(settingsKeys::practiceFolder), path);
}

// ---------------------------------------------------------------- the window

void PracticeWindow::closeEvent(QCloseEvent *event)
{
    // The typed text is kept before asking, as the file actions do.
    keepFields();
    if (!maybeDiscard()) {
        event->ignore();
        return;
    }
    // The geometry is saved only when the close goes ahead.
    QSettings().setValue(QLatin1String(settingsKeys::practiceGeometry), saveGeometry());
    event->accept();
}

void PracticeWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // The m_chart test skips a language change that arrives before the widgets exist.
    if (event->type() != QEvent::LanguageChange || !m_chart)
        return;
    // The fields' captions are built with the problem: built again, with what was typed.
    keepFields();
    // The fields are rebuilt after keepFields so that what was typed returns under the new
    // captions.
    if (!m_set.problems.empty())
        buildAnswerFields();
    retranslateUi();
    refreshScore();
}

} // namespace smith
