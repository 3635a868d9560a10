// Windows are built from layout tables, one row a control:
// name, kind, container, caption or text, left, top, width, height in twips,
// then font and look. One factory places every control; nothing else does.
// This header brings in what a window built from a table uses: its controls
// (controls.h), fonts and style (scaled_style.h) and twip layout (twip_layout.h).
#pragma once

#include "controls.h"
#include "language.h"
#include "scaled_style.h"
#include "twip_layout.h"

#include <QColor>
#include <QHash>
#include <QIcon>
#include <QString>
#include <QStringList>

#include <vector>

class QWidget;

namespace smith {

// A Line runs from (left, top) to (left + width, top + height), horizontal or
// vertical, in the `fore` colour.
enum class Kind { Label, Text, Button, Option, Check, Frame, Canvas, Picture, Combo, Line };

enum Flag : unsigned {
    None = 0,
    Result = 1 << 0, // a result field: default window colours
    Centre = 1 << 1, // centred caption
    Hidden = 1 << 2,
    Disabled = 1 << 3,
    Checked = 1 << 4,     // option selected / box checked at start
    Transparent = 1 << 5, // transparent background
    Under = 1 << 6,       // stacked beneath its siblings
    Opaque = 1 << 7,      // opaque background in the given colour
    Fit = 1 << 8,         // size fitted to the caption
    Wrap = 1 << 9,        // caption wraps inside the label
};

// One control of a window's layout table. Its rectangle is in twips of its
// parent: the window, or the container row named by `parent`.
struct LayoutRow {
    const char *name;
    Kind kind;
    const char *parent; // nullptr: the window itself; else an earlier Frame, Canvas or Picture row
    const char *text;
    int left, top, width, height;
    Font font = {};
    unsigned flags = None;
    QRgb fore = 0; // 0: default text colour
    QRgb back = 0; // used with Opaque
};

using LayoutTable = std::vector<LayoutRow>;

// What is wrong with a table, one line a fault: a row without a name, a name
// used twice, a parent that is not an earlier container row (a Frame, Canvas
// or Picture), a name whose prefix names another kind of control ("Text5" that
// is a button). A table the program builds has none; a debug build stops at
// start-up on the first table that has one.
QStringList layoutFaults(const LayoutTable &table);

// Builds the controls of a window set up by setupWindow; returns them by name.
// Each control is placed by the window's TwipLayout.
QHash<QString, QWidget *> buildLayout(QWidget *window, const LayoutTable &table);

// Sets a window's fixed client size in twips and its background colour, and
// gives it its TwipLayout. The caption is a source text, translated in the
// window's name as its table's captions are; they follow a change of language
// (retranslateOnLanguageChange()).
void setupWindow(
    QWidget *window, const char *name, const char *caption, int widthTwips, int heightTwips, const QColor &background);

QIcon programIcon();

} // namespace smith
