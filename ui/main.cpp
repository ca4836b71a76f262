// Flipfield: the program entry.

#include "platform/ProgramFolder.h"
#include "ui/Application.h"
#include "ui/PathNames.h"
#include "ui/Reversi.h"

#include <exception>

int main(int argc, char** argv) {
    TApplication app(argc, argv);
    try {
        // The first argument is a saved game to open; any further ones are
        // ignored. It stays in the platform's own bytes, as file names do
        // (Qt gives Windows' wide command line, from which UTF-8 is made).
        const QStringList arguments = QCoreApplication::arguments();
        TF window(ProgramFolder(), arguments.size() > 1 ? PathBytes(arguments.at(1)) : std::string());
        window.show();
        // Without a window manager the window is not made active by itself,
        // and its shortcuts would not fire.
        window.activateWindow();
        if (window.FormShow() == GameOutcome::Ending)
            return 0;
        app.exec();
    } catch (const std::exception& error) {
        ShowStartUpError(error.what());
    } catch (...) {
        ShowStartUpError("");
    }
    return 0;
}
