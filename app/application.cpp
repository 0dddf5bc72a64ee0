#include "app/application.h"

#include <QApplication>
#include <exception>

#include "app/message_boxes.h"
#include "window/tform1.h"

namespace quelbex {

int RunQuelbex(QApplication& application, const std::function<void(TForm1&)>& started) {
    QtWindowDialogs dialogs(ApplicationTitle(QCoreApplication::applicationFilePath()));
    try {
        TForm1 form(dialogs);
        form.show();
        if (started) {
            started(form);
        }
        application.exec();
    } catch (const std::exception& error) {
        dialogs.ShowError(error.what());
    }
    return 0;
}

}  // namespace quelbex
