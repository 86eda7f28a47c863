#include "platform/preferences/PreferencesDialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <memory>

#include "platform/network/HostProbe.h"

namespace tavimo {

namespace {

struct RoleText {
    const char* label;    // with its access key
    const char* purpose;  // what the program asks that host for
};

// In the order of kSiteRoles.
constexpr std::array<RoleText, kSiteRoles.size()> kRoleTexts{{
    {"登录主机(&L)", "登录（/login.aspx）"},
    {"空间主机(&S)", "个人空间：好友页、打卡任务页"},
    {"博客主机(&B)", "好友的博客（/用户 id）"},
    {"社区主机(&C)", "留言"},
    {"退出主机(&Q)", "退出（/quit.aspx）"},
    {"头像主机(&A)", "打卡任务页上的头像图片"},
    {"作者主机(&M)", "作者的网站和更新文件"},
}};

QString text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QString authorityText(const std::string& bytes) { return QString::fromLatin1(bytes); }

std::size_t indexOf(Role role) {
    for (std::size_t i = 0; i < kSiteRoles.size(); ++i) {
        if (kSiteRoles[i] == role) return i;
    }
    return 0;
}

void colour(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

QString reasonText(ConfigReason reason) {
    switch (reason) {
        case ConfigReason::ProgramFolder:
            return QStringLiteral("程序所在的文件夹可以写入，设置文件就放在程序旁边（便携方式）。");
        case ConfigReason::InstalledCopy:
            return QStringLiteral(
                "程序安装在 /usr 下，那个文件夹属于软件包，所以设置文件放在你的用户配置文件夹。");
        case ConfigReason::ProgramFolderReadOnly:
            break;
    }
    return QStringLiteral("程序所在的文件夹不能写入，所以设置文件放在你的用户配置文件夹。");
}

}  // namespace

PreferencesDialog::PreferencesDialog(Setup setup, QWidget* parent)
    : QDialog(parent),
      m_setup(std::move(setup)),
      m_probe(new HostProbe(*m_setup.network, m_setup.probeDeadline, this)) {
    setObjectName(QStringLiteral("preferences"));
    setWindowTitle(QStringLiteral("设置"));
    auto* layout = new QVBoxLayout(this);

    QString note;
    if (m_setup.demoRun) {
        note = QStringLiteral(
            "本次以演示模式运行，用的是内置的演示站点；这里的更改只存在于本次演示，结束后即消失，"
            "不会写入你的设置文件。");
    } else if (m_setup.workflowRunning) {
        note = QStringLiteral("有任务正在运行：它继续用原来的站点，新的站点从下一个任务起生效。");
    }
    if (!note.isEmpty()) {
        auto* label = new QLabel(note, this);
        label->setObjectName(QStringLiteral("runNote"));
        label->setWordWrap(true);
        layout->addWidget(label);
    }

    m_groups = new QVBoxLayout;
    m_groups->addWidget(siteGroup());
    m_groups->addWidget(fileGroup());
    layout->addLayout(m_groups);

    m_saveError = new QLabel(this);
    m_saveError->setObjectName(QStringLiteral("saveError"));
    m_saveError->setWordWrap(true);
    colour(m_saveError, QPalette::WindowText, QColor(180, 0, 0));
    m_saveError->hide();
    layout->addWidget(m_saveError);

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    m_buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    connect(m_buttons, &QDialogButtonBox::accepted, this, &PreferencesDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &PreferencesDialog::reject);
    layout->addWidget(m_buttons);

    // Fields in role order, then the test, the folder, OK and Cancel.
    QWidget* previous = m_fields.front();
    for (QWidget* next :
         {static_cast<QWidget*>(m_fields[1]), static_cast<QWidget*>(m_fields[2]),
          static_cast<QWidget*>(m_fields[3]), static_cast<QWidget*>(m_fields[4]),
          static_cast<QWidget*>(m_fields[5]), static_cast<QWidget*>(m_fields[6]),
          static_cast<QWidget*>(m_test), findChild<QWidget*>(QStringLiteral("openFolder")),
          static_cast<QWidget*>(m_buttons->button(QDialogButtonBox::Ok)),
          static_cast<QWidget*>(m_buttons->button(QDialogButtonBox::Cancel))}) {
        setTabOrder(previous, next);
        previous = next;
    }
    m_fields.front()->setFocus();
    for (std::size_t i = 0; i < kSiteRoles.size(); ++i) showState(i);
    refreshOk();
}

PreferencesDialog::~PreferencesDialog() = default;

QWidget* PreferencesDialog::siteGroup() {
    auto* group = new QGroupBox(QStringLiteral("站点"), this);
    auto* grid = new QGridLayout(group);
    const SiteProfile defaults;
    for (std::size_t i = 0; i < kSiteRoles.size(); ++i) {
        const Role role = kSiteRoles[i];
        auto* label = new QLabel(text(kRoleTexts[i].label), group);
        auto* field = new QLineEdit(authorityText(m_setup.stored[i]), group);
        field->setObjectName(text(siteKey(role)));
        field->setAccessibleName(text(siteKey(role)));
        field->setToolTip(text(kRoleTexts[i].purpose));
        field->setPlaceholderText(authorityText(defaults.address(role).text()));
        field->setMinimumWidth(220);
        label->setBuddy(field);
        auto* state = new QLabel(group);
        state->setObjectName(text(siteKey(role)) + QStringLiteral("状态"));
        state->setMinimumWidth(280);
        connect(field, &QLineEdit::textChanged, this, [this, i] {
            showState(i);
            refreshOk();
        });
        grid->addWidget(label, static_cast<int>(i), 0);
        grid->addWidget(field, static_cast<int>(i), 1);
        grid->addWidget(state, static_cast<int>(i), 2);
        m_fields[i] = field;
        m_states[i] = state;
    }
    const int row = static_cast<int>(kSiteRoles.size());
    auto* hint = new QLabel(
        QStringLiteral("每个值是“主机:端口”，例如 blog.example.com:80。空着就用内置的演示站点。"),
        group);
    hint->setWordWrap(true);
    grid->addWidget(hint, row, 0, 1, 3);

    m_test = new QPushButton(QStringLiteral("测试登录和作者主机(&T)"), group);
    m_test->setObjectName(QStringLiteral("testHosts"));
    m_test->setAutoDefault(false);
    m_testResult = new QLabel(group);
    m_testResult->setObjectName(QStringLiteral("testResult"));
    m_testResult->setAccessibleName(QStringLiteral("测试结果"));
    m_testResult->setWordWrap(true);
    m_testResult->setTextInteractionFlags(Qt::TextSelectableByMouse);
    connect(m_test, &QPushButton::clicked, this, &PreferencesDialog::testHosts);
    grid->addWidget(m_test, row + 1, 0, 1, 2, Qt::AlignLeft);
    grid->addWidget(m_testResult, row + 2, 0, 1, 3);
    return group;
}

QWidget* PreferencesDialog::fileGroup() {
    auto* group = new QGroupBox(QStringLiteral("设置文件"), this);
    auto* box = new QVBoxLayout(group);
    const QString path = QString::fromStdString(m_setup.location.file().string());
    auto* where = new QLabel(QStringLiteral("读取自：") + path, group);
    where->setObjectName(QStringLiteral("configPath"));
    where->setWordWrap(true);
    where->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    auto* why = new QLabel(reasonText(m_setup.location.reason) +
                               QStringLiteral("文件用 GBK 编码；手工编辑时请保持这种编码。"),
                           group);
    why->setObjectName(QStringLiteral("configReason"));
    why->setWordWrap(true);
    m_openFolder = new QPushButton(QStringLiteral("打开所在文件夹(&O)"), group);
    m_openFolder->setObjectName(QStringLiteral("openFolder"));
    m_openFolder->setAutoDefault(false);
    connect(m_openFolder, &QPushButton::clicked, this, [this] {
        if (m_setup.openFolder) m_setup.openFolder(m_setup.location.dir);
    });
    box->addWidget(where);
    box->addWidget(why);
    box->addWidget(m_openFolder, 0, Qt::AlignLeft);
    return group;
}

void PreferencesDialog::addGroup(QWidget* group) {
    m_groups->addWidget(group);
    // Its fields come after the groups added before it, then OK.
    QWidget* previous = m_lastInGroups ? m_lastInGroups : m_openFolder;
    for (QWidget* child : group->findChildren<QWidget*>()) {
        if (!(child->focusPolicy() & Qt::TabFocus)) continue;
        setTabOrder(previous, child);
        previous = child;
    }
    m_lastInGroups = previous;
    setTabOrder(previous, okButton());
    setTabOrder(okButton(), m_buttons->button(QDialogButtonBox::Cancel));
}

SiteValues PreferencesDialog::values() const {
    SiteValues values;
    for (std::size_t i = 0; i < kSiteRoles.size(); ++i) {
        values[i] = m_fields[i]->text().trimmed().toStdString();
    }
    return values;
}

QLineEdit* PreferencesDialog::field(Role role) const { return m_fields[indexOf(role)]; }

bool PreferencesDialog::focusNextPrevChild(bool next) {
    // The button box keeps Tab between its own buttons; the ring goes on from the last
    // button to the first field, and back.
    QWidget* cancel = m_buttons->button(QDialogButtonBox::Cancel);
    if (next && focusWidget() == cancel) {
        m_fields.front()->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (!next && focusWidget() == m_fields.front()) {
        cancel->setFocus(Qt::BacktabFocusReason);
        return true;
    }
    return QDialog::focusNextPrevChild(next);
}

QPushButton* PreferencesDialog::okButton() const { return m_buttons->button(QDialogButtonBox::Ok); }

void PreferencesDialog::showState(std::size_t i) {
    const std::string value = m_fields[i]->text().trimmed().toStdString();
    const std::string problem = siteValueProblem(kSiteRoles[i], value);
    QLabel* state = m_states[i];
    QString shown;
    QColor tint = palette().color(QPalette::WindowText);
    if (!problem.empty()) {
        shown = QStringLiteral("✗ ") + text(problem);
        tint = QColor(180, 0, 0);
    } else if (value.empty()) {
        shown = QStringLiteral("未设置：用内置的演示站点 ") +
                authorityText(SiteProfile{}.address(kSiteRoles[i]).text());
        tint = QColor(150, 90, 0);
    } else {
        shown = text(kRoleTexts[i].purpose);
    }
    state->setText(shown);
    colour(state, QPalette::WindowText, tint);
    colour(m_fields[i], QPalette::Text, problem.empty() ? palette().color(QPalette::Text) : tint);
    m_fields[i]->setAccessibleDescription(shown);
}

void PreferencesDialog::refreshOk() {
    bool allUsable = true;
    const SiteValues typed = values();
    for (std::size_t i = 0; i < kSiteRoles.size(); ++i) {
        allUsable = allUsable && siteValueProblem(kSiteRoles[i], typed[i]).empty();
    }
    okButton()->setEnabled(allUsable);
}

void PreferencesDialog::accept() {
    const SiteValues typed = values();
    for (std::size_t i = 0; i < kSiteRoles.size(); ++i) {
        if (!siteValueProblem(kSiteRoles[i], typed[i]).empty()) {
            m_fields[i]->setFocus();
            return;
        }
    }
    if (!m_setup.save || !m_setup.save(typed)) {
        m_saveError->setText(QStringLiteral("无法写入 ") +
                             QString::fromStdString(m_setup.location.file().string()) +
                             QStringLiteral("，设置没有保存。"));
        m_saveError->show();
        return;
    }
    QDialog::accept();
}

void PreferencesDialog::testHosts() {
    const SiteValues typed = values();
    const SiteProfile site = siteProfileOf(typed);
    const struct {
        Role role;
        const char* path;
    } asks[] = {{Role::SignIn, "/login.aspx"}, {Role::Maker, "/soft/updata.txt"}};

    auto lines = std::make_shared<std::array<QString, 2>>();
    auto open = std::make_shared<int>(2);
    const auto show = [this, lines] {
        m_testResult->setText((*lines)[0] + QLatin1Char('\n') + (*lines)[1]);
        // A long answer wraps: the dialog grows so that it shows whole.
        layout()->activate();
        const int needed = layout()->totalHeightForWidth(width());
        if (needed > height()) resize(width(), needed);
    };
    m_test->setEnabled(false);
    for (std::size_t k = 0; k < 2; ++k) {
        const std::size_t i = indexOf(asks[k].role);
        const QString name = text(siteKey(asks[k].role)) + QLatin1Char(' ') +
                             authorityText(site.address(asks[k].role).text()) +
                             QStringLiteral("：");
        (*lines)[k] = name + QStringLiteral("正在询问……");
        if (!siteValueProblem(asks[k].role, typed[i]).empty()) {
            (*lines)[k] = text(siteKey(asks[k].role)) + QStringLiteral("：值不对，没有测试");
            --*open;
            continue;
        }
        const std::string url = site.url(asks[k].role, asks[k].path);
        m_probe->ask(QUrl(QString::fromStdString(url)),
                     [this, lines, open, show, name, k](const HostProbe::Answer& answer) {
                         (*lines)[k] = name + answer.text;
                         show();
                         if (--*open == 0) m_test->setEnabled(true);
                     });
    }
    show();
    if (*open == 0) m_test->setEnabled(true);
}

}  // namespace tavimo
