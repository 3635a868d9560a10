/*
 * Builds the amplifier panel: fields for a typed device's S-parameters and noise parameters, the
 * lists of gain and noise circles, the chart's plane, two ChainEditors for the input and output
 * networks, and read-only text for the analysis at the marker frequency. Each edit, whether a
 * device field, a button or an editor signal, copies the document's AmplifierState, changes the
 * copy and hands it to changeAmplifier together with a description that is built later in the
 * current language. The panel shows the document only through refresh. m_filling is set while
 * refresh writes into the widgets, so the signals those writes raise are not taken as edits. The
 * circle lists and the plane never touch the document; they only emit viewChanged.
 */
#include "amplifierpanel.h"

#include "chaineditor.h"
#include "designpanel.h"
#include "designtext.h"
#include "matchpanel.h"

#include <cascade.h>
#include <device.h>
#include <form1.h>
#include <measured.h>
#include <prompter.h>
#include <settings_keys.h>
#include <text.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace smith {

using namespace design;

namespace {

QString qs(const std::string &s) { return QString::fromStdString(s); }

// Readouts use 4 significant digits unless a caller asks for more.
QString number(double v, int significant = 4) { return qs(formatNumber(v, significant)); }

QString numberOr(const std::optional<double> &v, int significant = 4)
{
    // An empty or non-finite value (infinite or NaN) shows as a dash rather than "inf" or "nan".
    return v && std::isfinite(*v) ? number(*v, significant) : QStringLiteral("—");
}

QString polar(std::complex<double> z) { return qs(amplifier::formatPolar(z)); }

// The most circles of one kind drawn.
constexpr std::size_t maxCircles = 12;

// Parses a list of circle values. Separators may be any mix of commas, semicolons and whitespace.
// Parsing uses the C locale, so "2.5" always takes a dot. Entries that are not numbers, are not
// finite, or have a magnitude of 1000 or more are dropped. For example, "8, 10;x 2000 3" gives {8,
// 10, 3}.
std::vector<double> listed(const QLineEdit *field)
{
    // Static, so the pattern is compiled once and not on every call.
    static const QRegularExpression separators(QStringLiteral("[,;\\s]+"));
    std::vector<double> out;
    for (const QString &t : field->text().split(separators, Qt::SkipEmptyParts)) {
        bool ok = false;
        const double v = QLocale::c().toDouble(t, &ok);
        // The cap of maxCircles counts accepted values only, so a thirteenth valid number is
        // dropped, while bad entries before it do not use up any of the twelve places.
        if (ok && std::isfinite(v) && std::abs(v) < 1000 && out.size() < maxCircles)
            out.push_back(v);
    }
    return out;
}

// Editable fields show 6 significant digits, more than the 4 used in readouts.
QString editText(double v) { return qs(formatNumber(v, 6)); }

} // namespace

// Returns a default-constructed view when the document holds no amplifier.
AmplifierView amplifierView(const DesignDocument &document)
{
    AmplifierView v;
    if (!document.isAmplifier())
        return v;
    const AmplifierState &a = document.amplifier();
    const double f = document.markerFrequency();
    // A measured device is read at the marker's sample index, so its values are a measured sample
    // and not an interpolation. A typed device is evaluated at the marker frequency.
    v.s = std::holds_alternative<MeasuredDevice>(a.design.device)
        ? amplifier::deviceAtIndex(a.design, std::size_t(document.markerIndex()))
        : amplifier::deviceAt(a.design, f);
    v.noise = amplifier::noiseAt(a.design, f);
    const auto point = amplifier::amplifierAt(a.design, f);
    // A placed termination takes precedence. Otherwise the value is what the networks present at
    // f, and if that cannot be computed it is 0, which is a Z0 termination.
    v.gammaSource = a.gammaSource ? *a.gammaSource : point ? point->gammaSource : std::complex<double>();
    v.gammaLoad = a.gammaLoad ? *a.gammaLoad : point ? point->gammaLoad : std::complex<double>();
    // Without S-parameters at this frequency, analysis and values keep their defaults.
    if (v.s) {
        v.analysis = amplifier::analyse(*v.s);
        v.values = amplifier::terminationValues(*v.s, v.noise, v.gammaSource, v.gammaLoad, a.design.z0);
    }
    return v;
}

