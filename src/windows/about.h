// frmAbout: the about window. Title, version, icon and a few words from the
// makers over a pale blue picture.
#pragma once

#include "secondary.h"

#include <QPixmap>

namespace smith {

class FrmAbout : public SecondaryWindow
{
    Q_OBJECT
public:
    explicit FrmAbout(Form1 &form1);

    // The program's title, as the about window's caption shows it.
    static QString programTitle();
    // "major.minor.revision" of this build.
    static QString versionText();

protected:
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    void load();
    // The icon at the window's scale (32 x 32 at the natural size).
    void showIcon();

    QPixmap m_background;
};

} // namespace smith
