#include "integration/support/RealServers.h"

#include <unistd.h>

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <filesystem>
#include <stdexcept>

namespace tavimo::test {
namespace {

// Stdout and stderr are merged so the exception carries all the tool printed. It throws on a 60 s
// time-out, a crash or a non-zero exit.
void run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        throw std::runtime_error(program.toStdString() +
                                 " failed: " + process.readAll().toStdString());
}

// Makes one connection attempt and waits at most 200 ms, so each polling round in start stays
// short.
bool accepts(int port) {
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), static_cast<quint16>(port));
    return socket.waitForConnected(200);
}

std::string q(const std::filesystem::path& path) { return path.string(); }

QStringList args(std::initializer_list<std::string> values) {
    QStringList list;
    for (const std::string& value : values) list.push_back(QString::fromStdString(value));
    return list;
}

}  // namespace

// Port 0 lets the system choose. The listener closes when it leaves scope, so the port is free
// again but could be taken by someone else before the caller binds it.
int freePort() {
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0)) throw std::runtime_error("no free port");
    return server.serverPort();
}

// Makes a self-signed P-256 CA valid for 2 days. -nodes leaves the key unencrypted, so signServer
// can use it without a passphrase.
TestAuthority::TestAuthority(std::string name) : m_name(std::move(name)) {
    const auto dir = m_folder.path();
    run(QStringLiteral("openssl"),
        args({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
              "-days", "2", "-subj", "/CN=" + m_name, "-addext",
              "basicConstraints=critical,CA:TRUE", "-addext",
              "keyUsage=critical,keyCertSign,cRLSign", "-keyout", q(dir / "ca.key"), "-out",
              q(dir / "ca.pem")}));
}

std::string TestAuthority::certificate() const { return (m_folder.path() / "ca.pem").string(); }

std::pair<std::string, std::string> TestAuthority::signServer(const std::string& name) const {
    const auto dir = m_folder.path();
    const auto key = dir / (name + ".key");
    const auto cert = dir / (name + ".pem");
    const auto request = dir / (name + ".csr");
    const auto extensions = dir / (name + ".ext");
    writeFile(extensions,
              "subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n"
              "extendedKeyUsage=serverAuth\n");
    run(QStringLiteral("openssl"),
        args({"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-subj",
              "/CN=127.0.0.1", "-keyout", q(key), "-out", q(request)}));
    run(QStringLiteral("openssl"),
        args({"x509", "-req", "-in", q(request), "-CA", q(dir / "ca.pem"), "-CAkey",
              q(dir / "ca.key"), "-CAcreateserial", "-days", "2", "-extfile", q(extensions), "-out",
              q(cert)}));
    return {cert.string(), key.string()};
}

