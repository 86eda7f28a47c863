#pragma once
// One Tavimo at a time per user: a lock file in the user's runtime folder ($XDG_RUNTIME_DIR),
// held while the program runs. A lock left by a program that died is taken over.
#include <QLockFile>
#include <QString>

namespace tavimo {

class InstanceLock {
public:
    // The lock file in `folder`; the user's runtime folder when empty.
    explicit InstanceLock(QString folder = {});

    // True when this start holds the lock now; false while another instance holds it.
    bool acquire();

private:
    QLockFile m_lock;
};

}  // namespace tavimo
