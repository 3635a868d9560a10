// smithchart-exercise: practice problems of the Smith chart on the command
// line: a set drawn from a seed, a student's answers checked, a worksheet to
// print.
//
// Exit status: 0 done (whatever the score), 2 bad input or usage, or a file
// that cannot be read or written; on 2 one line goes to standard error and
// nothing is written.
#include "design_file.h"
#include "problem_set.h"
#include "worksheet.h"

#include <QGuiApplication>

#include <charconv>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace smith::practice;

constexpr int exitOk = 0;
constexpr int exitBadInput = 2;

int fail(const std::string &message)
{
    std::fprintf(stderr, "%s\n", message.c_str());
    return exitBadInput;
}

// The first 40 bytes of a word from the command line, "…" after when cut.
std::string cut(const std::string &s)
{
    // Words of up to 40 bytes are shown whole.
    if (s.size() <= 40)
        return s;
    std::size_t n = 40;
    // If byte 40 is a UTF-8 continuation byte (10xxxxxx), the cut moves back to the lead byte so
    // no character is split. For 39 ASCII bytes followed by "é", byte 40 is a continuation byte, n
    // becomes 39 and the "é" is dropped before "…".
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80)
        --n;
    return s.substr(0, n) + "\u2026";
}

// Writes the whole text to OUT atomically, or to standard output for none or "-".
int writeOut(const std::string &out, const std::string &text)
{
    if (out.empty() || out == "-") {
        // Both the byte count and the flush are checked, so a full disk or a closed pipe becomes
        // exit status 2 rather than a silent short write.
        if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
            return fail("standard output: cannot be written");
        return exitOk;
    }
    std::string error;
    // `writeFileAtomically` fills `error` with the message that `fail` prints.
    if (!smith::design::writeFileAtomically(out, text, error))
        return fail(error);
    return exitOk;
}

struct Option {
    const char *shortName; // "" for none
    const char *longName;
    const char *value; // what it takes, for messages ("a file name"); null for a flag
    // When true, the option may be given more than once, and each value is kept in `Args::values`
    // in order.
    bool repeats = false;
};

// The arguments of a command: its options by long name (each value in order)
// and the other words.
struct Args {
    // Keyed by long name, so "-t x --topic y" both land under "--topic". A flag stores an empty
    // string for each use.
    std::map<std::string, std::vector<std::string>> values;
    std::vector<std::string> words;
    std::string error;
    bool has(const char *longName) const { return values.count(longName) != 0; }
    // Returns the last value given, or an empty string when the option is absent. `writeOut` reads
    // an empty output as standard output.
    std::string value(const char *longName) const
    {
        auto it = values.find(longName);
        return it == values.end() ? std::string() : it->second.back();
    }
};

// Parsing stops at the first error and records it in `error`. A lone "-" and every word after "--"
// count as plain words. Options must match exactly, and "--name=value" is accepted only for
// options that take a value, so "-n5" or "--answers=x" is an unknown option. A required value is
// taken from the next word even when that word starts with "-", so "-o -" means standard output.
Args parseArgs(const char *command, const std::vector<std::string> &args, std::initializer_list<Option> known)
{
    Args a;
    bool options = true;
    for (std::size_t k = 0; k < args.size(); ++k) {
        const std::string &s = args[k];
        if (options && s == "--") {
            options = false;
            continue;
        }
        if (!(options && s.size() > 1 && s[0] == '-')) {
            a.words.push_back(s);
            continue;
        }
        const Option *match = nullptr;
        std::string value;
        bool inlineValue = false;
        for (const Option &o : known) {
            const std::string longName = o.longName;
            if (s == o.shortName || s == longName) {
                match = &o;
            } else if (o.value && s.rfind(longName + "=", 0) == 0) {
                match = &o;
                value = s.substr(longName.size() + 1);
                inlineValue = true;
            }
            if (match)
                break;
        }
        if (!match) {
            a.error = std::string(command) + ": unknown option " + cut(s);
            return a;
        }
        if (match->value && !inlineValue) {
            if (k + 1 >= args.size()) {
                a.error = std::string(command) + ": " + cut(s) + " needs " + match->value;
                return a;
            }
            value = args[++k];
        }
        std::vector<std::string> &slot = a.values[match->longName];
        // A second use of a non-repeating option is an error, even if the two spellings differ
        // (short and long).
        if (!slot.empty() && !match->repeats) {
            a.error = std::string(command) + ": " + match->longName + " is given twice";
            return a;
        }
        slot.push_back(value);
    }
    return a;
}

// A whole number from the command line: decimal digits alone.
template <typename T> bool wholeNumber(const std::string &text, T &v)
{
    // For signed types, `from_chars` accepts a leading '-', so signs are rejected explicitly.
    // Trailing text ("10x") and out-of-range values (errc::result_out_of_range) fail. "007" reads
    // as 7.
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    return !text.empty() && text[0] != '-' && text[0] != '+' && r.ec == std::errc()
        && r.ptr == text.data() + text.size();
}

