#include "identity.h"

#include <QGuiApplication>

namespace smith {

void setApplicationIdentity()
{
    QCoreApplication::setOrganizationName(QStringLiteral("smithchart"));
    QCoreApplication::setApplicationName(QStringLiteral("smithchart"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Smith圆图演示"));
    QGuiApplication::setDesktopFileName(QStringLiteral("io.smithchart.SmithChart"));
}

} // namespace smith
