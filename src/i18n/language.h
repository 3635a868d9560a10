// The interface language. Every text of the program is written in Chinese and
// passed through Qt's translation (tr(), QCoreApplication::translate(),
// QT_TRANSLATE_NOOP in the layout tables); Chinese is the language the program
// starts in whatever the system locale, English comes from the embedded
// translation.
#pragma once

#include <QString>

#include <cstddef>

class QFont;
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
enum class CaptionRole { Text, ToolTip, StatusTip, WindowTitle, AccessibleName, AccessibleDescription };

// Sets a caption from its source text (translated in `context`) and keeps the
// source on the object, so that retranslateCaptions() can put it into another
// language. A null source clears the caption and forgets it. `trimmed` takes
// the outer spaces off (an accessible name of a caption placed by spaces).
void setCaption(
    QObject *o, const char *context, const char *source, CaptionRole role = CaptionRole::Text, bool trimmed = false);
// Every caption set through setCaption() in `root` and its children again in
// the language shown, the English or the table's face set, labels fitted to
// their captions refitted. A window calls it on QEvent::LanguageChange, then
// shows again whatever it composes from its state.
void retranslateCaptions(QWidget *root);

// A window that retranslates itself on QEvent::LanguageChange marks itself
// with this; the switch of language leaves it (and its menus) to do so.
void markRetranslatesItself(QWidget *window);

// Puts every text of a window (captions, titles, tooltips, accessible names,
// table headers, list items) into the language shown now. Texts set through a
// translation are recognised by what they show; anything else (numbers, what
// the user typed) is left alone.
void retranslateTree(QObject *root);
// One text in the language shown, if it came from a translation; else as it is.
QString retranslated(const QString &text);

// How many texts the translator has recorded (the texts it returned, by
// what they show, and where each came from): what retranslateTree() and
// retranslated() recognise.
struct RecordedTexts {
    std::size_t texts = 0;   // texts shown
    std::size_t origins = 0; // places they came from, all texts together
};
RecordedTexts recordedTexts();

} // namespace smith
