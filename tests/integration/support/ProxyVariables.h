#pragma once
// Sets the proxy variables (both spellings, and all_proxy) for one case and puts back what was
// there: the rest of the variables are unset meanwhile.
#include <QByteArray>
#include <QtGlobal>
#include <initializer_list>
#include <utility>
#include <vector>

namespace tavimo::test {

class ProxyVariables {
public:
    explicit ProxyVariables(std::initializer_list<std::pair<const char*, const char*>> values) {
        for (const char* name : kNames) {
            if (qEnvironmentVariableIsSet(name)) m_saved.emplace_back(name, qgetenv(name));
            qunsetenv(name);
        }
        for (const auto& [name, value] : values) qputenv(name, value);
    }
    ~ProxyVariables() {
        for (const char* name : kNames) qunsetenv(name);
        for (const auto& [name, value] : m_saved) qputenv(name, value);
    }

private:
    static constexpr const char* kNames[] = {"http_proxy", "https_proxy", "no_proxy",
                                             "HTTP_PROXY", "HTTPS_PROXY", "NO_PROXY",
                                             "all_proxy",  "ALL_PROXY"};
    std::vector<std::pair<const char*, QByteArray>> m_saved;
};

}  // namespace tavimo::test
