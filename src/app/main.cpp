// Tavimo: reads the start options, makes sure this user runs one Tavimo at a time, puts the
// program together and runs the window until it closes.
#include <unistd.h>

#include <QApplication>
#include <iostream>
#include <memory>

#include "app/ApplicationSetup.h"
#include "app/Composition.h"
#include "app/DemoRun.h"
#include "app/SecondStart.h"
#include "app/StartOptions.h"
#include "settings/InstanceLock.h"

int main(int argc, char** argv) {
    using namespace tavimo;
    const StartOptions start = parseStartOptions(argc, argv);
    if (const QString answer = startOptionsAnswer(start); !answer.isEmpty()) {
        std::cout << answer.toStdString();
        return 0;
    }
    // The page view's engine will not start its sandbox for root.
    if (::geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (start.unattended) drawOffscreenWithoutDisplay();
    QApplication app(argc, argv);
    setUpApplication(app);
    for (const QString& unknown : unknownOptions(QCoreApplication::arguments()))
        std::cerr << "tavimo: ignoring unknown option " << unknown.toStdString() << "\n";

    // An unattended run writes its log to stderr as well, so the journal has it.
    ActivityLogOptions logOptions;
    logOptions.echo = start.unattended ? stderr : nullptr;
    ActivityLogFile log(ActivityLogFile::defaultPath(), logOptions);
    const InstanceLock instance;
    if (instance.state() != InstanceLock::State::Held)
        return answerSecondStart(instance, start.unattended, log);

    CompositionSetup setup;
    setup.unattended = start.unattended;
    setup.openPreferences = start.preferences;
    setup.programDir = QCoreApplication::applicationDirPath().toStdString();
    setup.location = locateConfig(setup.programDir);
    std::unique_ptr<DemoRun> demo;
    if (start.demo && !(demo = DemoRun::startAndTell())) return 1;
    setup.demo = demo.get();
    setup.activationSocket = activationSocket(instance);
    Composition program(setup, log);
    program.show();
    QApplication::exec();
    return program.finish();
}
