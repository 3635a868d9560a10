// The design window as the window tests use it.
#pragma once

#include "answering_prompter.h"
#include "designreport.h"
#include "designwindow.h"
#include "smithchartview.h"

#include <QVariant>

#include <memory>

namespace smith {

// A shown window that asks nothing: its questions take the answers that lose nothing.
inline std::unique_ptr<DesignWindow> unattendedWindow()
{
    auto w = std::make_unique<DesignWindow>();
    w->setPrompter(&smith::testing::answeringPrompter());
    w->resize(1100, 720);
    w->show();
    return w;
}

} // namespace smith
