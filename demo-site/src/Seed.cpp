#include "demo-site/Seed.h"

#include <array>

namespace tavimo::demo {

namespace {

// One name with a space and one with a literal "&amp;": the program takes names byte for byte.
constexpr std::array<SeedUser, 25> kFriends{{
    {20001, "张伟"}, {20002, "王芳"},      {20003, "李娜"}, {20004, "小 明"}, {20005, "刘洋"},
    {20006, "陈静"}, {20007, "猫&amp;狗"}, {20008, "杨光"}, {20009, "赵磊"},  {20010, "黄丽"},
    {20011, "周杰"}, {20012, "吴敏"},      {20013, "徐强"}, {20014, "孙悦"},  {20015, "Alice王"},
    {20016, "朱琳"}, {20017, "胡军"},      {20018, "郭婷"}, {20019, "何平"},  {20020, "高峰"},
    {20021, "林涛"}, {20022, "罗雪"},      {20023, "郑凯"}, {20024, "梁静"},  {20025, "宋佳"},
}};

// 30005 signs in twice, so the page lists it twice.
constexpr std::array<SeedUser, 12> kTaskUsers{{
    {30001, "春风"},
    {30002, "夏雨"},
    {30003, "秋月"},
    {30004, "冬雪"},
    {30005, "晨曦"},
    {30006, "星河"},
    {30007, "云朵"},
    {30008, "青山"},
    {30009, "绿水"},
    {30010, "白鹭"},
    {30011, "黄鹂"},
    {30005, "晨曦"},
}};

constexpr std::array<SeedUser, 2> kFixed{{{10001, "博客作者"}, {10002, "博客助手"}}};

}  // namespace

std::span<const SeedUser> seedFriends() { return kFriends; }
std::span<const SeedUser> seedTaskUsers() { return kTaskUsers; }
std::span<const SeedUser> seedFixedUsers() { return kFixed; }

int friendPageCount() {
    return (static_cast<int>(kFriends.size()) + kFriendsPerPage - 1) / kFriendsPerPage;
}

std::string_view seedUserName(int id) {
    for (auto list : {seedFriends(), seedTaskUsers(), seedFixedUsers()}) {
        for (const auto& user : list) {
            if (user.id == id) return user.name;
        }
    }
    return {};
}

}  // namespace tavimo::demo
