#pragma once
// What every blocking read from the network shares: the bound on a reply's headers.
#include <QNetworkReply>
#include <QNetworkRequest>

namespace tavimo {

// Real sites send a few kilobytes of headers.
inline constexpr qint64 kHeaderCap = 64 * 1024;

// Whether the reply's headers, just in, are too large to go on with. Qt itself drops a header
// block over its own limits (100 fields, 100 KB in one field, 256 KB in all) and reports a
// status with no headers at all, then waits for a body it can no longer frame until the
// inactivity time-out; such a reply, like one over our own cap, ends at once.
inline bool headersTooLarge(const QNetworkReply& reply) {
    const auto headers = reply.rawHeaderPairs();
    if (headers.isEmpty())
        return reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    qint64 total = 0;
    for (const auto& [name, value] : headers) total += name.size() + value.size() + 4;
    return total > kHeaderCap;
}

}  // namespace tavimo
