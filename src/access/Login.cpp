#include "access/Login.h"

#include "access/Recipes.h"
#include "access/RememberedPassword.h"
#include "text/ByteText.h"
#include "text/Gbk.h"

namespace tavimo {

namespace {

// The password goes to the keyring in the background: the harvest starts at once, whatever
// the keyring does. A write that fails here is told when the click's handler ends, after the
// harvest, as the keyring's notes are.
void rememberLogin(Context& c, const Text& account, const Text& password) {
    c.settings.saveAccount(account);
    rememberPassword(c, account, password);
}

}  // namespace

Text loginErrorStatusText(int status) {
    return "登录失败,网站出错"_gbk + httpStatusNote(status) + "！"_gbk;
}

bool login(Context& c) {
    Window& w = c.window;
    ProgramState& s = c.state;
    w.setCaption(Unit::按钮_登陆, "注销"_gbk);
    w.setDisabled(Unit::按钮_随机漫游, false);
    w.setDisabled(Unit::按钮_停止好友漫游, false);
    w.setDisabled(Unit::按钮_开始留言, false);

    const Text account = w.editText(Unit::编辑框_帐号);
    const Text password = w.editText(Unit::编辑框_密码);
    if (account.empty() || password.empty()) {
        w.messageBox("用户名或密码不得为空"_gbk);
        return false;
    }

    w.setStatus("开始登录.........."_gbk);
    w.repaintStatus();
    if (!s.request) s.request = c.requests.create();
    if (!s.request) {
        w.messageBox("创建对象失败"_gbk);
        return false;
    }

    sendRecipe(s, loginRecipe(c.site, account, password));
    // No reply at all is no login: saying "success" here would send the user on with nothing.
    // Nor is a reply too large to read: its session cookie, if any, never arrived.
    if (s.request->outcome() == ReplyOutcome::TooLarge) {
        w.setStatus("登录失败,网站回复过大,无法读取！"_gbk);
        return false;
    }
    if (!s.request->answered()) {
        w.setStatus("登录失败,网络无响应！"_gbk);
        return false;
    }
    if (text::find(s.responseText, "登录名或密码错误！"_gbk) != -1) {
        w.setStatus("用户名或密码错误！"_gbk);
        return false;
    }
    // A site down behind its front server answers with an error page: no session came with
    // it, so nothing is remembered and no harvest follows.
    if (const int status = lastErrorStatus(s); status != 0) {
        w.setStatus(loginErrorStatusText(status));
        return false;
    }
    w.setStatus("登录成功,开始获取好友列表！"_gbk);
    rememberLogin(c, account, password);
    return true;
}

void logout(Context& c) {
    Window& w = c.window;
    w.setCaption(Unit::按钮_登陆, "登陆"_gbk);
    w.navigate(c.site.url(Role::SignOut, "/quit.aspx"));
    w.setWindowWidth(666);
    w.setWindowHeight(353);
    w.messageBox("你已退出登陆！窗口即将关闭"_gbk);
    w.closeWindow();
}

}  // namespace tavimo