// Returns an empty Design when the document holds no amplifier. The load stays unset when the
// termination maps to no passive impedance.
Design amplifierMatchDesign(const DesignDocument &document, AmplifierPlane plane)
{
    Design d;
    if (!document.isAmplifier())
        return d;
    const AmplifierState &a = document.amplifier();
    const AmplifierView v = amplifierView(document);
    const std::complex<double> gamma = std::conj(plane == AmplifierPlane::Source ? v.gammaSource : v.gammaLoad);
    d.z0 = a.design.z0;
    d.f0 = a.design.f0;
    d.sweep = a.design.sweep;
    // Γ to impedance. For example, with z0 = 50 and Γ* = 0.5 the result is 50·1.5/0.5 = 150 Ω.
    // When Γ* = 1 the division is by zero, the result is not finite, and no load is set.
    const std::complex<double> z = a.design.z0 * (1.0 + gamma) / (1.0 - gamma);
    // A negative resistance (|Γ| > 1) is also refused. For example, Γ* = 2 gives 50·3/(−1) = −150
    // Ω.
    if (std::isfinite(z.real()) && std::isfinite(z.imag()) && z.real() >= 0)
        d.load = ImpedanceLoad{z.real(), z.imag()};
    return d;
}

AmplifierPanel::AmplifierPanel(DesignDocument *document, QWidget *parent)
    : QWidget(parent)
    , m_document(document)
{
    setObjectName(QStringLiteral("amplifierPanel"));
    auto *layout = new QVBoxLayout(this);
    // Each caption keeps its untranslated source text in the "source" property, and m_captions
    // lists every caption, so that retranslate can look each one up again in the new language.
    const auto caption = [this](QWidget *parent, const char *source) {
        auto *label = new QLabel(parent);
        label->setProperty("source", QByteArray(source));
        m_captions.push_back(label);
        return label;
    };

    // What the device does.
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("amplifierSummary"));
    m_summary->setWordWrap(true);
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_summary);
    m_points = new QLabel(this);
    m_points->setObjectName(QStringLiteral("amplifierPoints"));
    m_points->setWordWrap(true);
    m_points->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_points);
    // The device.
    auto *device = new QGroupBox(this);
    device->setObjectName(QStringLiteral("deviceBox"));
    auto *grid = new QGridLayout(device);
    // The order s11, s21, s12, s22 is the index of m_s. deviceEdited and refresh rely on the same
    // order through their parts arrays.
    const char *names[4] = {"s11", "s21", "s12", "s22"};
    grid->addWidget(caption(device, QT_TRANSLATE_NOOP("smith::DesignWindow", "幅度")), 0, 1);
    grid->addWidget(caption(device, QT_TRANSLATE_NOOP("smith::DesignWindow", "角度 (°)")), 0, 2);
    for (int i = 0; i < 4; ++i) {
        grid->addWidget(new QLabel(QString::fromLatin1(names[i]).toUpper(), device), i + 1, 0);
        // The field object names become, for example, "s11Mag" and "s11Angle" (see polarRow).
        m_s[i] = polarRow(device, names[i]);
        grid->addWidget(m_s[i].magnitude, i + 1, 1);
        grid->addWidget(m_s[i].degrees, i + 1, 2);
    }
    m_hasNoise = new QCheckBox(device);
    m_hasNoise->setObjectName(QStringLiteral("noiseData"));
    grid->addWidget(m_hasNoise, 5, 0, 1, 3);
    grid->addWidget(caption(device, QT_TRANSLATE_NOOP("smith::DesignWindow", "NFmin (dB)")), 6, 0);
    m_nfMin = new QLineEdit(device);
    m_nfMin->setObjectName(QStringLiteral("nfMin"));
    grid->addWidget(m_nfMin, 6, 1);
    grid->addWidget(new QLabel(QStringLiteral("Γopt"), device), 7, 0);
    m_gammaOpt = polarRow(device, "gammaOpt");
    grid->addWidget(m_gammaOpt.magnitude, 7, 1);
    grid->addWidget(m_gammaOpt.degrees, 7, 2);
    grid->addWidget(caption(device, QT_TRANSLATE_NOOP("smith::DesignWindow", "Rn (Ω)")), 8, 0);
    m_rn = new QLineEdit(device);
    m_rn->setObjectName(QStringLiteral("rn"));
    grid->addWidget(m_rn, 8, 1);
    m_deviceFile = new QLabel(device);
    m_deviceFile->setObjectName(QStringLiteral("deviceFile"));
    m_deviceFile->setWordWrap(true);
    grid->addWidget(m_deviceFile, 9, 0, 1, 3);
    m_readFile = new QPushButton(device);
    m_readFile->setObjectName(QStringLiteral("readDevice"));
    m_typed = new QPushButton(device);
    m_typed->setObjectName(QStringLiteral("typedDevice"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_readFile);
    buttons->addWidget(m_typed);
    buttons->addStretch(1);
    grid->addLayout(buttons, 10, 0, 1, 3);
    layout->addWidget(device);

    // The circles and the plane.
    auto *circles = new QGroupBox(this);
    circles->setObjectName(QStringLiteral("circlesBox"));
    auto *form = new QFormLayout(circles);
    m_plane = new QComboBox(circles);
    m_plane->setObjectName(QStringLiteral("plane"));
    // Both plane items start empty and get their text in retranslate. Index 0 is the source plane
    // and index 1 the load plane, as plane() reads them.
    m_plane->addItem(QString());
    m_plane->addItem(QString());
    form->addRow(caption(circles, QT_TRANSLATE_NOOP("smith::DesignWindow", "圆图平面")), m_plane);
    m_availableGains = new QLineEdit(circles);
    m_availableGains->setObjectName(QStringLiteral("availableGains"));
    form->addRow(caption(circles, QT_TRANSLATE_NOOP("smith::DesignWindow", "资用增益圆 GA (dB)")), m_availableGains);
    m_operatingGains = new QLineEdit(circles);
    m_operatingGains->setObjectName(QStringLiteral("operatingGains"));
    form->addRow(caption(circles, QT_TRANSLATE_NOOP("smith::DesignWindow", "工作增益圆 GP (dB)")), m_operatingGains);
    m_noiseFigures = new QLineEdit(circles);
    m_noiseFigures->setObjectName(QStringLiteral("noiseFigures"));
    form->addRow(caption(circles, QT_TRANSLATE_NOOP("smith::DesignWindow", "噪声系数圆 F (dB)")), m_noiseFigures);
    m_conjugate = new QToolButton(circles);
    m_conjugate->setObjectName(QStringLiteral("conjugateMatch"));
    m_conjugate->setToolButtonStyle(Qt::ToolButtonTextOnly);
    form->addRow(m_conjugate);
    layout->addWidget(circles);

    m_networks = new QLabel(this);
    m_networks->setObjectName(QStringLiteral("amplifierNetworks"));
    m_networks->setWordWrap(true);
    layout->addWidget(m_networks);
    // The networks, edited by hand as a one-port design's chain.
    for (const AmplifierPlane plane : {AmplifierPlane::Source, AmplifierPlane::Load}) {
        const bool input = plane == AmplifierPlane::Source;
        auto *box = new QGroupBox(this);
        box->setObjectName(input ? QStringLiteral("inputNetworkBox") : QStringLiteral("outputNetworkBox"));
        auto *boxLayout = new QVBoxLayout(box);
        auto *editor = new ChainEditor(
            input ? QStringLiteral("inputNetworkTable") : QStringLiteral("outputNetworkTable"), true, box);
        editor->setObjectName(input ? QStringLiteral("inputNetworkEditor") : QStringLiteral("outputNetworkEditor"));
        boxLayout->addWidget(editor);
        layout->addWidget(box);
        (input ? m_inputEditor : m_outputEditor) = editor;
        wireEditor(plane);
    }
    auto *formulaBox = new QGroupBox(this);
    formulaBox->setObjectName(QStringLiteral("amplifierFormulaBox"));
    auto *formulaLayout = new QVBoxLayout(formulaBox);
    m_formula = new QLabel(formulaBox);
    m_formula->setObjectName(QStringLiteral("amplifierFormula"));
    m_formula->setWordWrap(true);
    m_formula->setTextInteractionFlags(Qt::TextSelectableByMouse);
    formulaLayout->addWidget(m_formula);
    layout->addWidget(formulaBox);
    layout->addStretch(1);

    // Every line edit gets a length cap of 64. The three circle lists redraw the chart on each
    // keystroke. The device fields clear their refusal mark as the user types and commit only on
    // editingFinished.
    for (QLineEdit *field : findChildren<QLineEdit *>()) {
        field->setMaxLength(64);
        if (field == m_availableGains || field == m_operatingGains || field == m_noiseFigures) {
            connect(field, &QLineEdit::textChanged, this, &AmplifierPanel::viewChanged);
            continue;
        }
        connect(field, &QLineEdit::textEdited, this, [field] { showRefusal(field, Refusal::None); });
        connect(field, &QLineEdit::editingFinished, this, &AmplifierPanel::deviceEdited);
    }
    // refresh calls setChecked with m_filling set, so a toggle it causes is not read back as an
    // edit.
    connect(m_hasNoise, &QCheckBox::toggled, this, [this] {
        if (!m_filling)
            deviceEdited();
    });
    connect(m_plane, &QComboBox::currentIndexChanged, this, &AmplifierPanel::viewChanged);
    connect(m_readFile, &QPushButton::clicked, this, &AmplifierPanel::readDeviceFile);
    connect(m_typed, &QPushButton::clicked, this, &AmplifierPanel::typedDevice);
    // These defaults are set after the connections, so each setText already emits viewChanged.
    m_availableGains->setText(QStringLiteral("8, 10"));
    m_operatingGains->setText(QStringLiteral("10, 11"));
    m_noiseFigures->setText(QStringLiteral("2, 2.5, 3"));
    // retranslate gives every widget its text and ends with refresh, which shows the document for
    // the first time.
    retranslate();
}

