/*
 * Drains the settings store's failed writes into one GBK message. Two flags on the Context let
 * each kind of problem be told once per run; later problems are still taken but dropped
 * unreported.
 */
#include "core/WriteProblems.h"

#include "text/Gbk.h"

namespace tavimo {

void tellWriteProblems(Context& c) {
    Text message;
    for (const auto& problem : c.settings.takeWriteProblems()) {
        const Text where = problem.file + "（"_gbk + problem.reason + "）"_gbk;
        // Once a kind's flag is set, later problems of that kind add nothing, whether they come in
        // this batch or in later calls.
        if (problem.plainPasswordLeft && !c.toldPlainPasswordLeft) {
            c.toldPlainPasswordLeft = true;
            message += "旧的明文密码未能从设置文件中删除，它仍以明文保存在 "_gbk + where +
                       "。请手动删除其中的“密码”一行。"_gbk;
        } else if (!problem.plainPasswordLeft && !c.toldSettingsNotSaved) {
            c.toldSettingsNotSaved = true;
            message += "设置未能保存到 "_gbk + where +
                       "。帐号、留言内容和留言开始数的更改不会被记住。"_gbk;
        }
    }
    if (!message.empty()) c.window.messageBox(message);
}

}  // namespace tavimo
