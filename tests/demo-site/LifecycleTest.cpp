// Starting and stopping: bound ports, the hosts the pages name, a taken port, a restart.
#include "SiteClient.h"

namespace tavimo::demo::testing {
namespace {

TEST(Lifecycle, FreePortsAreReportedAndNamedAsTheProgramAddressesThem) {
    DemoSite site(freePorts());
    ASSERT_TRUE(site.start());
    const Ports p = site.ports();
    const std::vector<int> ports{p.status,    p.signIn,  p.space,  p.blog,
                                 p.community, p.signOut, p.avatar, p.maker};
    for (int port : ports) EXPECT_GT(port, 0);
    EXPECT_EQ(std::set<int>(ports.begin(), ports.end()).size(), ports.size());
    const Authorities a = site.authorities();
    EXPECT_EQ(a.signIn, "127.0.0.1:" + std::to_string(p.signIn));
    EXPECT_EQ(a.space, "127.0.0.1:" + std::to_string(p.space));
    EXPECT_EQ(a.blog, "127.0.0.1:" + std::to_string(p.blog));
    EXPECT_EQ(a.community, "127.0.0.1:" + std::to_string(p.community));
    EXPECT_EQ(a.signOut, "127.0.0.1:" + std::to_string(p.signOut));
    EXPECT_EQ(a.avatar, "localhost:" + std::to_string(p.avatar));
    EXPECT_EQ(a.maker, "127.0.0.1:" + std::to_string(p.maker));
}

TEST(Lifecycle, GivenHostNamesAreWhatThePagesLinkTo) {
    DemoSiteOptions options = freePorts();
    options.authorities.space = "space.test:8000";
    options.authorities.avatar = "localimg:9000";
    DemoSite site(options);
    ASSERT_TRUE(site.start());
    EXPECT_EQ(site.authorities().space, "space.test:8000");
    httplib::Client space("127.0.0.1", site.ports().space);
    auto res = space.Get("/task/task_detail.aspx?tid=1");
    ASSERT_TRUE(res && res->status == 200);
    EXPECT_NE(text::find(res->body, "href=\"http://space.test:8000/myhome.html?id=30001\""), -1);
    EXPECT_NE(text::find(res->body, "src='http://localimg:9000/avatar/30001.png'"), -1);
}

// Starts a site that holds its ports, then builds a second site whose status port is free but
// whose blog port is the holder's. That start must fail. A third site then binds the same status
// port, which it can only do if the failed start released it.
TEST(Lifecycle, ATakenPortFailsTheStartAndReleasesEveryPortItHadBound) {
    DemoSite holder(freePorts());
    ASSERT_TRUE(holder.start());

    int statusPort = 0;
    {
        // The probe is destroyed at the end of this block. What stays is a port number that was
        // bindable a moment ago and should be free again.
        DemoSite probe(freePorts());
        ASSERT_TRUE(probe.start());
        statusPort = probe.ports().status;
    }
    // The status role binds first, then the blog role finds its port taken.
    DemoSiteOptions clash = freePorts();
    // The status port is free, so that role binds; the blog port is still held by holder, so start
    // fails after status is already bound.
    clash.ports.status = statusPort;
    clash.ports.blog = holder.ports().blog;
    DemoSite loser(clash);
    EXPECT_FALSE(loser.start());

    // Reusing statusPort succeeds only if the failed start let go of every port it had bound.
    DemoSiteOptions again = freePorts();
    again.ports.status = statusPort;
    DemoSite winner(again);
    EXPECT_TRUE(winner.start());
    EXPECT_EQ(winner.ports().status, statusPort);
}

// Stop twice, check the ports read 0 and nothing answers, then start again and check the record
// kept the update check from before the stop.
TEST(Lifecycle, StopsAndStartsAgainKeepingWhatItRecorded) {
    DemoSite site(freePorts());
    ASSERT_TRUE(site.start());
    const int makerPort = site.ports().maker;
    httplib::Client maker("127.0.0.1", makerPort);
    ASSERT_TRUE(maker.Get("/soft/updata.txt"));
    site.stop();
    site.stop();
    // After stop the reported ports are reset to 0, while the record of checks is kept.
    EXPECT_EQ(site.ports().maker, 0);
    EXPECT_FALSE(httplib::Client("127.0.0.1", makerPort).Get("/soft/updata.txt"))
        << "still serving after stop";
    ASSERT_TRUE(site.start());
    httplib::Client again("127.0.0.1", site.ports().maker);
    ASSERT_TRUE(again.Get("/soft/updata.txt"));
    // Two checks: one served before the stop and one after the restart, so stop does not clear the
    // record.
    EXPECT_EQ(site.status().updateChecks.size(), 2u);
}

}  // namespace
}  // namespace tavimo::demo::testing
