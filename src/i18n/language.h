// The interface language. Every text of the program is written in Chinese and
// passed through Qt's translation (tr(), QCoreApplication::translate(),
// QT_TRANSLATE_NOOP in the layout tables); Chinese is the language the program
// starts in whatever the system locale, English comes from the embedded
// translation (translations/smithchart_en.ts). On a switch every window hears
// QEvent::LanguageChange and puts its texts into the language itself: the
// captions kept with their sources (setCaption(), retranslateCaptions()) and
// whatever it composes from its state.
#pragma once

#include <QString>

#include <cstddef>
#include <vector>

class QComboBox;
class QFont;
class QLabel;
class QObject;
class QWidget;

namespace smith {

// "zh_CN" or "en" (anything else is taken as "zh_CN"). Installs or removes the
// English translator at once; every open window shows the language before this
// returns, and every window opened later is built in it.
void setInterfaceLanguage(const QString &code);
// "zh_CN" or "en".
QString interfaceLanguage();
bool englishInterface();

// The face English text is set in: a sans-serif face of narrow letters, so
// that the translated captions fit the controls made for Chinese ones.
QString englishFace();

// The font of a control built from a layout table whose caption is Chinese
// text (property "fontFace", its table's face), in the language shown: the
// table's own face for Chinese, the English face otherwise (size and weight
// as they are). Symbols and numbers ("dmax", "+j", a result) keep their face.
void applyLanguageFont(QWidget *w);

// Where a caption goes on its object.
enum class CaptionRole {
    Text,
    Title, // a group box's or a menu's
    ToolTip,
    StatusTip,
    WindowTitle,
    PlaceholderText,
    AccessibleName,
    AccessibleDescription
};

// Sets a caption from its source text (translated in `context`) and keeps the
// source on the object, so that retranslateCaptions() can put it into another
// language. A null source clears the caption and forgets it. `trimmed` takes
// the outer spaces off (an accessible name of a caption placed by spaces).
void setCaption(
    QObject *o, const char *context, const char *source, CaptionRole role = CaptionRole::Text, bool trimmed = false);
// Sets the items of a list box from their source texts (translated in
// `context`), kept as setCaption() keeps a caption; a null source leaves its
// item's text as it is (a number, a name).
void setItemCaptions(QComboBox *box, const char *context, const std::vector<const char *> &sources);

// Every caption set through setCaption() in `root` and its children again in
// the language shown, the English or the table's face set, labels fitted to
// their captions refitted. A window calls it on QEvent::LanguageChange, then
// shows again whatever it composes from its state.
void retranslateCaptions(QWidget *root);
// A window whose texts are all such captions: retranslateCaptions() on each
// QEvent::LanguageChange, before the window's own changeEvent() hears it.
void retranslateOnLanguageChange(QWidget *window);

// A label showing a caption set as setCaption() sets it.
QLabel *captionLabel(const char *context, const char *source, QWidget *parent);

} // namespace smith
