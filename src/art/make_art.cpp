// Build step: renders the program's pictures into JPEG files.
#include "art.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_art OUTDIR\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // Sizes in pixels: the splash picture box is 10815 x 7695 twips, the about
    // window 5730 x 3585 twips, at 15 twips a pixel.
    if (!smith::art::splash(721, 513).save(out.filePath("splash.jpg"), "JPG", 90))
        return 1;
    if (!smith::art::aboutBackground(382, 239).save(out.filePath("about.jpg"), "JPG", 90))
        return 1;
    // Icons for the desktop's icon theme.
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        if (!smith::art::icon(size).save(out.filePath(QString("icon-%1.png").arg(size)), "PNG"))
            return 1;
    }
    return 0;
}
