// Every key the program keeps in its settings (QSettings with the default
// constructor: organisation and application "smithchart", so the file is
// $XDG_CONFIG_HOME/smithchart/smithchart.conf).
#pragma once

namespace smith::settingsKeys {

// The main window's place, size and scale, and what it shows.
inline constexpr char form1Geometry[] = "Form1/geometry";
inline constexpr char form1Scale[] = "Form1/scale";
inline constexpr char gridValues[] = "view/gridValues";
inline constexpr char language[] = "view/language";
// The program's zoom, which every window follows (the main window's zoom steps).
inline constexpr char zoom[] = "view/zoom";

// The chart's export and print: the folder last written to and the two choices.
inline constexpr char exportFolder[] = "export/folder";
inline constexpr char exportGroup[] = "export";
inline constexpr char printGroup[] = "print";
inline constexpr char valuesBlock[] = "valuesBlock";
inline constexpr char printerFriendly[] = "printerFriendly";

// The matching-design window.
inline constexpr char designGeometry[] = "design/geometry";
inline constexpr char designFolder[] = "design/folder";
inline constexpr char designRecentFiles[] = "design/recentFiles";

// The practice window.
inline constexpr char practiceGeometry[] = "practice/geometry";
inline constexpr char practiceFolder[] = "practice/folder";

} // namespace smith::settingsKeys
