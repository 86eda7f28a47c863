#include "platform/window/PageLoadOutcome.h"

#include <QWebEngineLoadingInfo>
#include <string>

namespace tavimo {

namespace {

// The engine's network error codes (its net error list): negative numbers by kind.
std::string connectionFailure(int code) {
    switch (code) {
        case -105:  // name not resolved
        case -137:  // name resolution failed
            return "找不到主机";
        case -130:  // proxy connection failed
        case -111:  // tunnel connection failed
            return "代理拒绝了连接";
        case -115:  // proxy auth unsupported
        case -127:  // proxy auth requested
        case -131:  // proxy auth requested with no connection
            return "代理要求密码";
        case -3:  // aborted
            return "加载被中止";
        case -7:    // timed out
        case -100:  // connection closed
        case -101:  // connection reset
        case -102:  // connection refused
        case -104:  // connection failed
        case -109:  // address unreachable
        case -118:  // connection timed out
        case -324:  // empty response
            return "没有应答";
        default:
            break;
    }
    // The engine's certificate errors are numbered from -200 to -299.
    if (code <= -200 && code > -300) return "证书不受信任";
    return "未能打开（错误 " + std::to_string(code) + "）";
}

}  // namespace

PageOutcome pageLoadOutcome(const QWebEngineLoadingInfo& info) {
    const int code = info.errorCode();
    if (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain && code >= 400)
        return {PageOutcome::State::Failed, "网站出错（HTTP " + std::to_string(code) + "）"};
    switch (info.status()) {
        case QWebEngineLoadingInfo::LoadSucceededStatus:
            return {PageOutcome::State::Loaded, {}};
        case QWebEngineLoadingInfo::LoadStartedStatus:
            return {PageOutcome::State::Loading, {}};
        case QWebEngineLoadingInfo::LoadStoppedStatus:
            return {PageOutcome::State::Failed, "加载被中止"};
        case QWebEngineLoadingInfo::LoadFailedStatus:
            break;
    }
    if (info.errorDomain() == QWebEngineLoadingInfo::CertificateErrorDomain)
        return {PageOutcome::State::Failed, "证书不受信任"};
    return {PageOutcome::State::Failed, connectionFailure(code)};
}

}  // namespace tavimo
