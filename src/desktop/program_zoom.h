// The zoom of the whole program, for a projector: the zoom steps of any
// window and the main window's kept scale. The application's font follows
// it, and with it every window, menu and dialog that sets no font of its own
// (the design window's tables, toolbar and panels among them); the windows
// laid out in twips and the pictures that size their own text follow its
// signal.
#pragma once

#include <QFont>
#include <QObject>

namespace smith {

class ProgramZoom : public QObject
{
    Q_OBJECT

public:
    static constexpr double smallest = 0.5, largest = 8.0, step = 1.25;

    static ProgramZoom &instance();
    double factor() const { return m_factor; }
    // The factor, within [smallest, largest]: the application's font scaled
    // from its base, then `changed`, even when the factor stays (a window
    // that had another scale of its own takes it again).
    void setFactor(double factor);
    // The font the factor scales (the application's font when first needed).
    void setBaseFont(const QFont &font);

signals:
    void changed(double factor);

private:
    ProgramZoom() = default;
    QFont scaled(double factor) const;

    double m_factor = 1.0;
    QFont m_base;
    bool m_haveBase = false;
};

inline double programZoom() { return ProgramZoom::instance().factor(); }
inline void setProgramZoom(double factor) { ProgramZoom::instance().setFactor(factor); }

} // namespace smith