AmplifierPanel::PolarFields AmplifierPanel::polarRow(QWidget *parent, const char *name)
{
    PolarFields f;
    f.magnitude = new QLineEdit(parent);
    f.magnitude->setObjectName(QLatin1String(name) + QStringLiteral("Mag"));
    f.degrees = new QLineEdit(parent);
    f.degrees->setObjectName(QLatin1String(name) + QStringLiteral("Angle"));
    return f;
}

void AmplifierPanel::setConjugateAction(QAction *action) { m_conjugate->setDefaultAction(action); }

// Any index other than 1 counts as the source plane, including −1 when nothing is selected.
AmplifierPlane AmplifierPanel::plane() const
{
    return m_plane->currentIndex() == 1 ? AmplifierPlane::Load : AmplifierPlane::Source;
}

// Each call parses the field's current text again; the parsed values are not kept.
std::vector<double> AmplifierPanel::availableGains() const { return listed(m_availableGains); }
std::vector<double> AmplifierPanel::operatingGains() const { return listed(m_operatingGains); }
std::vector<double> AmplifierPanel::noiseFigures() const { return listed(m_noiseFigures); }
QString AmplifierPanel::summaryText() const { return m_summary->text(); }
QString AmplifierPanel::formulaText() const { return m_formula->text(); }

