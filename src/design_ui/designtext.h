// The design window's texts share one translation context, whichever of its
// parts (the document, the panels, the chart) shows them.
#pragma once

#include <QCoreApplication>

namespace smith {

struct DesignText {
    Q_DECLARE_TR_FUNCTIONS(smith::DesignWindow)
};

} // namespace smith
