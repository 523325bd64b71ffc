#include "Unit1.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(TForm1::applicationTitle);
    QGuiApplication::setDesktopFileName(QStringLiteral("quelta"));
    TForm1 window;
    window.show();
    return QApplication::exec();
}