void AmplifierPanel::retranslate()
{
    // Looks the stored source text up again in the new language.
    for (QLabel *label : m_captions)
        label->setText(DesignText::tr(label->property("source").toByteArray().constData()));
    // Group boxes are found by the object names set in the constructor. A renamed box would make
    // findChild return null here.
    findChild<QGroupBox *>(QStringLiteral("deviceBox"))->setTitle(DesignText::tr("器件"));
    findChild<QGroupBox *>(QStringLiteral("circlesBox"))->setTitle(DesignText::tr("圆"));
    findChild<QGroupBox *>(QStringLiteral("amplifierFormulaBox"))->setTitle(DesignText::tr("公式"));
    findChild<QGroupBox *>(QStringLiteral("inputNetworkBox"))->setTitle(DesignText::tr("输入网络（从信号源到器件）"));
    findChild<QGroupBox *>(QStringLiteral("outputNetworkBox"))->setTitle(DesignText::tr("输出网络（从负载到器件）"));
    m_inputEditor->retranslate();
    m_outputEditor->retranslate();
    m_hasNoise->setText(DesignText::tr("噪声参数"));
    m_readFile->setText(DesignText::tr("读取器件文件…"));
    m_typed->setText(DesignText::tr("改为输入的器件"));
    m_plane->setItemText(0, DesignText::tr("源平面 ΓS（匹配页求输入网络）"));
    m_plane->setItemText(1, DesignText::tr("负载平面 ΓL（匹配页求输出网络）"));
    for (QLineEdit *list : {m_availableGains, m_operatingGains, m_noiseFigures})
        list->setPlaceholderText(DesignText::tr("例如 8, 10"));
    // The summary, points and network texts are built from translated templates, so they have to
    // be built again.
    refresh();
}