std::string topicList()
{
    std::string names;
    for (Topic t : allTopics())
        names += std::string(names.empty() ? "" : ", ") + topicName(t);
    return names;
}

// Each check runs only while no error has been found, so only the first problem is reported.
// Topics keep their given order, duplicates are kept, and "all" expands in place. The count
// defaults to 10 and the seed to 1.
int runMake(const std::vector<std::string> &args)
{
    Args a = parseArgs("make", args,
        {{"-t", "--topic", "a topic", true}, {"-n", "--count", "a number"}, {"-s", "--seed", "a number"},
            {"-o", "--output", "a file name"}});
    std::vector<Topic> topics;
    if (a.error.empty() && !a.words.empty())
        a.error = "make: unexpected argument " + cut(a.words.front());
    if (a.error.empty() && !a.has("--topic"))
        a.error = "make: no --topic given (" + topicList() + ", or all)";
    if (a.error.empty())
        for (const std::string &name : a.values["--topic"]) {
            if (name == "all") {
                topics.insert(topics.end(), allTopics().begin(), allTopics().end());
                continue;
            }
            std::optional<Topic> t = topicFromName(name);
            if (!t) {
                a.error = "make: unknown topic " + cut(name) + " (" + topicList() + ", or all)";
                break;
            }
            topics.push_back(*t);
        }
    int count = 10;
    if (a.error.empty() && a.has("--count")
        && !(wholeNumber(a.value("--count"), count) && count >= 1 && count <= maxProblems))
        a.error = "make: --count must be a whole number from 1 to 1000, not " + cut(a.value("--count"));
    std::uint64_t seed = 1;
    if (a.error.empty() && a.has("--seed") && !wholeNumber(a.value("--seed"), seed))
        a.error = "make: --seed must be a whole number from 0 to 18446744073709551615, not " + cut(a.value("--seed"));
    if (!a.error.empty())
        return fail(a.error + " (see smithchart-exercise make --help)");
    // With no -o the set goes to standard output. The whole JSON text is built before anything is
    // written.
    return writeOut(a.value("--output"), problemSetToJson(drawProblemSet(topics, count, seed)));
}

int runCheck(const std::vector<std::string> &args)
{
    // `check` takes no options, so any dash word other than "-" is reported as an unknown option.
    Args a = parseArgs("check", args, {});
    if (a.error.empty() && a.words.size() != 2)
        a.error = a.words.size() < 2 ? "check: a problem set and an answers file are needed"
                                     : "check: " + cut(a.words[2]) + " is one file too many";
    if (!a.error.empty())
        return fail(a.error + " (see smithchart-exercise check --help)");
    SetReadResult set = readProblemSet(a.words[0]);
    if (!set.ok)
        return fail(set.error);
    // The answers reader rejects a count that differs from the set's, so `answers.answers[k]`
    // below is always in range.
    AnswersReadResult answers = readAnswers(a.words[1], set.set);
    if (!answers.ok)
        return fail(answers.error);
    std::string text;
    for (std::size_t k = 0; k < set.set.problems.size(); ++k) {
        const std::optional<Answer> &given = answers.answers[k];
        // A null answer in the file is passed as a null pointer. The problem is still judged and
        // gets a verdict line.
        Verdict v = checkAnswer(set.set.problems[k], given ? &*given : nullptr, set.set.tolerance);
        text += verdictToJson(int(k + 1), v) + "\n";
    }
    // Verdicts are gathered first and written in one call at the end.
    return writeOut("", text);
}

int runWorksheet(const std::vector<std::string> &args)
{
    Args a = parseArgs("worksheet", args, {{"-o", "--output", "a file name"}, {"-a", "--answers", nullptr}});
    if (a.error.empty() && a.words.size() != 1)
        a.error = a.words.empty() ? "worksheet: no problem set given"
                                  : "worksheet: one problem set only (" + cut(a.words[1]) + " is one too many)";
    // A PDF must be given with -o, and an empty value counts as missing.
    if (a.error.empty() && a.value("--output").empty())
        a.error = "worksheet: -o FILE.pdf is missing";
    if (!a.error.empty())
        return fail(a.error + " (see smithchart-exercise worksheet --help)");
    SetReadResult set = readProblemSet(a.words[0]);
    if (!set.ok)
        return fail(set.error);
    // Fonts need an application of Qt Gui; no window is ever shown, and Qt's
    // own warnings would break the one line of a failure.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    // Qt keeps references to argc and argv for the application's lifetime, so they are static
    // rather than locals.
    static int argc = 1;
    static char name[] = "smithchart-exercise";
    static char *argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    std::string pdf;
    std::string error;
    // `--answers` is a flag, so only its presence matters.
    if (!worksheetPdf(set.set, a.has("--answers"), pdf, error))
        return fail(a.value("--output") + ": " + error);
    return writeOut(a.value("--output"), pdf);
}

