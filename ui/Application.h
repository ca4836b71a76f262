#pragma once
// The application object. Qt has no default handler for an exception that
// leaves an event handler (a plug-in may throw from InitBoard, StartGame or
// OpponentMove there), so this one shows the exception's text and goes on,
// as a desktop program's message loop should. It also puts Qt's own Russian
// texts on the stock dialogs (file and colour choosers).

#include <QApplication>
#include <QTranslator>

class TApplication : public QApplication {
public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

private:
    QTranslator QtTexts;
};

// The box of the program entry: the error that kept the program from
// starting, then the end.
void ShowStartUpError(const char* description);