// Trims the text and parses it in the C locale. When the text is not a finite number, the field is
// marked as refused and nullopt is returned. Otherwise any earlier mark is cleared.
std::optional<double> AmplifierPanel::numberIn(QLineEdit *field)
{
    bool ok = false;
    const double v = QLocale::c().toDouble(field->text().trimmed(), &ok);
    if (!ok || !std::isfinite(v)) {
        showRefusal(field, Refusal::NotANumber);
        return std::nullopt;
    }
    showRefusal(field, Refusal::None);
    return v;
}

void AmplifierPanel::deviceEdited()
{
    // Returns while refresh is writing into the fields and when the document holds no amplifier.
    if (m_filling || !m_document->isAmplifier())
        return;
    AmplifierState next = m_document->amplifier();
    // Only a typed device can be edited by hand. refresh disables these fields for a measured
    // device.
    if (!std::holds_alternative<TypedDevice>(next.design.device))
        return;
    // Every field is read first: one that holds no number changes nothing.
    bool all = true;
    // Every field is read so that each bad field gets its own refusal mark. The 0.0 fallback only
    // fills the device; when any field fails, `all` is false and the device is discarded.
    const auto read = [&](QLineEdit *field) {
        const auto v = numberIn(field);
        all = all && v;
        return v.value_or(0.0);
    };
    TypedDevice d;
    Polar *parts[4] = {&d.s11, &d.s21, &d.s12, &d.s22};
    for (int i = 0; i < 4; ++i)
        *parts[i] = Polar{read(m_s[i].magnitude), read(m_s[i].degrees)};
    // The noise fields are read only while the box is checked. Unchecking the box therefore
    // commits a device without noise data.
    if (m_hasNoise->isChecked())
        d.noise = TypedNoise{read(m_nfMin), Polar{read(m_gammaOpt.magnitude), read(m_gammaOpt.degrees)}, read(m_rn)};
    if (!all)
        return;
    // editingFinished also fires when focus leaves a field that was not changed. An identical
    // device makes no undo step.
    if (d == std::get<TypedDevice>(next.design.device))
        return;
    next.design.device = d;
    // The description is a function, so its text is taken in whatever language is shown when it is
    // asked for.
    m_document->changeAmplifier(next, [] { return DesignText::tr("修改器件"); });
}

void AmplifierPanel::wireEditor(AmplifierPlane plane)
{
    ChainEditor *editor = networkEditor(plane);
    const bool input = plane == AmplifierPlane::Source;
    // A reference to the member. The lambdas below capture it by reference and so write the
    // panel's field directly; it lives as long as the panel does.
    int &selected = input ? m_inputSelected : m_outputSelected;
    // Reads the document's current network on every call rather than keeping a copy from when the
    // editor was wired.
    const auto elements = [this, input]() -> const std::vector<Element> & {
        const AmplifierDesign &d = m_document->amplifier().design;
        return input ? d.input : d.output;
    };
    // "输入网络：添加串联电感": which network and what was done to it.
    // Asked again in the language shown whenever it changes.
    const auto named = [input](std::function<QString()> what) {
        return [input, what] {
            return (input ? DesignText::tr("输入网络：%1") : DesignText::tr("输出网络：%1")).arg(what());
        };
    };
    connect(editor, &ChainEditor::rowSelected, this, [&selected](int row) { selected = row; });
    // The editor's refusals, such as an element with a problem, go to the document.
    connect(editor, &ChainEditor::refused, m_document, &DesignDocument::refuse);
    connect(editor, &ChainEditor::elementEdited, this, [=, this](int row, const Element &e) {
        // Edits that arrive while refresh is filling the editor are ignored. The row is checked
        // against the document's chain, because the editor may still be showing an older, longer
        // one.
        if (m_filling || !m_document->isAmplifier() || row >= int(elements().size()))
            return;
        std::vector<Element> next = elements();
        next[std::size_t(row)] = e;
        changeNetwork(
            plane, next, named([kind = e.kind] { return DesignText::tr("修改%1").arg(kindNoun(kind)); }), row);
    });
    connect(editor, &ChainEditor::addRequested, this, [=, this](ElementKind kind) {
        if (!m_document->isAmplifier())
            return;
        const AmplifierDesign &d = m_document->amplifier().design;
        std::vector<Element> next = elements();
        // The new element is appended at the end of the chain, which is the device side, and its
        // values are worked out from the design's z0 and f0.
        next.push_back(defaultElement(kind, d.z0, d.f0));
        changeNetwork(
            plane, next, named([kind] { return DesignText::tr("添加%1").arg(kindNoun(kind)); }), int(next.size()) - 1);
    });
    connect(editor, &ChainEditor::kindRequested, this, [=, this](int row, ElementKind kind) {
        if (!m_document->isAmplifier() || row >= int(elements().size()))
            return;
        const AmplifierDesign &d = m_document->amplifier().design;
        std::vector<Element> next = elements();
        const ElementKind was = next[std::size_t(row)].kind;
        // Asking for the kind the element already has makes no step.
        if (was == kind)
            return;
        // withKind keeps the value when the old and new kinds can share it.
        next[std::size_t(row)] = withKind(next[std::size_t(row)], kind, d.z0, d.f0);
        changeNetwork(plane, next,
            named([was, kind] { return DesignText::tr("%1改为%2").arg(kindNoun(was), kindNoun(kind)); }), row);
    });
    connect(editor, &ChainEditor::removeRequested, this, [=, this](int row) {
        if (!m_document->isAmplifier() || row >= int(elements().size()))
            return;
        std::vector<Element> next = elements();
        const ElementKind kind = next[std::size_t(row)].kind;
        next.erase(next.begin() + row);
        changeNetwork(plane, next, named([kind] { return DesignText::tr("删除%1").arg(kindNoun(kind)); }),
            std::min(row, int(next.size()) - 1));
    });
}

