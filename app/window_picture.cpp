// Draws the main window after a conversion of its default point into a PNG file, for the
// docs: quelbex-window-picture <file.png> [tab [heights]]. The tab (0 keyboard, 1 file
// conversion, 2 help, 3 the way back, shown after converting its default pair) to show
// afterwards defaults to the first. "heights" converts with the ČÚZK method, the default point at
// h = 300 m and the way back from its result. Needs no display.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QLocale>
#include <QPixmap>
#include <QTabWidget>
#include <cstdio>
#include <cstring>

#include "app/message_boxes.h"
#include "window/tform1.h"

int main(int argc, char** argv) {
    int tab = 0;
    const bool heights = argc == 4 && std::strcmp(argv[3], "heights") == 0;
    if ((argc == 3 || heights) && std::strlen(argv[2]) == 1 && argv[2][0] >= '0' &&
        argv[2][0] <= '3') {
        tab = argv[2][0] - '0';
    } else if (argc != 2) {
        std::fprintf(stderr, "usage: quelbex-window-picture <file.png> [0|1|2|3 [heights]]\n");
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
    const auto edit = [&](const char* name) { return form.findChild<QLineEdit*>(name); };
    if (heights) {
        form.findChild<QCheckBox*>("CheckBoxCuzk1")->click();
        edit("Wvyska")->setText("300");
    }
    form.Button1Click();
    form.findChild<QTabWidget*>("PageControl1")->setCurrentIndex(tab);
    QApplication::processEvents();
    if (tab == 3) {
        if (heights) {  // back from the first tab's result
            edit("ZJ1")->setText(edit("Jx")->text());
            edit("ZJ2")->setText(edit("Jy")->text());
            edit("ZJvyska")->setText(edit("Jvyska")->text());
            for (const char* name : {"ZJ1", "ZJ2", "ZJvyska"}) {
                edit(name)->setCursorPosition(0);  // the leading digits, as typed
            }
        }
        form.Button1Click();
        QApplication::processEvents();
    }
    if (!form.grab().save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
