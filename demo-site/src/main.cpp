// tavimo-demo-site: the bundled demo site as a program of its own.
#include <csignal>
#include <iostream>
#include <string_view>
#include <vector>

#include "demo-site/CommandLine.h"
#include "demo-site/DemoSite.h"

int main(int argc, char** argv) {
    using namespace tavimo::demo;
    std::vector<std::string_view> args(argv + 1, argv + argc);
    const CommandLine line = parseCommandLine(args);
    if (!line.error.empty()) {
        std::cerr << "tavimo-demo-site: " << line.error << "\n\n" << usageText();
        return 2;
    }
    if (line.help) {
        std::cout << usageText();
        return 0;
    }

    // Block the stop signals before any server thread starts, so they all inherit the mask
    // and only sigwait below receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    DemoSite site(line.options);
    if (!site.start()) {
        std::cerr << "tavimo-demo-site: cannot listen on 127.0.0.1 (a port is taken?)\n";
        return 1;
    }
    std::cout << "Tavimo demo site for account " << line.options.account << ":\n"
              << servingText(site.ports(), site.authorities()) << std::flush;

    int received = 0;
    sigwait(&stopSignals, &received);
    site.stop();
    std::cout << "stopped\n" << std::flush;
    return 0;
}
