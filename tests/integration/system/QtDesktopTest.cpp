// The desktop's browser seam.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/network/FileDownload.h"
#include "platform/network/SiteNetwork.h"
#include "platform/system/QtDesktop.h"

namespace tavimo {
namespace {

TEST(QtDesktop, OpenUrlGoesToTheLauncherAsSent) {
    SiteNetwork network;
    FileDownload downloads(network.manager());
    std::vector<std::string> opened;
    // The launcher only records each URL, so the check sees exactly what openUrl passed on, in
    // call order, with no browser started.
    QtDesktop desktop(downloads, [&](const std::string& url) { opened.push_back(url); });
    desktop.openUrl("http://127.0.0.1:18087/soft");
    // A query that is already percent-encoded must reach the launcher unchanged: not decoded, and
    // not encoded a second time.
    desktop.openUrl("http://127.0.0.1:18087/soft?a=%D6%D0");
    EXPECT_EQ(opened, (std::vector<std::string>{"http://127.0.0.1:18087/soft",
                                                "http://127.0.0.1:18087/soft?a=%D6%D0"}));
}

}  // namespace
}  // namespace tavimo
