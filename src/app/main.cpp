// koten: the desktop reader. See book.h for the command line.
#include "app/book.h"

int main(int argc, char** argv) {
    // The web engine shares its GL contexts with the widgets.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    koten::CBookApp app(argc, argv);
    int exitCode = 0;
    if (!app.InitInstance(app.arguments(), exitCode)) return exitCode;
    exitCode = app.exec();
    app.ExitInstance();
    return exitCode;
}
