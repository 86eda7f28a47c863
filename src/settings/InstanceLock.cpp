/*
 * Shared half of the single-instance lock. The constructor runs the platform's take(), which
 * either holds the lock or records a refusal through cannotMake(). problemText() then turns that
 * record into the UTF-8 message shown to the person.
 */
#include "settings/InstanceLock.h"

namespace tavimo {

namespace {

std::string_view why(LockProblem problem) {
    switch (problem) {
        case LockProblem::None:
            return "";
        case LockProblem::NoFolder:
            return "找不到存放锁文件的文件夹（没有可用的 XDG_RUNTIME_DIR，也没有家目录）";
        case LockProblem::NotAFolder:
            return "不是文件夹";
        case LockProblem::Link:
            return "是符号链接";
        case LockProblem::OtherOwner:
            return "属于另一个用户";
        case LockProblem::NoPermission:
            return "没有写入权限";
        case LockProblem::ReadOnlyDisk:
            return "所在的文件系统是只读的";
        case LockProblem::DiskFull:
            return "所在的磁盘已满";
        case LockProblem::NotAFile:
            return "不是普通文件";
        case LockProblem::Other:
            return "无法建立锁文件";
    }
    // Reached only for a value outside the listed enumerators.
    return "";
}

}  // namespace

InstanceLock::InstanceLock() { take(); }

void InstanceLock::cannotMake(LockProblem problem, std::filesystem::path where,
                              std::string detail) {
    m_state = State::CannotMake;
    m_problem = problem;
    m_where = std::move(where);
    m_detail = std::move(detail);
}

std::string InstanceLock::problemText() const {
    if (m_state != State::CannotMake) return {};
    const std::u8string where = m_where.u8string();
    // The path's UTF-8 bytes are copied one for one, so the text stays UTF-8 on every platform.
    std::string text(where.begin(), where.end());
    // NoFolder is recorded with an empty path, so its text opens straight with the reason.
    if (!text.empty()) text += "：";
    text += why(m_problem);
    if (!m_detail.empty()) text += "（" + m_detail + "）";
    return text;
}

}  // namespace tavimo
