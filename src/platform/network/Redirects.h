#pragma once
// Where a redirect leads, as the platform's own HTTP request object follows it.
#include <QByteArray>
#include <QUrl>
#include <string_view>

namespace tavimo {

// One request on the wire.
struct Hop {
    QByteArray method;
    QUrl url;
    QByteArray body;
};

// What decides whether a reply is a redirect. Status 0: no HTTP reply at all.
struct ReplyHead {
    int status = 0;
    QByteArray location;  // the Location header as it came, raw bytes
};

struct Redirect {
    enum Kind { None, Follow, Refused };
    Kind kind = None;
    Hop next;  // for Follow
};

// None: the reply is final (no redirect status, or no Location). Refused: the target is not
// an http or https URL, or it would leave https for http. Follow: 301, 302 and 303 turn a POST
// into a GET without a body (303 any method but HEAD); 307 and 308 keep method and body.
Redirect redirectFrom(const Hop& from, const ReplyHead& reply);

// A URL as the program writes it, possibly with raw GBK bytes, as the QUrl that goes out.
QUrl urlFromWire(std::string_view url);

}  // namespace tavimo
