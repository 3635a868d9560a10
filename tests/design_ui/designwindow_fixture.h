// The design window as the window tests use it.
#pragma once

#include "designwindow.h"

#include <QVariant>

#include <memory>

namespace smith {

// A shown window that asks nothing: its questions take their unattended answers.
inline std::unique_ptr<DesignWindow> unattendedWindow()
{
    auto w = std::make_unique<DesignWindow>();
    w->setProperty("unattended", true);
    w->resize(1100, 720);
    w->show();
    return w;
}

} // namespace smith
