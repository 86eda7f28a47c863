#pragma once
// The demo site executable's flags.
#include <span>
#include <string>
#include <string_view>

#include "demo-site/DemoSite.h"

namespace tavimo::demo {

struct CommandLine {
    DemoSiteOptions options;
    bool help = false;
    std::string error;  // empty when the flags were understood
};

// The arguments after the program name.
CommandLine parseCommandLine(std::span<const std::string_view> args);

std::string usageText();

// The lines the executable prints once it serves: one URL per role.
std::string servingText(const Ports& ports, const Authorities& hosts);

}  // namespace tavimo::demo
