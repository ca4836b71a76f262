// flipfield-icons FOLDER: writes the program icon and the saved-game icon
// as PNG files in the layout of a hicolor icon theme under FOLDER
// (<size>x<size>/apps/flipfield.png and
// <size>x<size>/mimetypes/application-x-flipfield-game.png), from the same
// drawing the window uses, so the installed icons never drift from it.

#include "ui/Assets.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    // Drawing only: no display is needed or wanted.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    const QDir root(QString::fromLocal8Bit(argv[1]));
    const TAssets assets(1.0);
    struct TTarget {
        const QIcon& Icon;
        const char* Path;
    };
    const TTarget targets[] = {
        {assets.ProgramIcon(), "apps/flipfield.png"},
        {assets.SavedGameIcon(), "mimetypes/application-x-flipfield-game.png"},
    };
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const QString folder = QStringLiteral("%1x%1").arg(size);
        for (const TTarget& target : targets) {
            const QString path = root.filePath(folder + QLatin1Char('/') + QLatin1String(target.Path));
            const QPixmap pixmap = target.Icon.pixmap(QSize(size, size), 1.0);
            if (!QDir().mkpath(QFileInfo(path).path()) || pixmap.size() != QSize(size, size) || !pixmap.save(path, "PNG")) {
                std::fprintf(stderr, "flipfield-icons: cannot write %s\n", qPrintable(path));
                return 1;
            }
        }
    }
    return 0;
}
