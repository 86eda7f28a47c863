#pragma once
// A local site for the harvest benchmark on a free port of 127.0.0.1: the sign-in, N friend
// pages of a given number of friends and a small personal-space page. Pages are built before
// a run and each reply goes out in one write, so the site costs the program and the plain
// client the same. It notes when each friend page was asked for.
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace tavimo::bench {

using Clock = std::chrono::steady_clock;

class FriendPagesSite {
public:
    FriendPagesSite();
    ~FriendPagesSite();
    FriendPagesSite(const FriendPagesSite&) = delete;
    FriendPagesSite& operator=(const FriendPagesSite&) = delete;

    // Serves `pages` friend pages of `friendsPerPage` friends from now on; every page but
    // the last links to the next one. Forgets the noted times.
    void serve(int pages, int friendsPerPage);
    std::vector<Clock::time_point> pageTimes() const;
    int port() const { return m_port; }
    std::string authority() const { return "127.0.0.1:" + std::to_string(m_port); }

private:
    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = 0;
    mutable std::mutex m_mutex;
    std::vector<std::shared_ptr<const std::string>> m_pages;  // GBK, page 1 first
    std::vector<Clock::time_point> m_times;
};

// The same requests as the program's login and harvest, made in sequence by a plain HTTP
// client, with the program's 10 ms wait after each page. Returns the friend count seen.
int plainClientHarvest(const FriendPagesSite& site, int pages);

}  // namespace tavimo::bench