void AmplifierPanel::changeNetwork(
    AmplifierPlane plane, std::vector<Element> elements, std::function<QString()> describe, int select)
{
    // Clearing the placed termination makes amplifierView fall back to what the changed network
    // presents.
    AmplifierState next = m_document->amplifier();
    if (plane == AmplifierPlane::Source) {
        next.design.input = std::move(elements);
        next.gammaSource.reset();
        // The selection is stored before the change is made, so the next refresh passes it to
        // showChain.
        m_inputSelected = select;
    } else {
        next.design.output = std::move(elements);
        next.gammaLoad.reset();
        m_outputSelected = select;
    }
    m_document->changeAmplifier(next, std::move(describe));
}

void AmplifierPanel::readDeviceFile()
{
    // Nothing happens until a prompter has been set through setPrompter.
    if (!m_prompter || !m_document->isAmplifier())
        return;
    Prompter::FileRequest request;
    request.caption = DesignText::tr("读取器件文件");
    request.filter = DesignText::tr("Touchstone 二端口 (*.s2p *.S2P *.ts);;所有文件 (*)");
    request.folderKey = QLatin1String(settingsKeys::designFolder);
    const QString path = m_prompter->fileName(this, request);
    // An empty path means the request was cancelled.
    if (path.isEmpty())
        return;
    const QString file = QFileInfo(path).absoluteFilePath();
    // The path is passed to the reader in the file system's 8-bit encoding, and the same form is
    // kept in device.path. refresh decodes it again with decodeName.
    const std::string name = QFile::encodeName(file).toStdString();
    const touchstone::ReadResult r = touchstone::readFile(name, measuredReadOptions());
    if (!r.ok) {
        m_document->refuse(DesignText::tr("器件文件不能读取：%1").arg(qs(r.message)));
        return;
    }
    AmplifierState next = m_document->amplifier();
    MeasuredDevice device;
    device.path = name;
    // deviceSamples returns an error message when the network cannot be used at this z0.
    if (auto error = amplifier::deviceSamples(device, r.network, next.design.z0, name)) {
        m_document->refuse(DesignText::tr("器件文件不能使用：%1").arg(qs(*error)));
        return;
    }
    // A file that reads cleanly but gives no samples is refused by its file name.
    if (!device.hasSamples()) {
        m_document->refuse(DesignText::tr("器件文件不能使用：%1").arg(QFileInfo(file).fileName()));
        return;
    }
    const auto &f = device.samples->frequencies;
    next.design.device = device;
    // The design frequency moves into the measured range when it lies outside it.
    if (!(next.design.f0 >= f.front() && next.design.f0 <= f.back()))
        next.design.f0 = f[f.size() / 2];
    m_document->changeAmplifier(next, [] { return DesignText::tr("读取器件文件"); });
}

