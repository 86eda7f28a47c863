#pragma once
// A tiny avatar made in code: a 16 x 16 PNG in a colour drawn from the user id.
#include <string>

namespace tavimo::demo {

std::string avatarPng(int userId);

}  // namespace tavimo::demo
