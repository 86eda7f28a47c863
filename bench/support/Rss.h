#pragma once
// Resident memory of this process and of the page view's renderer processes (Linux /proc).
#include <cstddef>

namespace tavimo::bench {

std::size_t residentKb(int pid);  // 0 when the process is gone
std::size_t ownResidentKb();
// The page view's engine processes are this process's descendants (the zygote and the
// renderers it forks, which keep the zygote's command line): their total and the largest.
struct Descendants {
    std::size_t totalKb = 0;
    std::size_t largestKb = 0;
    int count = 0;
};
Descendants descendantsResident();

}  // namespace tavimo::bench
