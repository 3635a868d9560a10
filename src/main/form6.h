// Form6: the splash window. A click on its picture opens the main window.
#pragma once

#include <QWidget>

namespace smith {

class ClickLabel;

class Form6 : public QWidget
{
    Q_OBJECT
public:
    explicit Form6(QWidget *parent = nullptr);
    ClickLabel *Picture1 = nullptr;
    ClickLabel *Label1 = nullptr;
    ClickLabel *Label2 = nullptr;
    QWidget *control(const QString &name) const;

signals:
    void pictureClicked();
};

} // namespace smith