void AmplifierPanel::typedDevice()
{
    if (!m_document->isAmplifier())
        return;
    AmplifierState next = m_document->amplifier();
    // The button only turns a measured device into a typed one.
    if (std::holds_alternative<TypedDevice>(next.design.device))
        return;
    // The measured device at the marker, typed.
    const AmplifierView v = amplifierView(*m_document);
    // Starts from textbookDevice. Its values are replaced whenever the measured device has
    // S-parameters at the marker.
    TypedDevice d = textbookDevice();
    if (v.s) {
        const auto typed = [](std::complex<double> z) {
            // The angle of a zero value is undefined, so it is written as 0°.
            return Polar{std::abs(z), std::abs(z) > 0 ? std::arg(z) * 180.0 / M_PI : 0.0};
        };
        d.s11 = typed(v.s->s11);
        d.s21 = typed(v.s->s21);
        d.s12 = typed(v.s->s12);
        d.s22 = typed(v.s->s22);
        // Noise data is kept only if the measured device has some at this frequency.
        d.noise.reset();
        if (v.noise)
            d.noise = TypedNoise{v.noise->nfMinDb, typed(v.noise->gammaOpt), v.noise->rn};
    }
    next.design.device = d;
    m_document->changeAmplifier(next, [] { return DesignText::tr("改为输入的器件"); });
}

