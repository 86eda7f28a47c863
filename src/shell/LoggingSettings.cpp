/*
 * Decorates a settings store so that each save is first forwarded and then logged. The account,
 * message text and start position are logged with their values turned from GBK into UTF-8, and the
 * password only as whether the keyring kept it. Write problems taken from the inner store are
 * logged one by one and then handed back unchanged.
 */
#include "shell/LoggingSettings.h"

#include <utility>

#include "text/Gbk.h"

namespace tavimo {

void LoggingSettings::saveAccount(const std::string& account) {
    m_inner.saveAccount(account);
    m_log.line("保存设置：帐号 = " + gbkToUtf8(account));
}

void LoggingSettings::savePassword(const std::string& account, const std::string& password,
                                   PasswordStore::Stored done) {
    // The log is captured by reference, so it has to outlive the keyring's answer. The line is
    // written before done runs, and an empty done is skipped.
    m_inner.savePassword(account, password, [&log = m_log, done = std::move(done)](bool kept) {
        log.line(kept ? "保存设置：密码已存入系统密钥环"
                      : "错误：没有可用的系统密钥环，密码没有保存");
        if (done) done(kept);
    });
}

void LoggingSettings::saveMessage(const std::string& message) {
    m_inner.saveMessage(message);
    m_log.line("保存设置：留言内容 = " + gbkToUtf8(message));
}

void LoggingSettings::saveStartPosition(const std::string& decimal) {
    m_inner.saveStartPosition(decimal);
    m_log.line("保存设置：留言开始数 = " + gbkToUtf8(decimal));
}

std::vector<SettingsStore::WriteProblem> LoggingSettings::takeWriteProblems() {
    std::vector<WriteProblem> problems = m_inner.takeWriteProblems();
    for (const WriteProblem& problem : problems) {
        m_log.line("错误：设置没有写入 " + gbkToUtf8(problem.file) + "：" +
                   gbkToUtf8(problem.reason) +
                   (problem.plainPasswordLeft ? "（文件中仍有明文密码）" : ""));
    }
    return problems;
}

}  // namespace tavimo
