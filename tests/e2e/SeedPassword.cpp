// Puts a password into the keyring of the current D-Bus session through the program's own
// store, as a person's earlier login would have: `e2e_seed_password ACCOUNT PASSWORD`.
// End-to-end tests run it inside a private session with a keyring of its own.
#include <QCoreApplication>
#include <cstdio>
#include <optional>

#include "platform/system/KeychainPasswordStore.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: e2e_seed_password ACCOUNT PASSWORD\n");
        return 2;
    }
    tavimo::KeychainPasswordStore store;
    std::optional<bool> kept;
    store.save(argv[1], argv[2], [&](bool k) {
        kept = k;
        QCoreApplication::quit();
    });
    if (!kept) QCoreApplication::exec();  // the store answers from the event loop
    if (!kept.value_or(false)) {
        std::fprintf(stderr, "e2e_seed_password: the keyring did not take the password\n");
        return 1;
    }
    return 0;
}
