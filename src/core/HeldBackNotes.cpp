/*
 * Holds back notes that would interrupt a running handler and shows them together in one box once
 * tell runs with no handler or workflow active. Each flag only moves one way, so the password note
 * and each of the two settings notes appear at most once a run. Blogs not opened are told as the
 * growth since the last tell.
 */
#include "core/HeldBackNotes.h"

#include "core/Context.h"
#include "text/Gbk.h"

namespace tavimo {

void HeldBackNotes::owePasswordNote() {
    // Only None moves to Owed: once the note is Told, a later failure owes nothing more.
    if (m_password == PasswordNote::None) m_password = PasswordNote::Owed;
}

// "有 2 个博客没能在网页框中打开（没有应答 2），网站没有记下这些访问。", for the blogs not told of.
Text HeldBackNotes::notOpenedSinceLastTold(const Tally& tally) {
    Tally since;
    for (const auto& [why, times] : tally.blogsNotOpened) {
        // operator[] adds a zero for a reason not seen before. Example: told {a:2}, now {a:3,
        // b:1}, gives since {a:1, b:1}.
        const int fresh = times - m_notOpenedTold[why];
        if (fresh > 0) since.blogsNotOpened[why] = fresh;
    }
    // Stored even when nothing is new, so the next call compares against this tally.
    m_notOpenedTold = tally.blogsNotOpened;
    if (since.blogsNotOpenedCount() == 0) return {};
    return utf8ToGbk("有 " + std::to_string(since.blogsNotOpenedCount()) +
                     " 个博客没能在网页框中打开（" + since.whyNotOpened() +
                     "），网站没有记下这些访问。");
}

void HeldBackNotes::tell(Context& c) {
    // While busy, nothing is taken or marked, so every note keeps until a later call.
    if (c.handlersRunning > 0 || c.workflowRunning) return;
    try {
        if (m_password == PasswordNote::Owed) {
            m_password = PasswordNote::Told;
            c.window.messageBox("密码未能存入系统密钥环，不会被记住，下次启动请重新输入。"_gbk);
        }
        Text message;
        // The problems are taken out of the store. Any beyond the first of each kind are dropped,
        // not kept for a later box.
        for (const auto& problem : c.settings.takeWriteProblems()) {
            const Text where = problem.file + "（"_gbk + problem.reason + "）"_gbk;
            if (problem.plainPasswordLeft && !m_toldPlainPasswordLeft) {
                m_toldPlainPasswordLeft = true;
                message += "旧的明文密码未能从设置文件中删除，它仍以明文保存在 "_gbk + where +
                           "。请手动删除其中的“密码”一行。"_gbk;
            } else if (!problem.plainPasswordLeft && !m_toldSettingsNotSaved) {
                m_toldSettingsNotSaved = true;
                message += "设置未能保存到 "_gbk + where +
                           "。帐号、留言内容和留言开始数的更改不会被记住。"_gbk;
            }
        }
        message += notOpenedSinceLastTold(c.tally);
        // A box closed together with the window throws WindowClosed, which is swallowed below; the
        // flags are already set.
        if (!message.empty()) c.window.messageBox(message);
    } catch (const WindowClosed&) {
    }
}

}  // namespace tavimo