// SIGTERM comes first so the server can shut down. It waits 10 s, then kills and waits 5 s more.
ServerProcess::~ServerProcess() {
    if (m_process.state() == QProcess::NotRunning) return;
    m_process.terminate();
    if (!m_process.waitForFinished(10000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

void ServerProcess::start(const QString& program, const QStringList& arguments,
                          const std::vector<int>& ports, const std::filesystem::path& errorLog) {
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start(program, arguments);
    // The condition also ends the wait when the process has already exited, so a server that dies
    // at once does not hold the test for the full 30 s.
    const bool up = QTest::qWaitFor(
        [&] {
            if (m_process.state() == QProcess::NotRunning) return true;
            for (const int port : ports)
                if (!accepts(port)) return false;
            return true;
        },
        30000);
    // An exited process also made the wait succeed, so it is checked again here and never counts
    // as started.
    if (!up || m_process.state() == QProcess::NotRunning) {
        // Servers may report start-up errors only in their own log and not on stdout.
        const std::string log = std::filesystem::exists(errorLog) ? readFile(errorLog) : "";
        throw std::runtime_error(program.toStdString() +
                                 " did not start: " + m_process.readAll().toStdString() + log);
    }
}

// Ports and upstreams are paired by index, so upstreams needs at least as many entries as ports.
Nginx::Nginx(const std::vector<int>& ports, const std::vector<int>& upstreams,
             const std::pair<std::string, std::string>& certificate) {
    const auto dir = m_folder.path();
    // Keeps nginx in the foreground so QProcess tracks it and the destructor can stop it.
    std::string conf = "daemon off;\nmaster_process on;\nworker_processes 1;\n";
    // When running as root, this makes the worker process run as root too.
    if (::geteuid() == 0) conf += "user root root;\n";
    conf += "pid " + (dir / "nginx.pid").string() + ";\nerror_log " + (dir / "error.log").string() +
            " info;\nevents { worker_connections 256; }\nhttp {\n";
    // Points every temporary path into the folder instead of nginx's built-in locations.
    for (const char* temp : {"client_body", "proxy", "fastcgi", "uwsgi", "scgi"})
        conf += std::string("  ") + temp + "_temp_path " + (dir / temp).string() + ";\n";
    // $gzip_ratio in the log shows whether nginx compressed a reply.
    conf +=
        "  log_format site '$server_protocol \"$request\" $status $gzip_ratio "
        "\"$http_user_agent\"';\n  access_log " +
        (dir / "access.log").string() +
        " site;\n  gzip on;\n  gzip_min_length 1;\n  gzip_proxied any;\n"
        "  gzip_types text/plain text/css application/javascript;\n";
    for (size_t i = 0; i < ports.size(); ++i) {
        conf += "  server {\n    listen 127.0.0.1:" + std::to_string(ports[i]) +
                " ssl http2;\n    ssl_certificate " + certificate.first +
                ";\n    ssl_certificate_key " + certificate.second +
                ";\n    location / {\n      proxy_pass http://127.0.0.1:" +
                std::to_string(upstreams[i]) +
                ";\n      proxy_set_header Host $http_host;\n      proxy_set_header "
                "Accept-Encoding \"\";\n    }\n  }\n";
    }
    conf += "}\n";
    writeFile(dir / "nginx.conf", conf);
    // -e sets the error log before nginx reads its configuration, so early errors also land in the
    // folder.
    ServerProcess::start(
        QStringLiteral("nginx"),
        args({"-p", q(dir), "-c", q(dir / "nginx.conf"), "-e", q(dir / "error.log")}), ports,
        dir / "error.log");
}

std::string Nginx::accessLog() const {
    const auto path = m_folder.path() / "access.log";
    return std::filesystem::exists(path) ? readFile(path) : std::string();
}

// The port is chosen before the configuration, because the configuration names it.
Squid::Squid(const std::string& user, const std::string& password) : m_port(freePort()) {
    const auto dir = m_folder.path();
    // squid drops root for its own user, which must still write the logs here.
    std::filesystem::permissions(dir, std::filesystem::perms::all);
    // -c creates the file, -B stores a bcrypt hash, and -b takes the password from the arguments.
    run(QStringLiteral("htpasswd"), args({"-b", "-c", "-B", q(dir / "passwords"), user, password}));
    // others_read lets the auth helper read the file after squid switches to its own user.
    std::filesystem::permissions(dir / "passwords", std::filesystem::perms::owner_read |
                                                        std::filesystem::perms::owner_write |
                                                        std::filesystem::perms::others_read);
    // shutdown_lifetime 0 lets squid exit promptly on terminate, well inside the destructor's 10 s
    // wait.
    const std::string conf =
        "http_port 127.0.0.1:" + std::to_string(m_port) +
        "\nvisible_hostname tavimo-test\npid_filename " + (dir / "squid.pid").string() +
        "\ncache_log " + (dir / "cache.log").string() +
        "\nlogformat tavimo %un %rm %ru %>Hs \"%{User-Agent}>h\"\naccess_log stdio:" +
        (dir / "access.log").string() +
        " tavimo\n"
        "cache deny all\ncache_mem 8 MB\ncoredump_dir " +
        dir.string() +
        "\nshutdown_lifetime 0 seconds\ndns_nameservers 127.0.0.1\n"
        "auth_param basic program /usr/lib/squid/basic_ncsa_auth " +
        (dir / "passwords").string() +
        "\nauth_param basic realm tavimo-test\nacl account proxy_auth REQUIRED\n"
        "http_access allow account\nhttp_access deny all\n";
    writeFile(dir / "squid.conf", conf);
    // -N keeps squid in the foreground. cache.log serves as the error log reported on failure.
    ServerProcess::start(QStringLiteral("squid"), args({"-N", "-f", q(dir / "squid.conf")}),
                         {m_port}, dir / "cache.log");
}

// Returns an empty string until squid has created the log.
std::string Squid::accessLog() const {
    const auto path = m_folder.path() / "access.log";
    return std::filesystem::exists(path) ? readFile(path) : std::string();
}

}  // namespace tavimo::test
