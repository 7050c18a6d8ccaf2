#include "platform/debugger_query.h"

#include <fstream>
#include <iterator>
#include <string>

namespace Skorvan {

bool debugger_query::attached_in(std::string_view status_text)
{
    constexpr std::string_view key = "TracerPid:";
    const auto at = status_text.find(key);
    if (at == std::string_view::npos) {
        return false;
    }
    for (auto i = at + key.size(); i < status_text.size() && status_text[i] != '\n'; ++i) {
        const char c = status_text[i];
        if (c >= '1' && c <= '9') {
            return true;
        }
        if (c != ' ' && c != '\t' && c != '0') {
            return false;
        }
    }
    return false;
}

bool debugger_query::attached()
{
    std::ifstream status("/proc/self/status");
    const std::string text((std::istreambuf_iterator<char>(status)), std::istreambuf_iterator<char>());
    return attached_in(text);
}

}  // namespace Skorvan
