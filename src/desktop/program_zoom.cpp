/*
 * Holds one zoom factor for the whole program and applies it by scaling a remembered base font
 * into the application font, menus included, then emitting changed. If setBaseFont was not called
 * first, the first setFactor takes the application font as the base.
 */
#include "program_zoom.h"

#include <QApplication>

#include <algorithm>
#include <cmath>

namespace smith {

ProgramZoom &ProgramZoom::instance()
{
    static ProgramZoom *zoom = new ProgramZoom; // lives as long as the program
    return *zoom;
}

void ProgramZoom::setBaseFont(const QFont &font)
{
    m_base = font;
    m_haveBase = true;
    QApplication::setFont(scaled(m_factor));
}

QFont ProgramZoom::scaled(double factor) const
{
    QFont font = m_base;
    // A pixel size is rounded and kept at least 1, so 13 px at factor 1.25 gives 16.25, which
    // becomes 16.
    if (m_base.pixelSize() > 0)
        font.setPixelSize(std::max(1, int(std::lround(m_base.pixelSize() * factor))));
    else if (m_base.pointSizeF() > 0)
        font.setPointSizeF(m_base.pointSizeF() * factor);
    return font;
}

void ProgramZoom::setFactor(double factor)
{
    if (!std::isfinite(factor))
        return;
    if (!m_haveBase)
        setBaseFont(QApplication::font());
    m_factor = std::clamp(factor, smallest, largest);
    const QFont font = scaled(m_factor);
    QApplication::setFont(font);
    // The menus, whatever the platform gave them.
    QApplication::setFont(font, "QMenuBar");
    QApplication::setFont(font, "QMenu");
    emit changed(m_factor);
}

} // namespace smith
