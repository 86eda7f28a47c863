#include "platform/network/Redirects.h"

namespace tavimo {
namespace {

bool isRedirectStatus(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// QUrl reads a URL's bytes as UTF-8, which would turn a raw GBK byte into a replacement
// character; escaped first, each such byte goes out as its own %XX, as a browser sends it.
QByteArray escapeRawBytes(std::string_view url) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    QByteArray escaped;
    escaped.reserve(static_cast<qsizetype>(url.size()));
    for (const char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte > 0x20 && byte < 0x7F) {
            escaped += c;
        } else {
            escaped += '%';
            escaped += kHex[byte >> 4];
            escaped += kHex[byte & 0x0F];
        }
    }
    return escaped;
}

}  // namespace

QUrl urlFromWire(std::string_view url) {
    // The URL arrives in its wire form; fromEncoded keeps it as it is (an unencoded URL
    // inside the query too, as a browser sends it).
    return QUrl::fromEncoded(escapeRawBytes(url), QUrl::TolerantMode);
}

Redirect redirectFrom(const Hop& from, const ReplyHead& reply) {
    const QByteArray location = reply.location.trimmed();
    if (!isRedirectStatus(reply.status) || location.isEmpty()) return {};

    Redirect redirect{Redirect::Refused, {}};
    QUrl target = from.url.resolved(urlFromWire(location.toStdString()));
    target.setFragment(QString());
    const QString scheme = target.scheme();
    const bool web = scheme == QLatin1String("http") || scheme == QLatin1String("https");
    if (!target.isValid() || !web || target.host().isEmpty()) return redirect;
    // A page reached over https never hands the session on to plain http.
    if (from.url.scheme() == QLatin1String("https") && scheme == QLatin1String("http"))
        return redirect;

    redirect.kind = Redirect::Follow;
    redirect.next = {from.method, target, from.body};
    const bool toGet = (reply.status == 303 && from.method != "HEAD") ||
                       ((reply.status == 301 || reply.status == 302) && from.method == "POST");
    if (toGet) redirect.next = {"GET", target, {}};
    return redirect;
}

}  // namespace tavimo
