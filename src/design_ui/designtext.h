// The design window's texts share one translation context, whichever of its
// parts (the document, the panels, the chart) shows them.
#pragma once

#include "language.h"

#include <QCoreApplication>

namespace smith {

struct DesignText {
    Q_DECLARE_TR_FUNCTIONS(smith::DesignWindow)
};

// A caption of the design window from its source text (written as
// QT_TRANSLATE_NOOP("smith::DesignWindow", "…")), put into the language shown
// now and again whenever it changes.
inline void designCaption(QObject *o, const char *source, CaptionRole role = CaptionRole::Text)
{
    setCaption(o, "smith::DesignWindow", source, role);
}

// A label showing such a caption.
inline QLabel *designLabel(const char *source, QWidget *parent)
{
    return captionLabel("smith::DesignWindow", source, parent);
}

} // namespace smith
