// Tavimo: reads the start options, makes sure this user runs one Tavimo at a time, puts the
// program together and runs the window until it closes.
#include <unistd.h>

#include <QApplication>
#include <QMessageBox>
#include <iostream>
#include <memory>

#include "app/Composition.h"
#include "app/DemoRun.h"
#include "app/StartOptions.h"
#include "platform/window/PageViewDrawing.h"
#include "settings/InstanceLock.h"

int main(int argc, char** argv) {
    using namespace tavimo;
    const StartOptions start = parseStartOptions(argc, argv);
    if (start.help) {
        std::cout << startOptionsUsage().toStdString();
        return 0;
    }
    // The page view's engine will not start its sandbox for root.
    if (::geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (start.unattended) drawOffscreenWithoutDisplay();
    QApplication app(argc, argv);
    drawPageViewWithoutSoftwareOpenGl();
    QApplication::setApplicationName(QStringLiteral("Tavimo"));
    QApplication::setDesktopFileName(QStringLiteral("io.github.brenhold.Tavimo"));
    for (const QString& unknown : unknownOptions(QCoreApplication::arguments()))
        std::cerr << "tavimo: ignoring unknown option " << unknown.toStdString() << "\n";

    // An unattended run writes its log to stderr as well, so the journal has it.
    ActivityLogFile log(ActivityLogFile::defaultPath(),
                        {.echo = start.unattended ? stderr : nullptr});
    const InstanceLock instance;
    if (instance.state() != InstanceLock::State::Held) {
        const AutoExit code = instance.state() == InstanceLock::State::HeldByAnother
                                  ? AutoExit::AlreadyRunning
                                  : AutoExit::NoInstanceLock;
        std::string refused(autoExitReason(code));
        if (code == AutoExit::NoInstanceLock) refused += "：" + instance.problemText();
        log.line(refused);
        if (!start.unattended)
            QMessageBox::warning(nullptr, QStringLiteral("Tavimo"),
                                 QString::fromStdString(refused));
        return static_cast<int>(code);
    }

    CompositionSetup setup{start.unattended, start.preferences};
    setup.programDir = QCoreApplication::applicationDirPath().toStdString();
    setup.location = locateConfig(setup.programDir);
    std::unique_ptr<DemoRun> demo;
    if (start.demo && !(demo = DemoRun::startAndTell())) return 1;
    setup.demo = demo.get();
    Composition program(setup, log);
    program.show();
    QApplication::exec();
    return program.finish();
}