struct Command {
    const char *name;
    const char *summary;
    const char *usage;
    const char *help;
    int (*run)(const std::vector<std::string> &args);
};

// Help lists the commands in this order. `main` finds a command by its exact `name`.
const Command commands[] = {
    {"make", "a problem set drawn from a seed", "make --topic T [--topic T]... [--count N] [--seed S] [-o SET]",
        "Draws N problems cycling through the topics given, in their order, and writes\n"
        "them as a problem set (JSON, format \"smithchart-exercises\"); the same\n"
        "arguments give the same file, byte for byte, on every machine. Answers are not\n"
        "stored: the set can be handed out.\n"
        "\n"
        "  -t, --topic T      admittance, reflection, line, standing-wave, single-stub,\n"
        "                     double-stub, l-network, quarter-wave, or all; repeatable\n"
        "  -n, --count N      the number of problems, 1 to 1000 (10)\n"
        "  -s, --seed S       a whole number from 0 to 2^64 - 1 (1)\n"
        "  -o, --output SET   write to SET instead of standard output (\"-\"), replaced\n"
        "                     whole once complete\n",
        runMake},
    {"check", "a student's answers to a set, checked", "check SET ANSWERS",
        "Reads the problem set SET and the answers file ANSWERS, {\"answers\": [ANSWER or\n"
        "null, ...]} with one answer for each problem in order, and prints one line of\n"
        "JSON for each problem:\n"
        "  {\"problem\": N, \"correct\": true|false, \"mistake\": NAME|null, \"right\": ANSWER}\n"
        "A wrong answer that matches a classic slip names it (toward-load, radians,\n"
        "elementwise-reciprocal, impedance-for-admittance, open-stub, ...); \"right\" is\n"
        "a right answer: the one matched, the one the slip comes from, or the first.\n"
        "The exit status is 0 whatever the score.\n",
        runCheck},
    {"worksheet", "a printable worksheet of a set, as PDF", "worksheet SET -o FILE.pdf [--answers]",
        "Writes a worksheet of the problem set SET as PDF: each problem with its givens,\n"
        "what is asked and a blank Smith chart with its grid values and a scale of\n"
        "wavelengths towards the generator.\n"
        "\n"
        "  -o, --output FILE  the PDF, replaced whole once complete\n"
        "  -a, --answers      the answer key: every right answer of each problem to\n"
        "                     three decimals or more, the load and its |Γ| circle drawn\n"
        "                     on the chart\n",
        runWorksheet},
};

void printHelp()
{
    std::printf("Usage: smithchart-exercise COMMAND [ARGUMENTS]\n"
                "       smithchart-exercise COMMAND --help\n"
                "\n"
                "Practice problems of the Smith chart: sets drawn from a seed, answers\n"
                "checked (naming the classic slip a wrong one comes from), worksheets.\n"
                "\n"
                "Commands:\n");
    for (const Command &c : commands)
        std::printf("  %s\n      %s\n", c.usage, c.summary);
    std::printf("\n"
                "Exit status: 0 done; 2 bad input or usage, or a file that cannot be read or\n"
                "written (one line on standard error, nothing written).\n");
}

} // namespace

int main(int argc, char **argv)
{
    // The program name is dropped. `args[0]` is the command word.
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty())
        return fail("smithchart-exercise: no command given (see smithchart-exercise --help)");
    // "help" as a command word also prints the general help.
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        printHelp();
        return exitOk;
    }
    if (args[0] == "--version") {
        std::printf("smithchart-exercise %d.%d.%d\n", SMITH_VERSION_MAJOR, SMITH_VERSION_MINOR, SMITH_VERSION_PATCH);
        return exitOk;
    }
    const Command *c = nullptr;
    for (const Command &x : commands)
        if (args[0] == x.name)
            c = &x;
    if (!c)
        return fail("smithchart-exercise: unknown command " + cut(args[0]) + " (see smithchart-exercise --help)");
    std::vector<std::string> rest(args.begin() + 1, args.end());
    // A --help or -h anywhere before "--" prints the command's help and wins over any other
    // argument, so "make -o --help" shows help rather than writing a file named --help.
    for (const std::string &s : rest) {
        if (s == "--")
            break;
        if (s == "--help" || s == "-h") {
            std::printf("Usage: smithchart-exercise %s\n\n%s", c->usage, c->help);
            return exitOk;
        }
    }
    // The command gets its arguments without the command word and returns its own exit status.
    return c->run(rest);
}
