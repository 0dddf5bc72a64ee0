// Quelbex: converts a WGS84 point or a file of points into S-JTSK.
#include <QApplication>

#include "app/application.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    return quelbex::RunQuelbex(application);
}
