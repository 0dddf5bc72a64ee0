// Draws the main window after a conversion of its default point into a PNG file, for the
// README: quelbex-window-picture <file.png> [tab]. The tab (0, 1 or 2) to show afterwards
// defaults to the first. Needs no display.
#include <QApplication>
#include <QLocale>
#include <QPixmap>
#include <QTabWidget>
#include <cstdio>
#include <cstdlib>

#include "app/message_boxes.h"
#include "window/tform1.h"

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: quelbex-window-picture <file.png> [tab]\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // The picture shows the point as the decimal symbol, whatever this machine's locale.
    QLocale::setDefault(QLocale::c());
    quelbex::QtWindowDialogs dialogs("Quelbex");
    quelbex::TForm1 form(dialogs);
    form.show();
    QApplication::processEvents();
    form.Button1Click();
    if (argc == 3) {
        form.findChild<QTabWidget*>("PageControl1")->setCurrentIndex(std::atoi(argv[2]));
    }
    QApplication::processEvents();
    if (!form.grab().save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
