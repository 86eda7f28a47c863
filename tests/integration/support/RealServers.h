#pragma once
// Debian's own server software on 127.0.0.1, started by the test as its own processes with
// everything (configuration, certificates, logs, pid) in a temporary folder: nginx as the TLS
// end and reverse proxy in front of the demo site, squid as an office proxy with an account.
#include <QProcess>
#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace tavimo::test {

// A free port on 127.0.0.1 at the time of asking.
int freePort();

// A certificate authority made by openssl for the test, and the server certificates it signs
// (for 127.0.0.1 and localhost).
class TestAuthority {
public:
    explicit TestAuthority(std::string name);
    std::string certificate() const;  // the CA's PEM file
    // Makes and signs a server certificate; returns {certificate, key} PEM files.
    std::pair<std::string, std::string> signServer(const std::string& name) const;

private:
    TempFolder m_folder{"tavimo-ca"};
    std::string m_name;
};

// One server process; stopped and waited for when it goes.
class ServerProcess {
public:
    ServerProcess() = default;
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

protected:
    // Starts `program` and waits until every port accepts; throws with the log when not.
    void start(const QString& program, const QStringList& arguments, const std::vector<int>& ports,
               const std::filesystem::path& errorLog);
    QProcess m_process;
};

// nginx: one TLS server per listed port, HTTP/2 and gzip on, each handing its requests on to
// the demo site's port of the same place in `upstreams` (asking for plain replies there, so
// that the compression is nginx's own). The access log tells the protocol,
// the request, the status and the client.
class Nginx : public ServerProcess {
public:
    Nginx(const std::vector<int>& ports, const std::vector<int>& upstreams,
          const std::pair<std::string, std::string>& certificate);
    std::string accessLog() const;

private:
    TempFolder m_folder{"tavimo-nginx"};
};

// squid: a forwarding proxy that lets only `user` with `password` through (Basic), caches
// nothing, and logs every request with its user.
class Squid : public ServerProcess {
public:
    Squid(const std::string& user, const std::string& password);
    int port() const { return m_port; }
    std::string accessLog() const;

private:
    TempFolder m_folder{"tavimo-squid"};
    int m_port = 0;
};

}  // namespace tavimo::test
