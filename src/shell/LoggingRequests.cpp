/*
 * Wraps each request object from an inner factory in a decorator that forwards every call
 * unchanged and, after each send, writes one log line about the reply. describeReply builds that
 * line from the purpose set before the send, the outcome, the HTTP status and the body. The body
 * is only searched or counted to judge its meaning, and is never copied into the line. setPurpose
 * has to come before send, since send clears the purpose once it has logged.
 */
#include "shell/LoggingRequests.h"

#include "checkin/CheckinPage.h"
#include "friends/FriendPage.h"
#include "roaming/MessagePost.h"
#include "text/ByteText.h"
#include "text/Gbk.h"

namespace tavimo {

namespace {

// NotConfirmed breaks out to the fallback after the switch, and that fallback also covers any
// value outside the three listed cases.
std::string postVerdict(const std::string& body) {
    switch (classifyPostReply(body)) {
        case PostOutcome::Posted:
            return "留言成功";
        case PostOutcome::DailyLimitReached:
            return "网站说今天已满100条留言";
        case PostOutcome::NotConfirmed:
            break;
    }
    return "网站没有确认";
}

class LoggingRequestObject : public RequestObject {
public:
    LoggingRequestObject(std::unique_ptr<RequestObject> inner, ActivityLog& log)
        : m_inner(std::move(inner)), m_log(log) {}

    void setPurpose(const RequestPurpose& purpose) override {
        m_purpose = purpose;
        m_inner->setPurpose(purpose);
    }
    void open(std::string_view method, std::string_view url, bool async) override {
        m_method = method;
        m_url = url;
        m_inner->open(method, url, async);
    }
    void setRequestHeader(std::string_view name, std::string_view value) override {
        m_inner->setRequestHeader(name, value);
    }
    // The reply is described only after the inner send returns, so its outcome, status and body
    // are those of this send.
    void send(std::string_view body) override {
        m_inner->send(body);
        m_log.line(describeReply(m_purpose, m_method, m_url, m_inner->outcome(), m_inner->status(),
                                 m_inner->responseBody()));
        m_purpose = {};  // told anew for every send
    }
    std::string responseBody() override { return m_inner->responseBody(); }
    ReplyOutcome outcome() const override { return m_inner->outcome(); }
    int status() const override { return m_inner->status(); }

private:
    std::unique_ptr<RequestObject> m_inner;
    ActivityLog& m_log;
    // Kept from setPurpose and open so send can name the request; the purpose goes back to its
    // default after every send.
    RequestPurpose m_purpose;
    std::string m_method, m_url;
};

}  // namespace

// When the inner factory fails, the failure is logged and the same null is passed on to the
// caller.
std::unique_ptr<RequestObject> LoggingRequestFactory::create() {
    std::unique_ptr<RequestObject> inner = m_inner.create();
    if (!inner) {
        m_log.line("错误：无法创建请求对象");
        return nullptr;
    }
    return std::make_unique<LoggingRequestObject>(std::move(inner), m_log);
}

std::string describeReply(const RequestPurpose& purpose, std::string_view method,
                          std::string_view url, ReplyOutcome outcome, int status,
                          const std::string& body) {
    std::string what;
    std::string meaning;
    // Decides first what the request was and what its body means; the outcome and status checked
    // below can still replace that meaning with an error.
    switch (purpose.kind) {
        case RequestPurpose::Kind::Login:
            what = "登录";
            // Only the site's error text in the body counts as refused; any other body, even an
            // empty one, reads as accepted.
            meaning = text::find(body, "登录名或密码错误！"_gbk) != -1 ? "用户名或密码错误"
                                                                       : "网站已接受";
            break;
        case RequestPurpose::Kind::FriendPage:
            what = "好友页 " + std::to_string(purpose.number);
            // The friend entries are counted only when the page carries the friend list title; any
            // other page is reported as not a friend page.
            meaning = text::find(body, "<title>我的好友</title>"_gbk) == -1
                          ? "不是好友页面"
                          : std::to_string(cutFriendEntries(body).size()) + " 个好友";
            break;
        case RequestPurpose::Kind::MessagePost:
            what = "留言给 " + std::to_string(purpose.number);
            meaning = postVerdict(body);
            break;
        case RequestPurpose::Kind::CheckinPage:
            what = "打卡任务页";
            meaning = std::to_string(cutCheckinEntries(body, avatarMarker(purpose.avatar)).size()) +
                      " 个用户";
            break;
        case RequestPurpose::Kind::Unnamed:
            // The URL is GBK and is converted so the line stays UTF-8.
            what = "请求 " + std::string(method) + " " + gbkToUtf8(url);
            meaning = "已应答";
            break;
    }
    // Any outcome other than Answered ends the line here, before the status is looked at, and the
    // body's meaning is dropped.
    switch (outcome) {
        case ReplyOutcome::Answered:
            break;
        case ReplyOutcome::NoReply:
            return "错误：" + what + "：网站无应答";
        case ReplyOutcome::TooLarge:
            return "错误：" + what + "：网站回复过大，未读取";
        case ReplyOutcome::TimedOut:
            return "错误：" + what + "：网站应答超时";
    }
    // After the verdict, so a reader looking for the verdict finds it as before.
    const std::string statusNote = status != 0 ? "（HTTP " + std::to_string(status) + "）" : "";
    // An error status overrides the meaning, which may have been judged from an error page.
    if (isErrorStatus(status)) return "错误：" + what + "：网站出错" + statusNote;
    // Example: friend page 3 answered with 20 entries and status 200, if 200 is not an error
    // status, gives "好友页 3：20 个好友（HTTP 200）".
    return what + "：" + meaning + statusNote;
}

}  // namespace tavimo