void AmplifierPanel::refresh()
{
    if (!m_document->isAmplifier())
        return;
    // Stops the setText and setChecked calls below from being read back as edits.
    m_filling = true;
    const AmplifierState &a = m_document->amplifier();
    const auto *typed = std::get_if<TypedDevice>(&a.design.device);
    const auto *measured = std::get_if<MeasuredDevice>(&a.design.device);
    // A field marked as holding no number keeps what was typed there.
    const auto show = [](QLineEdit *field, double v) {
        const QString text = editText(v);
        if (field->text() != text && !field->property("notANumber").toBool())
            field->setText(text);
    };
    const AmplifierView v = amplifierView(*m_document);
    const Polar *parts[4] = {nullptr, nullptr, nullptr, nullptr};
    if (typed) {
        parts[0] = &typed->s11;
        parts[1] = &typed->s21;
        parts[2] = &typed->s12;
        parts[3] = &typed->s22;
    }
    for (int i = 0; i < 4; ++i) {
        // Only a typed device can be edited. A measured device's values are shown but the fields
        // are disabled.
        m_s[i].magnitude->setEnabled(typed);
        m_s[i].degrees->setEnabled(typed);
        if (typed) {
            show(m_s[i].magnitude, parts[i]->magnitude);
            show(m_s[i].degrees, parts[i]->degrees);
        } else if (v.s) {
            const std::complex<double> z[4] = {v.s->s11, v.s->s21, v.s->s12, v.s->s22};
            m_s[i].magnitude->setText(editText(std::abs(z[i])));
            m_s[i].degrees->setText(editText(std::abs(z[i]) > 0 ? std::arg(z[i]) * 180.0 / M_PI : 0.0));
        }
    }
    // For a typed device, whether it has noise data. For a measured one, whether noise data exists
    // at the marker.
    const bool noise = typed ? typed->noise.has_value() : v.noise.has_value();
    m_hasNoise->setChecked(noise);
    // The noise box can only be toggled for a typed device.
    m_hasNoise->setEnabled(typed);
    for (QLineEdit *f : {m_nfMin, m_gammaOpt.magnitude, m_gammaOpt.degrees, m_rn})
        f->setEnabled(typed && noise);
    if (typed && typed->noise) {
        show(m_nfMin, typed->noise->nfMinDb);
        show(m_gammaOpt.magnitude, typed->noise->gammaOpt.magnitude);
        show(m_gammaOpt.degrees, typed->noise->gammaOpt.degrees);
        show(m_rn, typed->noise->rn);
    } else if (v.noise) {
        m_nfMin->setText(editText(v.noise->nfMinDb));
        m_gammaOpt.magnitude->setText(editText(std::abs(v.noise->gammaOpt)));
        m_gammaOpt.degrees->setText(editText(std::arg(v.noise->gammaOpt) * 180.0 / M_PI));
        m_rn->setText(editText(v.noise->rn));
    }
    // The file name and the button to switch to a typed device appear only for a measured device.
    m_deviceFile->setVisible(measured);
    m_typed->setEnabled(measured);
    if (measured) {
        m_deviceFile->setText(
            DesignText::tr("器件文件：%1").arg(QFileInfo(QFile::decodeName(measured->path.c_str())).fileName()));
        m_deviceFile->setToolTip(QFile::decodeName(measured->path.c_str()));
    }
    // m_filling is cleared here because the labels set below raise no edit signals.
    m_filling = false;

    // The analysis at the marker.
    const QString f = qs(formatEngineering(m_document->markerFrequency(), "Hz", 6));
    if (!v.s) {
        m_summary->setText(DesignText::tr("器件在 %1 没有数值。").arg(f));
        m_points->clear();
        m_formula->clear();
    } else {
        const amplifier::Analysis &an = v.analysis;
        QStringList lines;
        lines << DesignText::tr("f = %1").arg(f);
        lines << DesignText::tr("K = %1，|Δ| = %2")
                     .arg(an.k ? number(*an.k, 5) : QStringLiteral("∞"), number(std::abs(an.delta), 4));
        lines << DesignText::tr("μ = %1，μ′ = %2").arg(numberOr(an.muLoad, 5), numberOr(an.muSource, 5));
        lines << (an.unconditionallyStable ? DesignText::tr("无条件稳定") : DesignText::tr("潜在不稳定"));
        // MAG is shown when the analysis gives it, otherwise MSG.
        if (an.magDb)
            lines << DesignText::tr("MAG = %1 dB").arg(number(*an.magDb, 4));
        else if (an.msgDb)
            lines << DesignText::tr("MSG = %1 dB").arg(number(*an.msgDb, 4));
        if (an.unilateral) {
            const auto &u = *an.unilateral;
            lines << DesignText::tr("单向化优值 U = %1：%2 dB < GT/GTU < %3 dB（GTU,max = %4 dB）")
                         .arg(number(u.u, 4), number(u.lowDb, 3), numberOr(u.highDb, 3), number(u.maxGainDb, 4));
        }
        m_summary->setText(lines.join(QLatin1Char('\n')));

        const amplifier::TerminationValues &t = v.values;
        QStringList points;
        points << DesignText::tr("ΓS = %1，ΓL = %2").arg(polar(v.gammaSource), polar(v.gammaLoad));
        points << DesignText::tr("Γin = %1，Γout = %2")
                      .arg(t.gammaIn ? polar(*t.gammaIn) : QStringLiteral("—"),
                          t.gammaOut ? polar(*t.gammaOut) : QStringLiteral("—"));
        points << DesignText::tr("GT = %1 dB，GA = %2 dB，GP = %3 dB")
                      .arg(numberOr(t.transducerDb), numberOr(t.availableDb), numberOr(t.operatingDb));
        if (v.noise)
            points << DesignText::tr("NF = %1 dB").arg(numberOr(t.noiseFigureDb));
        points << DesignText::tr("输入驻波比 %1，输出驻波比 %2").arg(numberOr(t.inputVswr), numberOr(t.outputVswr));
        m_points->setText(points.join(QLatin1Char('\n')));

        amplifier::WorksheetInput in;
        in.s = *v.s;
        in.noise = v.noise;
        in.z0 = a.design.z0;
        // The worksheet lists the same circles that the fields currently hold.
        in.availableGainsDb = availableGains();
        in.operatingGainsDb = operatingGains();
        in.noiseFiguresDb = noiseFigures();
        in.gammaSource = v.gammaSource;
        in.gammaLoad = v.gammaLoad;
        QStringList formula;
        for (const std::string &line : amplifier::worksheet(in))
            formula << qs(line);
        m_formula->setText(formula.join(QLatin1Char('\n')));
    }
    const auto chain = [](const std::vector<Element> &elements) {
        return elements.empty() ? DesignText::tr("（无）") : MatchPanel::elementsText(elements);
    };
    m_networks->setText(DesignText::tr("输入网络（从信号源到器件）：\n%1\n输出网络（从负载到器件）：\n%2")
                            .arg(chain(a.design.input), chain(a.design.output)));
    // showChain can emit elementEdited through its spin boxes, and the editors' edit handlers
    // ignore edits while this flag is set.
    m_filling = true;
    m_inputEditor->showChain(a.design.input, a.design.z0, a.design.f0, m_inputSelected);
    m_outputEditor->showChain(a.design.output, a.design.z0, a.design.f0, m_outputSelected);
    m_filling = false;
}

} // namespace smith
